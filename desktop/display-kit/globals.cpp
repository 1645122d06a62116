#include "desktop/display-kit/globals.h"

float PeakHoldColorX[4];
float GridColorX[4];

char outCHARM[256][1000];

double inputX = 0.0, inputY = 0.0, inputZ = 0.0;
double inputRX = 0.0, inputRY = 0.0, inputRZ = 0.0;
double inputScale = 0.0;
double outputX1 = 0.0;
