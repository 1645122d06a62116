#pragma once
// A stand-in for the program until its shell exists: starts the device simulator on a
// pseudo-terminal, decodes its records into the record buffers and prints a few samples.
// Returns the process exit status.
int runAcquisitionDemo();
