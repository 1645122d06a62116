#pragma once
// What the spectral engine reads of the acquisition side: samples of the record
// buffers, the position, the rate, the staging stop and the port-open flags.
namespace analysisinput {

// Sample of record channel 1..4 at index (clamped and polarity-corrected by the buffers).
int recordSample(int channel, int index);
int currentPloop();
int sampleSpeed();
// True while stopWindFunction is raised: staging yields zeros.
bool stagingStopped();
// Acquisition port 1..4 open.
bool acquisitionPortOpen(int port);

}  // namespace analysisinput
