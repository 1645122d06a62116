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

// ---- [shared instance] -------------------------------------------------------------------

AM2DSpectrum& AM2DSpectrum::sharedAM2DSpectrum() {
    static AM2DSpectrum* model = new AM2DSpectrum;  // about 1.3 MB, kept for the process
    return *model;
}

// ---- [history] --------------------------------------------------------------------------

void AM2DSpectrum::initPositionZ() {
    const int cols = usedColumns();
    auto clear = [cols](auto& table) {
        for (auto& row : table)
            for (int c = 0; c < cols; ++c) row[c] = 0;
    };
    for (Mesh& m : meshes) clear(m);
    for (History& h : bandHistories2D) clear(h);
    for (History& h : histories) clear(h);
    for (int i = 0; i <= 128; ++i) timeRecZ[i] = 0;
    for (auto& slot : PeakfftPower)
        for (auto& row : slot)
            for (auto& rec : row) rec = PeakRecord{};
    for (auto& g : displayGainX) g.store(1.0f, std::memory_order_relaxed);
    for (float& a : peakAmpLR) a = 1.0f;
}

void AM2DSpectrum::wavenZ(int oneBrainwave, int shapeC, int startFrequency, int Coherencehigh) {
    if (FirstOne2D == 1 || FirstOne2D == 3) getpositionZ(oneBrainwave, shapeC, startFrequency, Coherencehigh);
}

void AM2DSpectrum::stepSource(int source, float coherenceScale, int startBin) {
    const scene2d::SourceInfo& s = scene2d::sourceInfo(source);
    const int cols = usedColumns();
    const bool bandMode = fftp512Band.load() != 0;
    History& h = bandMode ? bandHistories2D[source] : histories[source];
    Mesh& m = meshes[source];
    BrainStateInput& in = input();
    const double divisor = static_cast<double>(fftp.load());

    for (int k = 0; k < cols; ++k) {
        const int mirrored = cols - 1 - k;
        for (int r = kRows - 1; r >= 2; --r) h[r][k] = h[r - 1][k];
        if (!bandMode) {
            double n;
            if (s.coherence) {
                const float c = static_cast<float>(in.coherence(s.type, divisor, startBin + k));
                n = static_cast<double>(c / coherenceScale);
            } else {
                n = in.magnitude(s.type, startBin + k);
            }
            h[1][k] = n;
            h[0][k] = n;
            for (int r = 0; r < kRows; ++r) m[r][mirrored] = static_cast<float>(h[r][k]);
        } else {
            if (s.coherence)
                putToM512BandCoherenceDataB(0, k, k, s.type);
            else
                putToM512BandComplexDataB(0, k, s.type);
            h[1][k] = h[0][k];
            const double scale = s.coherence ? static_cast<double>(coherenceScale) : 1.0;
            for (int r = 0; r < kRows; ++r) m[r][mirrored] = static_cast<float>(scale * h[r][k]);
        }
    }
}

void AM2DSpectrum::getpositionZ(int oneBrainwave, int /*shapeC*/, int startFrequency, int Coherencehigh) {
    if (oneBrainwave < 1 || oneBrainwave > 12) return;
    const bool bandMode = fftp512Band.load() != 0;
    const float coherenceScale =
        bandMode ? (Coherencehigh == 0 ? 1.0f : 2.0f) : (Coherencehigh == 0 ? 20.0f : 10.0f);
    // The engine bounds nothing above: keep the last column inside a spectrum.
    const int startBin = std::clamp(startFrequency, 0, kRingBins - usedColumns());
    const scene2d::Selection sel = scene2d::selectionSources(oneBrainwave);
    for (int source : {sel.first, sel.second})
        if (source >= 0 && scene2d::sourceInfo(source).peakSlot >= 0)
            movePeakfftPowerFV(scene2d::sourceInfo(source).peakSlot);
    for (int source : {sel.first, sel.second})
        if (source >= 0) stepSource(source, coherenceScale, startBin);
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

const AM2DSpectrum::Mesh* AM2DSpectrum::surface(int source) const {
    return source >= 0 && source < kSources ? &meshes[static_cast<size_t>(source)] : nullptr;
}

void AM2DSpectrum::getFaceNormsZ(int s) {
    const Mesh* h = surface(s);
    if (h) meshkit::faceNormals(*h, usedColumns(), faceNormsZ);
}

void AM2DSpectrum::getVertNormsZ() { meshkit::vertexNormals(faceNormsZ, usedColumns(), vertNormsZ); }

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
    const bool coherence =
        source >= 0 && source < AM2DSpectrum::kSources && scene2d::sourceInfo(source).coherence;
    if (textureMode == 0) {
        const float k = coherence ? (Coherencehigh == 1 ? 20.0f : 40.0f) : 10.0f;
        return {SurfaceColor::Ramp, scene2d::whole(ColorOffsetSliderX + k * h), 0};
    }
    if (textureMode == 1) {
        const int entry = scene2d::whole(ColorGainSliderX * static_cast<float>(usedColumns() - 1 - column));
        const int level = coherence ? scene2d::whole(20.0f * h) : 100 - scene2d::whole(10.0f * h);
        return {SurfaceColor::Blend, entry, level};
    }
    return {};
}
