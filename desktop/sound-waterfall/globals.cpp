#include "desktop/sound-waterfall/globals.h"

SoundPeakGroup PeakfftPowerSound[8][128][3] = {};
