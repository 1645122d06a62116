#include "desktop/spectrum2d/globals.h"

std::atomic<int> tploopAA{0};
std::atomic<int> ploopZZZ{0};

int gridZ = 64;
int FirstOne2D = 0;
int wavingZ = 0;
int editingZ = 0;
int drawFaceNormsZ = 0;
float lightPositionZ[4] = {0.0f, 0.0f, 1.0f, 1.0f};

History2D bandHistories2D[10] = {};
History2D& complexDataA2B = bandHistories2D[0];
History2D& complexDataB2B = bandHistories2D[1];
History2D& complexDataC2B = bandHistories2D[2];
History2D& complexDataD2B = bandHistories2D[3];
History2D& complexDataE2B = bandHistories2D[4];
History2D& complexDataF2B = bandHistories2D[5];
History2D& complexDataG2B = bandHistories2D[6];
History2D& complexDataH2B = bandHistories2D[7];
History2D& complexDataI2B = bandHistories2D[8];
History2D& complexDataJ2B = bandHistories2D[9];

float aspectZ = 1.5f;
float zNearZ = 1.0f, zFarZ = 1000.0f;
int xsizeZ = 0;
int PColor_valueY = 0;
int FColor_valueY = 0;
int displayMode2DX[12][kDisplayElements2D] = {};

int peakFA = 0, peakFB = 0;
float peakAmpLR[4] = {1.0f, 1.0f, 1.0f, 1.0f};
int countloop[4][64] = {};
double peakAmpTotal[4][64] = {};
int setPeakWFMaterialXZ = 2;
float lightPosition[4] = {0.0f, 0.0f, 1.0f, 1.0f};

float izzzy = 64.0f;
float fDisplayD = 4.0f;
float izz = 64.0f;
int timeRecZ[130] = {};

int xsize = 0;
float izzzz = 64.0f;
float fDisplayDA = 4.0f;
