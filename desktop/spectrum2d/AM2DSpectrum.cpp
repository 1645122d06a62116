// The 2D waterfall model without OpenGL.
// Sections: [shared instance] [history] [64-band folding] [mesh kit] [colour rule]
#include "desktop/spectrum2d/AM2DSpectrum.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "desktop/analysis/AMFFT.h"
#include "desktop/analysis/globals.h"
#include "desktop/display-kit/globals.h"
#include "desktop/spectrum2d/mesh_kit.h"
#include "desktop/spectrum2d/scene_rules.h"

namespace {

// Letter of the history the coherence fold of pair type 0..5 writes.
constexpr int kPairHistory2D[6] = {2, 5, 6, 7, 9, 8};

int usedColumns() { return std::clamp(gridZ, 1, AM2DSpectrum::kCols); }

}  // namespace

// ---- [profile] ----------------------------------------------------------------------------

int Eeg2DProfile::columns() { return usedColumns(); }
bool Eeg2DProfile::bandMode() { return fftp512Band.load() != 0; }
double Eeg2DProfile::coherenceDivisor() { return static_cast<double>(fftp.load()); }
History2D& Eeg2DProfile::bandHistory(int source) { return bandHistories2D[std::clamp(source, 0, 9)]; }

void Eeg2DProfile::movePeakSlot(int slot) {
    if (slot >= 0 && slot < kPeakSlots) waterfall2d::movePeakRing(PeakfftPower[slot]);
}

void Eeg2DProfile::clearShared() {
    for (int i = 0; i <= 128; ++i) timeRecZ[i] = 0;
    for (auto& slot : PeakfftPower)
        for (auto& row : slot)
            for (auto& rec : row) rec = PeakRecord{};
    for (auto& g : displayGainX) g.store(1.0f, std::memory_order_relaxed);
    for (float& a : peakAmpLR) a = 1.0f;
}

// ---- [shared instance] -------------------------------------------------------------------

AM2DSpectrum& AM2DSpectrum::sharedAM2DSpectrum() {
    static AM2DSpectrum* model = new AM2DSpectrum;  // about 1.3 MB, kept for the process
    return *model;
}

// ---- [history] --------------------------------------------------------------------------

void AM2DSpectrum::wavenZ(int oneBrainwave, int shapeC, int startFrequency, int Coherencehigh) {
    if (FirstOne2D == 1 || FirstOne2D == 3) getpositionZ(oneBrainwave, shapeC, startFrequency, Coherencehigh);
}

// ---- [64-band folding] -------------------------------------------------------------------

double AM2DSpectrum::complexDataXB(int bin, int type) {
    const bool served = (type >= 0 && type <= 9) || type == kStoreASound || type == kStoreBSound;
    return served ? input().magnitude(type, bin) : 0.0;
}

void AM2DSpectrum::putToM512BandComplexDataB(int row, int band, int type) {
    if (type < 0 || type > 8) return;  // type 9 and up: nothing to store into
    bandHistories2D[type][std::clamp(row, 0, kRows - 1)][std::clamp(band, 0, kCols - 1)] =
        bands::foldPower(input(), type, band);
}

double AM2DSpectrum::CoherenceXB(int bin, int type) {
    if (type < 0 || type > 5) return 0.0;
    return input().coherence(type, 512.0, bin) / 20.0;
}

void AM2DSpectrum::putToM512BandCoherenceDataB(int row, int /*column*/, int band, int type) {
    if (type < 0 || type > 5) return;
    bandHistories2D[kPairHistory2D[type]][std::clamp(row, 0, kRows - 1)][std::clamp(band, 0, kCols - 1)] =
        bands::foldCoherence(input(), type, band);
}

double CoherenceXB(int bin, int type) { return AM2DSpectrum::sharedAM2DSpectrum().CoherenceXB(bin, type); }

void putToM512BandCoherenceDataB(int row, int column, int band, int type) {
    AM2DSpectrum::sharedAM2DSpectrum().putToM512BandCoherenceDataB(row, column, band, type);
}

// ---- [mesh kit] ---------------------------------------------------------------------------

void AM2DSpectrum::gonZ() {
    wavingZ = 1;
    editingZ = 0;
}

void AM2DSpectrum::setSizenZ(int code) {
    static constexpr int sizes[4] = {16, 32, 42, 64};
    if (code >= 0 && code < 4) gridZ = sizes[code];
}

// ---- [colour rule] ------------------------------------------------------------------------

SurfaceColor surfaceColor2D(int source, int textureMode, float h, int column, int Coherencehigh) {
    return surfaceColor2D(source, textureMode, h, column, Coherencehigh, usedColumns());
}

SurfaceColor surfaceColor2D(int source, int textureMode, float h, int column, int Coherencehigh, int columns) {
    const bool coherence =
        source >= 0 && source < AM2DSpectrum::kSources && scene2d::sourceInfo(source).coherence;
    if (textureMode == 0) {
        const float k = coherence ? (Coherencehigh == 1 ? 20.0f : 40.0f) : 10.0f;
        return {SurfaceColor::Ramp, scene2d::whole(ColorOffsetSliderX + k * h), 0};
    }
    if (textureMode == 1) {
        const int entry = scene2d::whole(ColorGainSliderX * static_cast<float>(columns - 1 - column));
        const int level = coherence ? scene2d::whole(20.0f * h) : 100 - scene2d::whole(10.0f * h);
        return {SurfaceColor::Blend, entry, level};
    }
    return {};
}
