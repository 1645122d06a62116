#include "desktop/spectrum2d/globals.h"

std::atomic<int> tploopAA{0};
std::atomic<int> ploopZZZ{0};
