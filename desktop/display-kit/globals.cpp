#include "desktop/display-kit/globals.h"

float PeakHoldColorX[4];
float GridColorX[4];
