#include "desktop/spectrum3d/globals.h"

std::atomic<int> fftp512Band{0};

std::atomic<int> tlongE{2};
std::atomic<int> tploop{4};
std::atomic<int> tploopBB{0};
std::atomic<int> grid{64};
std::atomic<int> FirstOne{0};
std::atomic<int> ShowWindow3DWaterFallBS{0};

float positAX[64][64];
int timeRec[66];

int Open3DWaterFallBS = 0;
WindowFrame boundsWaterFallBS{400, 400, 655, 552};
int selectXCHNX = 0, selectBXCHNX = 0;
int showFFTPanelFront = 0;
float W3DAlphaValue = 1.0f;
int windowColor3DNOX = 0;
