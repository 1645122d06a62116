#include "desktop/spectrum2d/AM2DSpectrum.h"

#include <iterator>

#include "desktop/analysis/globals.h"
#include "desktop/brainstate/globals.h"

AM2DSpectrum& AM2DSpectrum::sharedAM2DSpectrum() {
    static AM2DSpectrum instance;
    return instance;
}

void AM2DSpectrum::initPositionZ() {
    for (auto& slot : PeakfftPower)
        for (auto& row : slot)
            for (auto& rec : row) rec = PeakRecord{};
    for (auto& g : displayGainX) g.store(1.0f, std::memory_order_relaxed);
}

void AM2DSpectrum::movePeakfftPowerFV(int slot) {
    if (slot < 0 || slot >= kPeakSlots) return;
    auto& ring = PeakfftPower[slot];
    constexpr int rows = static_cast<int>(std::size(PeakfftPower[0]));
    for (int r = rows - 2; r >= 0; --r)
        for (int p = 0; p < 3; ++p) ring[r + 1][p] = ring[r][p];
    for (int r = 0; r < rows; ++r)
        for (auto& rec : ring[r]) rec.row = r;
}
