// The 64-band histories, the brain-state counts over them, and the meshes and rankings
// drawn from the counts.
//
// Sections:
//   [sources]   spectrum sources, coherence pairs and their histories
//   [counts]    fftMCountFout / coherenceMFout: one routine and a member table
//   [meshes]    getMSW / getMcoherenceSW: one routine and a member table
#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/spectral/band_tables.h"
#include "max-external/include/quarlo.h"
#include "max-external/quarmix/internal.h"

namespace {

using History = double (*)[QUAR_BANDS];

// [sources] --------------------------------------------------------------------------

complexDouble* const kSpectra[8] = {complexDataA, complexDataB, complexDataC, complexDataD,
                                    complexDataE, complexDataF, complexDataG, complexDataH};
History const kHistories[9] = {complexDataA2, complexDataB2, complexDataC2, complexDataD2, complexDataE2,
                               complexDataF2, complexDataG2, complexDataH2, complexDataI2};
// Coherence pairs 0..4 share the histories of spectrum sources 2, 5, 6, 7, 8.
History const kPairHistories[5] = {complexDataC2, complexDataF2, complexDataG2, complexDataH2, complexDataI2};

History history(int m) { return m >= 0 && m <= 8 ? kHistories[m] : nullptr; }

// [counts] ---------------------------------------------------------------------------

// What the spectrum and coherence counts differ in.
struct CountMember {
    double factor;  // applied to every history value before it is compared
    bool (*anyActivity)(double value);
};

bool spectrumActivity(double v) { return v > 3.0; }
// Doubled coherence of 4.75 to 5 (95 % to 100 %).
bool coherenceActivity(double v) { return v >= 9.5 && v <= 10.0; }

constexpr CountMember kSpectrumCount{1.0, spectrumActivity};
constexpr CountMember kCoherenceCount{2.0, coherenceActivity};

// Bands lo..hi of brain state s's frequency window; false for an empty window.
bool bandWindow(const brainSW& d, int s, int& lo, int& hi) {
    const int a = quarmix::saturateInt(d.FLX[s - 1]), b = quarmix::saturateInt(d.FHX[s - 1]);
    const int loHz = std::min(a, b), hiHz = std::max(a, b);
    if (fftp512Band != 0) {
        lo = covFFT512Band(loHz);
        hi = covFFT512Band(hiHz);
        return true;
    }
    // A rate or size of 0 leaves no finite band width: no band lies in the window.
    const double w = static_cast<double>(SampleSpeed) / 2 / 64 / (fftp / 128);
    if (!std::isfinite(w) || !(w > 0.0)) return false;
    lo = quarmix::saturateInt(loHz / w);
    hi = quarmix::saturateInt(hiHz / w);
    return true;
}

int count(const CountMember& member, int i, int s, int brainCH, int m) {
    History h = history(m);
    if (h == nullptr || brainCH < 0 || brainCH > 7 || i < 0 || i >= QUAR_BANDS) return 0;
    int n = 0;
    if (s == 0) {
        for (int r = 0; r < 64; ++r) n += member.anyActivity(h[r][i] * member.factor) ? 1 : 0;
        return n;
    }
    if (s < 1 || s > 8) return 0;
    const brainSW& d = brainSWX[brainCH];
    int lo = 0, hi = 0;
    if (!bandWindow(d, s, lo, hi) || i < lo || i > hi) return 0;
    const double pl = std::min(d.PLX[s - 1], d.PHX[s - 1]), ph = std::max(d.PLX[s - 1], d.PHX[s - 1]);
    for (int r = 0; r < 64; ++r) {
        const double v = h[r][i] * member.factor;
        n += v >= pl && v <= ph ? 1 : 0;
    }
    return n;
}

// [meshes] ---------------------------------------------------------------------------

struct MeshMember {
    int (*count)(int i, int mSoundSet, int brainCH, int m);
    float groupFill;  // the last rows of each state's group
    peakSWFFT (*ranking)[12][3];
};

constexpr float kFloor = 40.0f / 63.0f;
const MeshMember kFftMesh{fftMCountFout, 2.0f / 3.0f, peakSWfftCount};
const MeshMember kCoherenceMesh{coherenceMFout, 40.0f / 63.0f, peakSWcoherenceCount};

float (*const kMeshes[9])[QUAR_BANDS] = {positX, positXB, positXC, positXD, positXE,
                                         positXF, positXG, positXH, positXI};

// State s's group: first row and its rows (BS1..BS8 five, BS0 six from row 58).
int groupRow(int s) { return s == 0 ? 58 : 18 + 5 * (s - 1); }
int groupRows(int s) { return s == 0 ? 6 : 5; }

void drawCounts(const MeshMember& member, int brainCH, int m, int n) {
    if (brainCH < 0 || brainCH > 7) return;
    float mesh[QUAR_BANDS][QUAR_BANDS];
    float best[9][3] = {};
    int bandOf[9][3] = {};
    for (int r = 0; r < 18; ++r)
        for (int c = 0; c < QUAR_BANDS; ++c) mesh[r][c] = kFloor;
    for (int k = 0; k < QUAR_BANDS; ++k) {
        const int c = 63 - k;
        // BS1..BS8, then BS0.
        for (int t = 0; t < 9; ++t) {
            const int s = t < 8 ? t + 1 : 0;
            const int N = member.count(k, s, brainCH, m);
            const int row = groupRow(s);
            const float z = static_cast<float>(N / 3.0);
            mesh[row][c] = static_cast<float>(N / 1.05 / 3);
            mesh[row + 1][c] = z;
            mesh[row + 2][c] = static_cast<float>(N / 1.05 / 3);
            for (int g = 3; g < groupRows(s); ++g) mesh[row + g][c] = member.groupFill;
            for (int rank = 0; rank < 3; ++rank) {
                if (z > best[s][rank]) {
                    best[s][rank] = z;
                    bandOf[s][rank] = k;
                    break;
                }
            }
        }
    }
    for (int s = 0; s < 9; ++s) {
        for (int rank = 0; rank < 3; ++rank) {
            const int band = bandOf[s][rank];
            member.ranking[brainCH][s][rank] = {3.0f * best[s][rank], static_cast<float>(cov512BandToFq(band)), band,
                                                groupRow(s) + 1, best[s][rank]};
        }
    }
    if (n >= 0 && n <= 8) std::memcpy(kMeshes[n], mesh, sizeof mesh);
}

}  // namespace

extern "C" {

double CoherenceX(int j, int m) {
    static double (*const kPairs[6])(double, int32_t) = {CoherenceM,  CoherenceM2, CoherenceM3,
                                                         CoherenceM4, CoherenceM5, CoherenceM6};
    if (m < 0 || m > 5) return 0.0;
    return kPairs[m](512.0, j) / 20.0;
}

double complexDataX(int j, int m) {
    if (m < 0 || m > 7 || j < 0 || j >= QUAR_MAX_POINTS) return 0.0;
    return kSpectra[m][j].x;
}

void putToM512BandComplexData(int j, int i, int m) {
    // Source 8 has no spectrum: its history is left to the coherence of pair 4.
    if (m < 0 || m > 7) return;
    j = std::clamp(j, 0, QUAR_HISTORY_ROWS - 1);
    i = std::clamp(i, 0, QUAR_BANDS - 1);
    const bands::Band& band = bands::kBandTable[static_cast<size_t>(i)];
    double v = complexDataX(band.firstBin, m);
    for (int bin = band.firstBin + 1; bin <= band.lastBin; ++bin) v = std::max(v, complexDataX(bin, m));
    kHistories[m][j][i] = v;
}

void putToM512BandCoherenceData(int j, int ii, int i, int m) {
    (void)ii;  // callers pass the band again; the value is always band i's
    if (m < 0 || m > 4) return;
    j = std::clamp(j, 0, QUAR_HISTORY_ROWS - 1);
    i = std::clamp(i, 0, QUAR_BANDS - 1);
    const bands::Band& band = bands::kBandTable[static_cast<size_t>(i)];
    double v = CoherenceX(band.cohBin1, m);
    if (band.cohBin2 >= 0) v = std::max(v, CoherenceX(band.cohBin2, m));
    kPairHistories[m][j][i] = v;
}

int fftMCountFout(int i, int mSoundSet, int brainCH, int m) { return count(kSpectrumCount, i, mSoundSet, brainCH, m); }

int coherenceMFout(int i, int mSoundSet, int brainCH, int m) {
    return count(kCoherenceCount, i, mSoundSet, brainCH, m);
}

void getMSW(int brainCH, int m, int n) { drawCounts(kFftMesh, brainCH, m, n); }

void getMcoherenceSW(int brainCH, int m, int n) { drawCounts(kCoherenceMesh, brainCH, m, n); }

}  // extern "C"
