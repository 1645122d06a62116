#pragma once
// Process-wide state of the sound waterfall's model: the 64-band histories of its ten
// surfaces, the row time stamps, the display gains and level-line references a clear
// resets, and the sound peaks the sound bar graph publishes for the level publisher.
#include <atomic>

#include "desktop/spectrum2d/globals.h"

// 64-band histories of the surfaces A..J (sound L, sound R, their coherence, buffers 3 and
// 4, the EEG pairs 3-4, 1-3, 2-4, 1-4, 2-3), 128 rows (row 0 newest) by 64 bands. Read
// and written under the model's lock.
extern History2D bandHistoriesSound[10];
extern History2D& complexDataA2BSound;
extern History2D& complexDataB2BSound;
extern History2D& complexDataC2BSound;
extern History2D& complexDataD2BSound;
extern History2D& complexDataE2BSound;
extern History2D& complexDataF2BSound;
extern History2D& complexDataG2BSound;
extern History2D& complexDataH2BSound;
extern History2D& complexDataI2BSound;
extern History2D& complexDataJ2BSound;

// Transport position of each history row (entries 0 and 1 the newest); under the lock.
extern int timeRecZSound[129];
// Display gains of the sound displays (entry 0 the sound inputs') [1.0]; any thread.
extern std::atomic<float> displayGainXSound[4];
// Reference level of the level lines per source [1.0]; main thread.
extern float peakAmpLRSound[4];
// The sound peaks the sound bar graph publishes: value and Hz of entries 0..3; any thread.
extern std::atomic<float> peakFFTSoundX[4], peakFFTSoundY[4];
