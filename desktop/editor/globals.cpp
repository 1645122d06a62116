#include "desktop/editor/globals.h"

int copyModeA = 0;
int readyForCopy = 0;
float setXPositionX = 0, setYPositionX = 0, setWidthX = 0, setHeightX = 0;
std::atomic<int> TargetBrainCH{0};
