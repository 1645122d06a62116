#include "desktop/graphs/front_globals.h"

int RoundBrainWindowNumberList[12] = {};
float RawDisplayGainX = 0;
platform::Rect AMRoundWindow;
int RerizEreriWindowModeX = 0;
int RoundRerizEreriWindowNumberList[12] = {};
float RawRerizEreriDisplayGainX = 0;
platform::Rect AMRoundRerizEreri;
int QCGraphWindowX = 0;
