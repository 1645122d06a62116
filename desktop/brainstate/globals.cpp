#include "desktop/brainstate/globals.h"

BrainSWWord brainSWX[bsw::Rows][bsw::RowWords];
Relaxed<float> WarningValueBS[bsw::Rows][bsw::States];

BSCountRecord peakSWfftCount[kCountRows][kCountSlots][kCountPlaces];
BSCountRecord peakSWcoherenceCount[kCountRows][kCountSlots][kCountPlaces];

float brainStateLevel(int source, int state) {
    if (!isBrainSWRow(source) || state < 0 || state > bsw::States) return 0.0f;
    const auto& table = source < 4 ? peakSWfftCount : peakSWcoherenceCount;
    return table[source][state][0].level;
}

std::atomic<int> tploop{4};
std::atomic<int> tploopBB{0};
std::atomic<int> grid{64};
std::atomic<int> FirstOne{0};
std::atomic<int> ShowWindow3DWaterFallBS{0};
float positAX[64][64];
int timeRec[66];
std::atomic<int> maxBScount{64};
std::atomic<int> setTotalCountNormalizeSWX{1};
std::atomic<float> coherenceSWoffset{5.0f};
