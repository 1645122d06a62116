/* The C interface compiles as plain C11 on its own. */
#include "max-external/include/quarmix.h"

int quarmixHeaderIsC11(void);
int quarmixHeaderIsC11(void) {
    complexDouble bin = {1.0, 0.0};
    peakFFT peak = {1.0f, 2.0f};
    return (int)(bin.x + peak.v) + (int)sizeof(peakSWFFT) + (fftp > 0);
}
