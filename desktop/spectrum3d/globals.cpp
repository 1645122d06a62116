#include "desktop/spectrum3d/globals.h"

std::atomic<int> fftp512Band{0};
