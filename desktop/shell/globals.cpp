#include "desktop/shell/globals.h"

std::atomic<int32_t> AppleScriptON{1};
