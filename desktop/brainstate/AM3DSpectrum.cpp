// AM3DSpectrum, the analysis half.
// Sections: [helpers] [shared instance] [brain-state step] [peak ring and reset]
//           [counting] [count tables] [64-band folding and conversions]
#include "desktop/brainstate/AM3DSpectrum.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "desktop/acquisition/globals.h"
#include "desktop/analysis/BandTables.h"
#include "desktop/analysis/globals.h"
#include "desktop/brainstate/globals.h"

// ---- [helpers] -------------------------------------------------------------------

namespace {

// Truncates toward zero like a C cast, but a value from a document that is not a
// number or does not fit an int cannot make the conversion undefined.
int truncToInt(double v) {
    if (std::isnan(v)) return 0;
    constexpr double lim = 1.0e9;
    if (v > lim) return static_cast<int>(lim);
    if (v < -lim) return static_cast<int>(-lim);
    return static_cast<int>(v);
}

struct SourceInfo {
    bool pair;
    int history;       // history and own mesh index
    int spectrumType;  // spectrum store array of a channel
    int foldCode;      // channel code or pair type of the folds and queries
    int ringSlot;      // 3D peak ring slot of a channel
};
constexpr SourceInfo kSources[10] = {
    {false, 0, 0, 0, 0},  {false, 1, 1, 1, 1},  {false, 3, 3, 3, 2},  {false, 4, 4, 4, 3},
    {true, 2, -1, 0, -1}, {true, 5, -1, 1, -1}, {true, 6, -1, 2, -1}, {true, 7, -1, 3, -1},
    {true, 8, -1, 5, -1}, {true, 9, -1, 4, -1},
};
// History written by the coherence fold of pair type 0..5.
constexpr int kPairTypeHistory[6] = {2, 5, 6, 7, 9, 8};

constexpr float kFloor = 40.0f / 63.0f;  // 0.63492066: relief rows 0..17
constexpr float kPowerSeparator = 2.0f / 3.0f;
constexpr int kBS0CentreRow = 59;
constexpr int centreRow(int state) { return state == 0 ? kBS0CentreRow : 19 + 5 * (state - 1); }

int gridColumns() { return std::clamp(grid.load(std::memory_order_relaxed), 1, AM3DSpectrum::kCols); }

// Bin width of the counting: half the sampling rate over 64 columns, scaled down by
// the FFT size in units of 128 points.
double countBinWidth() {
    const double w = static_cast<double>(static_cast<float>(SampleSpeed.load()) / 2.0f / 64.0f);
    const int q = std::max(1, fftp.load() / 128);
    return w / q;
}

}  // namespace

// Ranges of one state of a `brainSWX` row, ordered and converted to history columns.
struct AM3DSpectrum::StateRange {
    int lowBand = 0, highBand = -1;
    double ampLow = 0.0, ampHigh = 0.0;
    int rows = 64;

    static StateRange of(int row, int state, bool bandMode, double width) {
        StateRange r;
        const auto& words = brainSWX[row];
        int lowHz = truncToInt(words[bsw::FLX + state - 1].f());
        int highHz = truncToInt(words[bsw::FHX + state - 1].f());
        if (lowHz > highHz) std::swap(lowHz, highHz);
        if (bandMode) {
            r.lowBand = covFFT512Band(lowHz);
            r.highBand = covFFT512Band(highHz);
        } else {
            r.lowBand = truncToInt(lowHz / width);
            r.highBand = truncToInt(highHz / width);
        }
        r.ampLow = words[bsw::PLX + state - 1].f();
        r.ampHigh = words[bsw::PHX + state - 1].f();
        if (r.ampLow > r.ampHigh) std::swap(r.ampLow, r.ampHigh);
        r.rows = AM3DSpectrum::epochRows(words[bsw::BrainSWCMode + state - 1].i());
        return r;
    }
};

// ---- [shared instance] -----------------------------------------------------------

AM3DSpectrum::AM3DSpectrum() = default;

AM3DSpectrum& AM3DSpectrum::sharedAM3DSpectrum() {
    static AM3DSpectrum* model = new AM3DSpectrum;  // lives for the process, about 1.3 MB
    return *model;
}

void AM3DSpectrum::setInput(BrainStateInput* in) {
    std::lock_guard lock(mutex_);
    input_ = in;
}

BrainStateInput& AM3DSpectrum::input() { return input_ ? *input_ : defaultBrainStateInput(); }

void AM3DSpectrum::setSizen(int sizeCode) {
    static constexpr int sizes[4] = {16, 32, 42, 64};
    if (sizeCode >= 0 && sizeCode < 4) grid = sizes[sizeCode];
}

// ---- [brain-state step] --------------------------------------------------------------

void AM3DSpectrum::waven(int oneBrain, int towBrain, int shapeC, int startFrequency, int Coherencehigh) {
    const int marker = FirstOne.load();
    if (marker == 1 || marker == 3) getposition(oneBrain, towBrain, shapeC, startFrequency, Coherencehigh);
}

void AM3DSpectrum::stepSource(int source, int mesh, bool pairAsChannelMesh, int startFrequency) {
    const SourceInfo& s = kSources[source];
    History& h = histories[s.history];
    Mesh& m = meshes[mesh];
    const bool bandMode = fftp512Band.load() != 0;
    const int cols = gridColumns();
    // A pair in normal mode moves its mesh's own rows; everything else is redrawn from
    // the history. Pair meshes show twice the history, except the pair CH3-CH4 drawn
    // on the front pair mesh in normal mode.
    const bool ownRows = s.pair && !bandMode && !pairAsChannelMesh;
    const float scale = (s.pair && (bandMode || !pairAsChannelMesh)) ? 2.0f : 1.0f;
    const int start = std::clamp(startFrequency, 0, 32768 - kCols);
    const double divisor = static_cast<double>(static_cast<float>(fftp.load()));
    BrainStateInput& in = input();

    for (int i = 0; i < cols; ++i) {
        const int c = cols - 1 - i;
        for (int r = kRows - 1; r >= 1; --r) {
            h[r][i] = h[r - 1][i];
            m[r][c] = ownRows ? m[r - 1][c] : scale * static_cast<float>(h[r][i]);
        }
        if (!s.pair) {
            if (bandMode)
                foldPower(0, i, s.foldCode);
            else
                h[0][i] = in.magnitude(s.spectrumType, start + i);
            m[0][c] = static_cast<float>(h[0][i]);
            for (int r = 0; r < kRows; ++r) posit0[r][c] = 0.1f;
        } else if (bandMode) {
            foldCoherence(0, i, s.foldCode);
            m[0][c] = scale * static_cast<float>(h[0][i]);
        } else {
            const float v = static_cast<float>(in.coherence(s.foldCode, divisor, start + i));
            h[0][i] = static_cast<double>(v / 20.0f);
            m[0][c] = ownRows ? v / 10.0f : static_cast<float>(h[0][i]);
        }
    }
}

void AM3DSpectrum::countSource(int source, int mesh) {
    buildCounts(kSources[source].pair, source, kSources[source].history, mesh);
}

void AM3DSpectrum::getposition(int oneBrain, int towBrain, int shapeC, int startFrequency,
                               int /*Coherencehigh*/) {
    std::lock_guard lock(mutex_);
    auto one = [&](int source, int mesh, bool pairAsChannel = false) {
        stepSource(source, mesh, pairAsChannel, startFrequency);
        countSource(source, mesh);
    };

    if (shapeC >= 2 && shapeC <= 11) {
        const int s = shapeC - 2;
        if (!kSources[s].pair) moveRing(kSources[s].ringSlot);
        one(s, kSources[s].history);
        return;
    }

    // The 3D view's multi-surface displays.
    if (shapeC == 0 || shapeC == 1) {
        const int a = shapeC == 0 ? 0 : 2, b = a + 1;
        moveRing(kSources[a].ringSlot);
        moveRing(kSources[b].ringSlot);
        stepSource(a, 0, false, startFrequency);
        stepSource(b, 1, false, startFrequency);
        countSource(a, 0);
        countSource(b, 1);
    }
    if (shapeC == 0)
        one(4, 2);
    else
        one(5, 2, /*pairAsChannel=*/true);
    if (oneBrain != 0) return;
    if (towBrain != 0) {
        moveRing(2);
        moveRing(3);
        stepSource(2, 3, false, startFrequency);
        stepSource(3, 4, false, startFrequency);
        countSource(2, 3);
        countSource(3, 4);
        for (int s = 5; s <= 9; ++s) one(s, s);
    } else {
        one(6, 3);
        one(9, 4);
        moveRing(2);
        one(2, 5);
    }
}

// ---- [peak ring and reset] --------------------------------------------------------------

void AM3DSpectrum::moveRing(int slot) {
    if (slot < 0 || slot >= kPeakSlots) return;
    auto& ring = PeakfftPowerFV[slot];
    for (int r = kRows - 2; r >= 0; --r)
        for (int p = 0; p < 3; ++p) ring[r + 1][p] = ring[r][p];
    for (int r = 0; r < kRows; ++r)
        for (auto& rec : ring[r]) rec.row = r;
}

void AM3DSpectrum::movePeakfftPowerFV(int slot) {
    std::lock_guard lock(mutex_);
    moveRing(slot);
}

void AM3DSpectrum::initPosition() {
    std::lock_guard lock(mutex_);
    const int cols = gridColumns();
    auto clearMesh = [cols](Mesh& m) {
        for (int r = 0; r < cols; ++r)
            for (int c = 0; c < cols; ++c) m[r][c] = 0.0f;
    };
    clearMesh(force);
    clearMesh(veloc);
    for (Mesh& m : meshes) clearMesh(m);
    clearMesh(posit0);
    for (auto* table : {&peakSWcoherenceCount, &peakSWfftCount})
        for (auto& row : *table)
            for (auto& slot : row)
                for (auto& rec : slot) rec = BSCountRecord{};
    for (auto& slot : PeakfftPowerFV)
        for (auto& row : slot)
            for (auto& rec : row) rec = PeakRecord{};
    for (auto& row : positAX)
        for (float& v : row) v = 0.0f;
    for (History& h : histories)
        for (auto& row : h)
            for (double& v : row) v = 0.0;
    for (int i = 0; i <= 64; ++i) timeRec[i] = 0;
    for (auto& g : displayGainX) g.store(1.0f, std::memory_order_relaxed);
}

// ---- [counting] ----------------------------------------------------------------------

int AM3DSpectrum::epochRows(int code) {
    static constexpr int rows[12] = {64, 60, 56, 48, 40, 32, 24, 16, 8, 4, 2, 1};
    return code >= 0 && code < 12 ? rows[code] : 64;
}

int AM3DSpectrum::retrunBrainSWCmode(int row, int stateIndex) const {
    if (!isBrainSWRow(row) || stateIndex < 0 || stateIndex >= bsw::States) return 64;
    return epochRows(brainSWX[row][bsw::BrainSWCMode + stateIndex].i());
}

float AM3DSpectrum::TotalCountNormalize(int mode, int count, int rows) {
    if (mode == 0) return static_cast<float>(count);
    if (mode == 1 && rows > 0) return static_cast<float>(count) / static_cast<float>(rows) * 64.0f;
    return 0.0f;
}

namespace {

// BS0 rows and the normalisation mode, read once per count.
int bs0Rows() { return std::clamp(maxBScount.load(), 0, AM3DSpectrum::kRows); }

template <bool Coherence>
float countOne(const AM3DSpectrum::History& h, int band, int state, double gain, const int lowBand,
               const int highBand, double ampLow, double ampHigh, int rows) {
    if (state == 0) {
        int n = 0;
        const int count = bs0Rows();
        for (int i = 0; i < count; ++i) {
            const double v = h[i][band] / gain;
            if constexpr (Coherence) {
                if (v >= 9.5 && v <= 10.0) ++n;
            } else {
                if (v > 3.0) ++n;
            }
        }
        return static_cast<float>(n);
    }
    int n = 0;
    if (band >= lowBand && band <= highBand)
        for (int i = 0; i < rows; ++i) {
            const double v = h[i][band] / gain;
            if (v >= ampLow && v <= ampHigh) ++n;
        }
    return AM3DSpectrum::TotalCountNormalize(setTotalCountNormalizeSWX.load(), n, rows);
}

}  // namespace

float AM3DSpectrum::countPower(int band, int state, int row, int history) {
    if (state < 0 || state > bsw::States) return 0.0f;
    if (band < 0 || band >= kCols || history < 0 || history >= 10 || !isBrainSWRow(row)) return 0.0f;
    const double gain =
        row < 4 ? static_cast<double>(displayGainX[row].load(std::memory_order_relaxed)) : 1.0;
    StateRange r;
    if (state > 0) r = StateRange::of(row, state, fftp512Band.load() != 0, countBinWidth());
    return countOne<false>(histories[history], band, state, gain, r.lowBand, r.highBand, r.ampLow, r.ampHigh,
                           r.rows);
}

float AM3DSpectrum::countCoherence(int band, int state, int row, int history) {
    if (state < 0 || state > bsw::States) return 0.0f;
    if (band < 0 || band >= kCols || history < 0 || history >= 10 || !isBrainSWRow(row)) return 0.0f;
    StateRange r;
    if (state > 0) r = StateRange::of(row, state, fftp512Band.load() != 0, countBinWidth());
    return countOne<true>(histories[history], band, state, 0.5, r.lowBand, r.highBand, r.ampLow, r.ampHigh,
                          r.rows);
}

float AM3DSpectrum::fftMCountFout(int band, int state, int row, int history) {
    std::lock_guard lock(mutex_);
    return countPower(band, state, row, history);
}

float AM3DSpectrum::coherenceMFout(int band, int state, int row, int history) {
    std::lock_guard lock(mutex_);
    return countCoherence(band, state, row, history);
}

// ---- [count tables] ----------------------------------------------------------------------

void AM3DSpectrum::buildCounts(bool coherence, int row, int history, int mesh) {
    if (!isBrainSWRow(row)) return;
    // The state ranges are read once per call: the counts of one source all see the
    // same definition even while an editor changes the row.
    const bool bandMode = fftp512Band.load() != 0;
    const double width = countBinWidth();
    StateRange ranges[bsw::States + 1];
    for (int k = 1; k <= bsw::States; ++k) ranges[k] = StateRange::of(row, k, bandMode, width);
    const double gain =
        coherence ? 0.5
                  : (row < 4 ? static_cast<double>(displayGainX[row].load(std::memory_order_relaxed)) : 1.0);
    const bool validHistory = history >= 0 && history < 10;
    const float separator = coherence ? kFloor : kPowerSeparator;

    struct Place {
        float value = 0.0f;
        int band = 0;
    };
    Place best[bsw::States + 1][3] = {};
    float pattern[kRows][kCols];

    static constexpr int order[bsw::States + 1] = {1, 2, 3, 4, 5, 6, 7, 8, 0};
    for (int d = 0; d < kCols; ++d) {
        const int e = kCols - 1 - d;
        for (int state : order) {
            const StateRange& r = ranges[state];
            float c = 0.0f;
            if (validHistory)
                c = coherence ? countOne<true>(histories[history], d, state, gain, r.lowBand, r.highBand,
                                               r.ampLow, r.ampHigh, r.rows)
                              : countOne<false>(histories[history], d, state, gain, r.lowBand, r.highBand,
                                                r.ampLow, r.ampHigh, r.rows);
            const int centre = centreRow(state);
            const float flank = c / 1.05f / 3.0f;
            const float v = c / 3.0f;
            pattern[centre - 1][e] = flank;
            pattern[centre][e] = v;
            pattern[centre + 1][e] = flank;
            const int sepRows = state == 0 ? 3 : 2;
            for (int k = 0; k < sepRows; ++k) pattern[centre + 2 + k][e] = separator;

            // Not a ranking: a new maximum replaces place 0 and the old one is dropped.
            Place* p = best[state];
            if (v > p[0].value)
                p[0] = {v, d};
            else if (v > p[1].value)
                p[1] = {v, d};
            else if (v > p[2].value)
                p[2] = {v, d};
        }
    }

    auto& table = coherence ? peakSWcoherenceCount : peakSWfftCount;
    for (int state = 0; state <= bsw::States; ++state)
        for (int place = 0; place < 3; ++place) {
            const Place& p = best[state][place];
            BSCountRecord& rec = table[row][state][place];
            rec.level = p.value * 3.0f;
            rec.hz = static_cast<float>(cov512BandToFq(p.band));
            rec.band = p.band;
            rec.row = centreRow(state);
            rec.value = p.value;
        }

    if (mesh < 0 || mesh >= 10) return;
    Mesh& m = reliefs[mesh];
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) m[r][c] = r < 18 ? kFloor : pattern[r][c];
}

void AM3DSpectrum::getMSW(int row, int history, int mesh) {
    std::lock_guard lock(mutex_);
    buildCounts(false, row, history, mesh);
}

void AM3DSpectrum::getMcoherenceSW(int row, int history, int mesh) {
    std::lock_guard lock(mutex_);
    buildCounts(true, row, history, mesh);
}

// ---- [64-band folding and conversions] ----------------------------------------------------

double AM3DSpectrum::complexDataXB(int bin, int code) { return input().magnitude(code, bin); }

double AM3DSpectrum::coherenceX(int bin, unsigned pairType) {
    return input().coherence(static_cast<int>(pairType), 512.0, bin) / 20.0;
}

void AM3DSpectrum::foldPower(int row, int band, int code) {
    if (code < 0 || code > 8) return;
    row = std::clamp(row, 0, kRows - 1);
    band = std::clamp(band, 0, bands::kBands - 1);
    const bands::Band& b = bands::kBandTable[band];
    double v = complexDataXB(b.firstBin, code);
    for (int bin = b.firstBin + 1; bin <= b.lastBin; ++bin) {
        const double x = complexDataXB(bin, code);
        if (x > v) v = x;
    }
    histories[code][row][band] = v;
}

void AM3DSpectrum::foldCoherence(int row, int band, int pairType) {
    if (pairType < 0 || pairType > 5) return;
    row = std::clamp(row, 0, kRows - 1);
    band = std::clamp(band, 0, bands::kBands - 1);
    const bands::Band& b = bands::kBandTable[band];
    double v = coherenceX(b.cohBin1, pairType);
    if (b.cohBin2 >= 0) {
        const double v2 = coherenceX(b.cohBin2, pairType);
        if (v2 > v) v = v2;
    }
    histories[kPairTypeHistory[pairType]][row][band] = v;
}

void AM3DSpectrum::putToM512BandComplexData(int row, int band, int code) {
    std::lock_guard lock(mutex_);
    foldPower(row, band, code);
}

void AM3DSpectrum::putToM512BandCoherenceData(int row, int /*column*/, int band, int pairType) {
    std::lock_guard lock(mutex_);
    foldCoherence(row, band, pairType);
}

double CoherenceX(int bin, unsigned pairType) {
    if (pairType > 5) return 0.0;
    return AM3DSpectrum::sharedAM3DSpectrum().coherenceX(bin, pairType);
}

float AM3DSpectrum::coherenceBandShare(int pair, int first, int last, float hi) {
    const int history = pair == 4 ? 2 : pair;
    float largest = 0.0f;
    for (int j = first; j <= last && static_cast<float>(j) <= hi; ++j) {
        largest = std::max(largest, coherenceMFout(j, 0, pair, history));
    }
    const float rows = static_cast<float>(maxBScount.load()) - coherenceSWoffset.load();
    if (rows <= 0.0f) return 0.0f;
    return std::min(100.0f * largest / rows, 100.0f);
}
