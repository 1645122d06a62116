#include "desktop/shell/globals.h"

std::atomic<int32_t> AppleScriptON{1};
std::atomic<int> AutoSaveX{0};
std::atomic<int> loopCount{0};
char outCHAR[1024];
std::atomic<int> setOpenBrainDataOnlyActionX{0};
std::atomic<int> TimeStampON{0};
