#pragma once
// The recording the switch-panel program tests save in their brain notes: a minute of a
// 10 µV, 10 Hz sine on every channel (120 samples a second, 6.144 units a microvolt), the
// play head at its end.
#include <cmath>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/globals.h"

inline void recordTenHertzMinute() {
    constexpr int kSamples = 120 * 60;
    auto& port = AMSerialPort::sharedAMSerialPort();
    port.initMalloc(kSamples);
    for (int c = 0; c < 5; ++c)
        for (int i = 0; i < kSamples; ++i)
            port.putIntToBuffer(c, i,
                                static_cast<int>(61.44 * std::sin(2 * 3.14159265358979 * 10 * i / 120.0)));
    ploopStart = 0;
    ploop = kSamples;
}
