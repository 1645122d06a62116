#pragma once
// Connects the outputs to the acquisition side: the input stream's worker threads run the
// level publisher, the rule engine and the reply readers, its one-shot thread registers
// the program's own level observer, and the port 1 route may reach the device port.
// Main thread, once, before the input stream starts its threads.
void installOutputHooks();
