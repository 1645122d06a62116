#pragma once
// What the spectral engine reads of the acquisition side: samples of the record
// buffers, the position, the rate, the staging stop and the port-open flags.
#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/globals.h"

namespace analysisinput {

// Sample of record channel 1..4 at index (clamped and polarity-corrected by the buffers).
inline int recordSample(int channel, int index) {
    return AMSerialPort::sharedAMSerialPort().getIntFromBuffer(channel, index);
}
inline int currentPloop() { return ploop.load(std::memory_order_relaxed); }
inline int sampleSpeed() { return SampleSpeed.load(std::memory_order_relaxed); }
// True while stopWindFunction is raised: staging yields zeros.
inline bool stagingStopped() { return stopWindFunction.load(std::memory_order_relaxed) != 0; }
// Acquisition port 1..4 open.
inline bool acquisitionPortOpen(int port) {
    switch (port) {
        case 1: return openPort.load(std::memory_order_relaxed) != 0;
        case 2: return openPort2.load(std::memory_order_relaxed) != 0;
        case 3: return openPort3.load(std::memory_order_relaxed) != 0;
        case 4: return openPort4.load(std::memory_order_relaxed) != 0;
        default: return false;
    }
}

}  // namespace analysisinput
