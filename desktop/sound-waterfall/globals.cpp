#include "desktop/sound-waterfall/globals.h"

History2D bandHistoriesSound[10] = {};
History2D& complexDataA2BSound = bandHistoriesSound[0];
History2D& complexDataB2BSound = bandHistoriesSound[1];
History2D& complexDataC2BSound = bandHistoriesSound[2];
History2D& complexDataD2BSound = bandHistoriesSound[3];
History2D& complexDataE2BSound = bandHistoriesSound[4];
History2D& complexDataF2BSound = bandHistoriesSound[5];
History2D& complexDataG2BSound = bandHistoriesSound[6];
History2D& complexDataH2BSound = bandHistoriesSound[7];
History2D& complexDataI2BSound = bandHistoriesSound[8];
History2D& complexDataJ2BSound = bandHistoriesSound[9];

int timeRecZSound[129] = {};
std::atomic<float> displayGainXSound[4] = {1.0f, 1.0f, 1.0f, 1.0f};
float peakAmpLRSound[4] = {1.0f, 1.0f, 1.0f, 1.0f};
std::atomic<float> peakFFTSoundX[4] = {}, peakFFTSoundY[4] = {};
