#pragma once
#include "desktop/graphs/globals.h"
// Process-wide values of the sound waterfall.

// One group of a peak-history row: value, Hz, bin (or display band), row number, value.
struct SoundPeakGroup {
    float value;
    float hz;
    int bin;
    int row;
    float value2;
};

// Peak history: per block and row three groups; the sound steps write row 0 of
// blocks 0 (left) and 1 (right).
extern SoundPeakGroup PeakfftPowerSound[8][128][3];

// Window state that documents save and restore.
#include "desktop/document/window_frame.h"

extern WindowFrame boundsWaterFallSound[kMaxNumberedWindows + 1];
extern int Open3DWaterFallSound;
extern int selectXCHNXYSound[kMaxNumberedWindows + 1];
