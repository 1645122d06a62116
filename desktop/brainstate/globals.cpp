#include "desktop/brainstate/globals.h"

#include <cmath>
#include <cstdint>

BrainSWWord brainSWX[bsw::Rows][bsw::RowWords];
Relaxed<float> WarningValueBS[bsw::Rows][bsw::States];

BSCountRecord peakSWfftCount[kCountRows][kCountSlots][kCountPlaces];
BSCountRecord peakSWcoherenceCount[kCountRows][kCountSlots][kCountPlaces];

float brainStateLevel(int source, int state) {
    if (!isBrainSWRow(source) || state < 0 || state > bsw::States) return 0.0f;
    const auto& table = source < 4 ? peakSWfftCount : peakSWcoherenceCount;
    return table[source][state][0].level;
}

const BSCountRecord* brainStateCountRecord(int source, int slot) {
    if (source < 0 || source >= kCountRows || slot < 0 || slot >= kCountSlots) return nullptr;
    return source < 4 ? &peakSWfftCount[source][slot][0] : &peakSWcoherenceCount[source][slot][0];
}

float brainStateCountValue(int source, int slot) {
    const BSCountRecord* r = brainStateCountRecord(source, slot);
    return r ? r->level.load() : 0.0f;
}

float brainStateCountFrequency(int source, int slot) {
    const BSCountRecord* r = brainStateCountRecord(source, slot);
    return r ? r->hz.load() : 0.0f;
}

float brainDrivenRate(float level, float offset) {
    const float rate = (level - offset) / 32.0f;
    return rate == 0.0f ? 0.01f : rate;
}

int16_t brainDrivenVolume(float level, float gain) {
    float v = level * gain;
    if (std::isnan(v)) return 0;
    if (v > 128.0f) v = 128.0f;
    if (v <= -32768.0f) return INT16_MIN;
    return static_cast<int16_t>(static_cast<int>(v));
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
