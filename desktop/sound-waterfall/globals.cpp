#include "desktop/sound-waterfall/globals.h"

SoundPeakGroup PeakfftPowerSound[8][128][3] = {};

WindowFrame boundsWaterFallSound[kMaxNumberedWindows + 1];
int Open3DWaterFallSound = 0;
int selectXCHNXYSound[kMaxNumberedWindows + 1] = {};
