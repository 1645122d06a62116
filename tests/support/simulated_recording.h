#pragma once
// The state of a fresh recording from the simulated device: transport flags at their start
// values, no reversed wave or polarity, buffers of `capacity` samples cleared, the play head
// at the start and the decoder waiting for its first record.
#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/globals.h"

inline void startSimulatedRecording(int capacity) {
    auto& port = AMSerialPort::sharedAMSerialPort();
    ShowReverseWaveX = 0;
    ReversPolarityX = 0;
    SelectDevice = 3;
    DeviceConfig = 3;
    SampleSpeed = 120;
    setRecModeX = 1;
    setPauseX = 0;
    setLoopModeX = 0;
    port.initMalloc(capacity);
    port.recCleare();
    ploop = 0;
    ploopStart = 0;
    port.resetDecoderState();
}
