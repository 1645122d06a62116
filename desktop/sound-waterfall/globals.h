#pragma once
// Process-wide state of the sound waterfall's model: the 64-band histories of its ten
// surfaces, the row time stamps, the display gains and level-line references a clear
// resets, and the sound peaks the sound bar graph publishes for the level publisher.
#include <atomic>

#include "desktop/display-kit/globals.h"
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
// The display gains of the sound displays, displayGainXSound, are in the display kit
// (desktop/display-kit/globals.h): the sound graph windows read them too.
// Reference level of the level lines per source [1.0]; main thread.
extern float peakAmpLRSound[4];
// The sound peaks the sound bar graph publishes: value and Hz of entries 0..3; any thread.
extern std::atomic<float> peakFFTSoundX[4], peakFFTSoundY[4];

// ---- The drawing's settings and state (main thread) ----------------------------------------

// Projection of the drawing passes; nothing changes them [1.5, 1.0, 1000.0].
extern float aspectZSound, zNearZSound, zFarZSound;
// Palettes the passes hand the surfaces by value and by frequency, 0..5 [0].
extern int PColor_valueYSound, FColor_valueYSound;
// Size of the view at its last redraw; the labels read the width [0].
extern int xsizeZSound, ysizeZSound;
// Element switches [element 0..11][window entry]; the drawing reads entry 1 of each:
// 0 frequency ruler, 1 frequency labels, 2 level frames, 3 wide minor frames, 4 time labels,
// 5 time cubes, 6 floor at 5, 7 floor at 10, 8 floor at the peak, 9 level labels, 11 the
// level panel's check box.
extern int displayMode2DXSound[12][12];
extern int setMaterialXSound;     // material of the surfaces [3]
extern int setTopMaterialXSound;  // material of the peak marks [3]
extern int setPeakModeXSound;     // peaks marked per row, 0..3 [0]
extern int setPeakSizeXSound;     // mark size code 0..2 (0: 2.0, 1: 1.5, 2: 1.0) [1]
extern int setPeakWFSizeXZSound;  // fallback mark size code, from documents [1]
extern int setPeakWFModeXZSound;  // carried by documents only [0]
extern int ShowPeakLineSound;     // a strip through each row's strongest peak [0]
extern int Draw2DBothsideSound;   // smooth surfaces show their underside too [1]
extern int ShowHorizontalLineSound;  // the level panel beside a pair [0]
// Start frequency in Hz typed in the waterfall window, 0..20000 [0.0].
extern float inputStartFrequency;
// Level panel: band 0..8 of the strongest peak of the second (A) and first (B) surface of
// a pair, and the running averages per source and column (columns 0..63 used).
extern int peakFASound, peakFBSound;
extern int countloopSound[4][128];
extern double peakAmpTotalSound[4][128];
// Frequency markers: their least distance [4.0] and the height of the last one drawn [64.0].
extern float fDisplayDSound, izzzySound;
// Light 0 of the scene's set-up [(0, 0, 1, 1)].
extern float lightPositionZSound[4];
