#include "desktop/analysis/peak_rows.h"

#include "desktop/analysis/globals.h"

void writeChannelPeakRow(int c, const PeakRowGroup groups[3], bool alsoPeakfftPower) {
    if (c < 0 || c > 3) return;
    const bool bands = fftp512Band.load(std::memory_order_relaxed) != 0;
    for (int j = 0; j < 3; ++j) {
        const PeakRowGroup& g = groups[j];
        const int bin = bands ? covFFT512BandFtoN(g.hz) : g.bin;
        auto write = [&](PeakRecord& r) {
            r.value = g.value;
            r.hz = g.hz;
            r.bin = bin;
            r.row = g.row;
            r.value2 = g.value2;
        };
        write(PeakfftPowerFV[c][0][j]);
        if (alsoPeakfftPower) write(PeakfftPower[c][0][j]);
    }
}

void writeSoundPeakRow(int input, const PeakRowGroup groups[3]) {
    if (input < 0 || input > 1) return;
    const bool bands = fftp512BandSound != 0;
    for (int j = 0; j < 3; ++j) {
        const PeakRowGroup& g = groups[j];
        PeakfftPowerSound[input][0][j] = {g.value, g.hz, bands ? covFFT512BandFtoN(g.hz) : g.bin, g.row,
                                          g.value2};
    }
}

void resetPeakRowsForTesting() {
    for (int c = 0; c < 4; ++c) {
        for (int j = 0; j < 3; ++j) {
            for (PeakRecord* r : {&PeakfftPowerFV[c][0][j], &PeakfftPower[c][0][j]}) {
                r->value = 0.0f;
                r->hz = 0.0f;
                r->bin = 0;
                r->row = 0;
                r->value2 = 0.0f;
            }
        }
    }
    for (int input = 0; input < 2; ++input) {
        for (int j = 0; j < 3; ++j) PeakfftPowerSound[input][0][j] = {};
    }
}
