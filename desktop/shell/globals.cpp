#include "desktop/shell/globals.h"

std::atomic<int32_t> AppleScriptON{1};
std::atomic<int> firstTimeInitDeviceX{1};
std::atomic<int> StartAutoSaveProcess{0};
