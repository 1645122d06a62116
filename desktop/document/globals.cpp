#include "desktop/document/globals.h"

std::atomic<int> setNoPortAccess{0};
std::atomic<int> startToSaveData{0};
std::atomic<int> startToOpenData{0};
