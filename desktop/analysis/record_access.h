#pragma once
// What the spectral engine reads of the acquisition side: samples of the record
// buffers, the position, the rate, the staging stop and the port-open flags.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/globals.h"
#include "desktop/acquisition/sample_access.h"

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

// Display polarity of record channel 1..4 as getIntFromBuffer applies it: 1, -1 or 0.
inline int recordSign(int channel) {
    const int mirror = ShowReverseWaveX.load(std::memory_order_relaxed);
    if (mirror == 0) {
        return ((channel == 2 || channel == 4) && ReversPolarityX.load(std::memory_order_relaxed) == 1) ? -1
                                                                                                        : 1;
    }
    if (mirror == 1) return channel == 4 ? -1 : 1;
    return 0;
}

// The samples start .. start+n-1 of record channel 1..4 in place, when they all lie
// inside the recorded range (else null: read them with readRecordBlock). Valid while
// the caller holds a BufferHold; apply recordSign to each value and read each one with
// acquisition::loadSample (the reader thread may be storing into them).
inline const int32_t* recordSpan(int channel, int start, int n) {
    if (channel < 1 || channel > 4 || start < 0 || n <= 0) return nullptr;
    AMSerialPort& port = AMSerialPort::sharedAMSerialPort();
    const int32_t* p = port.recBufferP(channel);
    const size_t length = port.recBufferLength(channel);
    const int last = std::min(maxploop.load(std::memory_order_relaxed),
                              static_cast<int>(std::min<size_t>(length, INT32_MAX))) -
                     1;
    if (p == nullptr || start + n - 1 > last) return nullptr;
    return p + start;
}

// Samples start .. start+n-1 of record channel 1..4 into out, exactly as
// getIntFromBuffer reads them one by one (index clamped into the recorded range, the
// display polarity options applied), in one pass. The caller holds a BufferHold.
inline void readRecordBlock(int channel, int start, int n, int32_t* out) {
    AMSerialPort& port = AMSerialPort::sharedAMSerialPort();
    const int32_t* p = port.recBufferP(channel);
    const size_t length = port.recBufferLength(channel);
    const int last = std::min(maxploop.load(std::memory_order_relaxed),
                              static_cast<int>(std::min<size_t>(length, INT32_MAX))) -
                     1;
    const int sign = recordSign(channel);
    if (p == nullptr || last < 0 || sign == 0 || channel < 1 || channel > 4) {
        std::fill_n(out, n, 0);
        return;
    }
    // Negation in unsigned arithmetic: INT_MIN stays INT_MIN instead of overflowing.
    const uint32_t flip = sign < 0 ? 0xFFFFFFFFu : 0u;
    auto apply = [flip](int32_t v) {
        return static_cast<int32_t>((static_cast<uint32_t>(v) ^ flip) + (flip & 1u));
    };
    if (start >= 0 && start + n - 1 <= last) {
        const int32_t* src = p + start;
        for (int i = 0; i < n; ++i) out[i] = apply(acquisition::loadSample(src + i));
        return;
    }
    for (int i = 0; i < n; ++i) out[i] = apply(acquisition::loadSample(p + std::clamp(start + i, 0, last)));
}

}  // namespace analysisinput
