// Quarlo's definitions, histories, rankings and meshes: zero at load.
#include "max-external/include/quarlo.h"

static_assert(sizeof(brainSW) == 82 * 4, "a definition row is 82 four-byte words");

extern "C" {

brainSW brainSWX[8];
brainSW brainSWZ;
double complexDataA2[QUAR_HISTORY_ROWS][QUAR_BANDS], complexDataB2[QUAR_HISTORY_ROWS][QUAR_BANDS],
    complexDataC2[QUAR_HISTORY_ROWS][QUAR_BANDS], complexDataD2[QUAR_HISTORY_ROWS][QUAR_BANDS],
    complexDataE2[QUAR_HISTORY_ROWS][QUAR_BANDS], complexDataF2[QUAR_HISTORY_ROWS][QUAR_BANDS],
    complexDataG2[QUAR_HISTORY_ROWS][QUAR_BANDS], complexDataH2[QUAR_HISTORY_ROWS][QUAR_BANDS],
    complexDataI2[QUAR_HISTORY_ROWS][QUAR_BANDS];
peakSWFFT peakSWfftCount[8][12][3], peakSWcoherenceCount[8][12][3];
float positX[QUAR_BANDS][QUAR_BANDS], positXB[QUAR_BANDS][QUAR_BANDS], positXC[QUAR_BANDS][QUAR_BANDS],
    positXD[QUAR_BANDS][QUAR_BANDS], positXE[QUAR_BANDS][QUAR_BANDS], positXF[QUAR_BANDS][QUAR_BANDS],
    positXG[QUAR_BANDS][QUAR_BANDS], positXH[QUAR_BANDS][QUAR_BANDS], positXI[QUAR_BANDS][QUAR_BANDS];

}  // extern "C"
