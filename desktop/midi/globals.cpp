#include "desktop/midi/globals.h"

int UsePeakModeX[128] = {};
float LowFX[128] = {};
float HighFX[128] = {};
