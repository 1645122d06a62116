#pragma once
// Process-wide acquisition values: the shape of the record buffers, the transport
// position and the acquisition port flags, with their values at program start.
// All are read and written by the device reader thread, the worker threads and the
// main thread, hence atomic (relaxed order is enough: each is one independent value).
#include <atomic>

// Record buffers (see AMSerialPort.h).
extern std::atomic<int> ploop;       // current sample index: write position / play head
extern std::atomic<int> maxploop;    // recording length in samples; channels hold at least maxploop + 1
extern std::atomic<int> ploopStart;  // index where recording or playback starts
extern std::atomic<int> SampleSpeed; // samples per second of the device
extern std::atomic<int> DeviceConfig;  // channel configuration 0..3 = 1..4 EEG channels
extern const int MAXbuffer;          // cap on maxploop

// Acquisition ports 1..4: 1 while open.
extern std::atomic<int> openPort, openPort2, openPort3, openPort4;

// Transport flags (TypeTextHere).
extern std::atomic<int> setPauseX;  // non-zero while the transport is paused
extern std::atomic<int> setRecX;    // 1 while the Record button is lit
