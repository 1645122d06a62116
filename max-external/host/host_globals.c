/* What a host of the two libraries defines: the sample buffers, the current sample
 * index, the port flags and the peak ranges, zero at load. The test host, the tests and
 * the benchmark share these definitions. */
#include "max-external/include/quarmix.h"

int32_t* recBufferP1;
int32_t* recBufferP2;
int32_t* recBufferP3;
int32_t* recBufferP4;
int ploop;
int openPort, openPort2, openPort3, openPort4;
int UsePeakModeX[128];
float LowFX[128];
float HighFX[128];
