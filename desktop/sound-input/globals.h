#pragma once
// Process-wide state of the sound input: the analysis tap's staging and history (input
// thread only; tests reset them with no engine running) and the play-through switch.
// The windows the tap publishes, their flags and the sound analysis settings live with
// the analysis (desktop/analysis/globals.h).
#include <atomic>

constexpr int kTapBufferSize = 32768;

// Staging of the left and right channel: block b (0..3) at b × 512 .. b × 512 + 511.
extern float inputBuffer[kTapBufferSize], inputBufferR[kTapBufferSize];
// The previous window, the history of the next one.
extern float outputBufferA[kTapBufferSize], outputBufferAR[kTapBufferSize];
// Index of the next block to stage.
extern int BufferLoop;
// 1 = the play-through is audible; any other value plays silence. Written by the sound
// monitor window, read by the output thread.
extern std::atomic<int> NoSoundOptput;

// The sound monitor window's state that documents carry: 1 while its engine plays, and
// the menu indexes of the devices the user chose last. Main thread only.
extern int PlayOrStopX;
extern int InputDeviceIDX, OutputDeviceIDX;

// The sound settings that documents carry beside the analysis' own (desktop/analysis):
// the overall gain slider (1.0; FFTGainAJ and RawGainAJ follow it), the logarithmic-scale
// switch as stored (0) and the entry chosen in the FFT-size list (0..10, 0). Main thread
// only.
extern float setAllGainSliderX;
extern int SoundLOGX;
extern int tlongESound;
