#include "desktop/brainstate/globals.h"

BrainSWWord brainSWX[bsw::Rows][bsw::RowWords];
Relaxed<float> WarningValueBS[bsw::Rows][bsw::States];

BSCountRecord peakSWfftCount[kCountRows][kCountSlots][kCountPlaces];
BSCountRecord peakSWcoherenceCount[kCountRows][kCountSlots][kCountPlaces];

PeakRecord PeakfftPowerFV[kPeakSlots][64][3];
PeakRecord PeakfftPower[kPeakSlots][128][3];

float brainStateLevel(int source, int state) {
    if (!isBrainSWRow(source) || state < 0 || state > bsw::States) return 0.0f;
    const auto& table = source < 4 ? peakSWfftCount : peakSWcoherenceCount;
    return table[source][state][0].level;
}
