#include "desktop/spectrum2d/globals.h"

std::atomic<int> tploopAA{0};
std::atomic<int> ploopZZZ{0};

int Open3DWaterFall = 0;
WindowFrame boundsWaterFall{400, 400, 655, 552};
int selectXCHNXY = 0, selectBXCHNXY = 0;
int showAM2DSpectrumFront = 0;
float W2DAlphaValue = 1.0f;
int windowColor2DNOX = 0;
