#pragma once
// Process-wide values of the sound input: the current analysis windows the audio
// callback leaves for the sound steps, and the sound settings.
#include <atomic>

// Sized for the largest sound transform offered (65,536 points).
constexpr int kSoundBufferSize = 65536;

// Current analysis window of fftpSound samples, left and right.
extern float outputBuffer[kSoundBufferSize], outputBufferR[kSoundBufferSize];
// Copies for the sound bar graph and the sound raw-wave display.
extern float outputBufferBar[kSoundBufferSize], outputBufferBarR[kSoundBufferSize];
extern float outputBufferRaw[kSoundBufferSize], outputBufferRawR[kSoundBufferSize];
// 1 when a new window is in the buffers.
extern std::atomic<int> startGetFromBuffer;
// Non-zero while audio input runs.
extern std::atomic<int> startSound;

extern std::atomic<int> mSampleRateSound;  // 44100
extern std::atomic<int> fftpSound;         // 128 .. 65536, 512
extern std::atomic<int> fftpXSound;        // log2 of fftpSound, 9
extern int setGain1NumberSound;            // 0..14, 8
extern float FFTGainAJ;                    // 4.0
extern int ReversChannelSoundX;            // 0 or 1
extern int ReversPolaritySoundX;           // 0 or 1
extern int ACcutAJX;                       // 0, 50, 51, 52, 60, 61, 62
extern int LowFrequencyAJX;                // 0 or 1
extern float setRecordingC1SliderX, setRecordingC2SliderX, setRecordingC3SliderX, setRecordingC4SliderX,
    setRecordingC5SliderX, setRecordingC8SliderX, setRecordingC10SliderX, setRecordingC20SliderX,
    setRecordingC30SliderX;
extern int fftp512BandSound;  // 1

// Window state that documents save and restore.
#include "desktop/document/window_frame.h"

extern int SoundMonitorControllerX;  // 1 while the sound monitor control window is set up
extern WindowFrame boundsSoundMonitorControlWindow;
extern int onlyFirstTime;
extern int Open3DWaterFallBSSound;  // count of open sound composition-graph windows
