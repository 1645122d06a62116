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
float peakAmpLRSound[4] = {1.0f, 1.0f, 1.0f, 1.0f};
std::atomic<float> peakFFTSoundX[4] = {}, peakFFTSoundY[4] = {};

float aspectZSound = 1.5f, zNearZSound = 1.0f, zFarZSound = 1000.0f;
int PColor_valueYSound = 0, FColor_valueYSound = 0;
int xsizeZSound = 0, ysizeZSound = 0;
int displayMode2DXSound[12][12] = {};
int setMaterialXSound = 3;
int setTopMaterialXSound = 3;
int setPeakModeXSound = 0;
int setPeakSizeXSound = 1;
int setPeakWFSizeXZSound = 1;
int setPeakWFModeXZSound = 0;
int ShowPeakLineSound = 0;
int Draw2DBothsideSound = 1;
int ShowHorizontalLineSound = 0;
float inputStartFrequency = 0.0f;
int peakFASound = 0, peakFBSound = 0;
int countloopSound[4][128] = {};
double peakAmpTotalSound[4][128] = {};
float fDisplayDSound = 4.0f, izzzySound = 64.0f;
float lightPositionZSound[4] = {0.0f, 0.0f, 1.0f, 1.0f};
