// AM3DSpectrum, the analysis half.
// Sections: [helpers] [shared instance] [brain-state step] [peak ring and reset]
//           [counting] [count tables] [64-band folding and conversions]
#include "desktop/brainstate/AM3DSpectrum.h"

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "desktop/acquisition/globals.h"
#include "desktop/analysis/BandTables.h"
#include "desktop/analysis/globals.h"
#include "desktop/brainstate/globals.h"
#include "desktop/brainstate/sound_states.h"

// ---- [helpers] -------------------------------------------------------------------

namespace {

using bscount::truncToInt;

// History written by the coherence fold of pair type 0..5.
constexpr int kPairTypeHistory[6] = {2, 5, 6, 7, 9, 8};

constexpr float kFloor = 40.0f / 63.0f;  // 0.63492066: relief rows 0..17
constexpr float kPowerSeparator = 2.0f / 3.0f;
constexpr int kBS0CentreRow = 59;
constexpr int centreRow(int state) { return state == 0 ? kBS0CentreRow : 19 + 5 * (state - 1); }

int gridColumns() { return std::clamp(grid.load(std::memory_order_relaxed), 1, AM3DSpectrum::kCols); }

// Bin width of the counting: half the sampling rate over 64 columns, scaled down by
// the FFT size in units of 128 points.
double countBinWidth(int sampleSpeed, int fftSize) {
    const double w = static_cast<double>(static_cast<float>(sampleSpeed) / 2.0f / 64.0f);
    const int q = std::max(1, fftSize / 128);
    return w / q;
}

}  // namespace

// ---- [sources] -------------------------------------------------------------------

namespace {
using Src = BrainStateSources::Source;
constexpr Src kAbsent{false, false, 0, -1, -1, -1, nullptr};
int eegFFTSize() { return fftp.load(); }
bool eegBandMode() { return fftp512Band.load() != 0; }
int soundFFTSize() { return fftpSound.load(); }
// The sound history shows the bins: the sound 64-band fold is the sound waterfall's own.
bool soundBandMode() { return false; }
void soundRequest(BrainStateInput& in, int source) {
    if (source == 0 || source == 1) in.analyseSound(source, 0);
    if (source == 4) {
        in.analyseSound(0, 1);
        in.analyseSound(1, 1);
    }
}
}  // namespace

const BrainStateSources kEEGBrainStates{
    {{true, false, 0, 0, 0, 0, nullptr},
     {true, false, 1, 1, 1, 1, nullptr},
     {true, false, 3, 3, 3, 2, nullptr},
     {true, false, 4, 4, 4, 3, nullptr},
     {true, true, 2, -1, 0, -1, nullptr},
     {true, true, 5, -1, 1, -1, nullptr},
     {true, true, 6, -1, 2, -1, nullptr},
     {true, true, 7, -1, 3, -1, nullptr},
     {true, true, 8, -1, 5, -1, nullptr},
     {true, true, 9, -1, 4, -1, nullptr}},
    false,
    &peakSWfftCount,
    &peakSWcoherenceCount,
    true,
    &eegFFTSize,
    &eegBandMode,
    nullptr,
};

// The sound inputs L (analysis buffer 14) and R (15) as sources 0 and 1 and their
// coherence as source 4, the rows the sound brain-state table counts.
const BrainStateSources kSoundBrainStates{
    {{true, false, 0, 14, 14, -1, "L"},
     {true, false, 1, 15, 15, -1, "R"},
     kAbsent,
     kAbsent,
     {true, true, 2, -1, kSoundPairType, -1, "Coherence L-R"},
     kAbsent,
     kAbsent,
     kAbsent,
     kAbsent,
     kAbsent},
    true,
    &peakSoundSWfftCount,
    &peakSoundSWcoherenceCount,
    false,
    &soundFFTSize,
    &soundBandMode,
    &soundRequest,
};

// The window of state 1..8 from the words of a key's snapshot: hertz to bands by the 64-band
// table in 64-band mode, else by the bin width; rows by the state's epoch code.
bscount::StateWindow AM3DSpectrum::stateWindow(const KeyInputs& in, int state, double width) {
    auto word = [&](int group) { return in.words[group - bsw::BrainSWCMode + state - 1]; };
    auto f = [&](int group) { return std::bit_cast<float>(word(group)); };
    return bscount::windowOf(f(bsw::FLX), f(bsw::FHX), f(bsw::PLX), f(bsw::PHX),
                             epochRows(std::bit_cast<int32_t>(word(bsw::BrainSWCMode))), [&](int hz) {
                                 return in.bandMode ? covFFT512Band(hz) : truncToInt(hz / width);
                             });
}

// ---- [shared instance] -----------------------------------------------------------

AM3DSpectrum::AM3DSpectrum(const BrainStateSources& sources) : sources_(sources) {}

AM3DSpectrum& AM3DSpectrum::sharedAM3DSpectrum() {
    static AM3DSpectrum* model = new AM3DSpectrum(kEEGBrainStates);  // lives for the process, about 1.3 MB
    return *model;
}

AM3DSpectrum& AM3DSpectrum::sharedAM3DSpectrumSound() {
    static AM3DSpectrum* model = new AM3DSpectrum(kSoundBrainStates);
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
    getTexCoords();
}

void AM3DSpectrum::getTexCoords() {
    const int g = std::clamp(grid.load(std::memory_order_relaxed), 2, kCols);
    const float last = static_cast<float>(g - 1);
    for (int i = 0; i < g; ++i)
        for (int j = 0; j < g; ++j) {
            texCoords[i][j][0] = static_cast<float>(j) / last;
            texCoords[i][j][1] = static_cast<float>(i) / last;
        }
}

// ---- [brain-state step] --------------------------------------------------------------

void AM3DSpectrum::waven(int oneBrain, int towBrain, int shapeC, int startFrequency, int Coherencehigh) {
    const int marker = FirstOne.load();
    if (marker == 1 || marker == 3) getposition(oneBrain, towBrain, shapeC, startFrequency, Coherencehigh);
}

void AM3DSpectrum::stepSource(int source, int mesh, bool pairAsChannelMesh, int startFrequency) {
    const Src& s = sources_.sources[source];
    if (!s.present) return;
    History& h = histories[s.history];
    Mesh& m = meshes[mesh];
    const bool bandMode = sources_.bandMode();
    const int cols = gridColumns();
    // A pair in normal mode moves its mesh's own rows; everything else is redrawn from
    // the history. Pair meshes show twice the history, except the pair CH3-CH4 drawn
    // on the front pair mesh in normal mode.
    const bool ownRows = s.pair && !bandMode && !pairAsChannelMesh;
    const float scale = (s.pair && (bandMode || !pairAsChannelMesh)) ? 2.0f : 1.0f;
    const int start = std::clamp(startFrequency, 0, 32768 - kCols);
    const double divisor = static_cast<double>(static_cast<float>(sources_.fftSize()));
    BrainStateInput& in = input();
    if (sources_.request) sources_.request(in, source);

    // The counts follow the row leaving the history (see buildCounts); a second move
    // before they have been brought up to date loses track of it.
    counts_[s.history].counter.willShift(historyView(h), cols);

    // Rows move down one in columns 0..cols-1; the mesh draws column i at cols-1-i. A
    // mesh that shows this history at this scale as it was before this step moves its
    // rows too.
    unsigned long& steps = historySteps_[s.history];
    const MeshSource before{s.history, ownRows ? 0.0f : scale, cols, steps};
    const bool moveMesh = ownRows || meshSource_[mesh] == before;
    meshSource_[mesh] = MeshSource{before.history, before.scale, cols, ++steps};
    // Every column moves: the ring turns and row 0 is written whole below.
    if (cols == kCols) {
        h.turn();
        if (moveMesh) std::memmove(&m[1][0], &m[0][0], sizeof(float) * (kRows - 1) * kCols);
    } else {
        for (int r = kRows - 1; r >= 1; --r) {
            std::memcpy(h[r], h[r - 1], sizeof(double) * static_cast<size_t>(cols));
            if (moveMesh) std::memmove(m[r], m[r - 1], sizeof(float) * static_cast<size_t>(cols));
        }
    }
    if (!moveMesh) {
        for (int r = 1; r < kRows; ++r) {
            const double* __restrict from = h[r];
            float* __restrict to = m[r] + cols - 1;
            for (int i = 0; i < cols; ++i) to[-i] = scale * static_cast<float>(from[i]);
        }
    }
    // The new row 0 (the folds write it through the history too).
    double* const newest = h[0];
    float* const shown = m[0];
    for (int i = 0; i < cols; ++i) {
        const int c = cols - 1 - i;
        if (!s.pair) {
            if (bandMode)
                newest[i] = bands::foldPower(in, s.spectrumType, i);
            else
                newest[i] = in.magnitude(s.spectrumType, start + i);
            shown[c] = static_cast<float>(newest[i]);
        } else if (bandMode) {
            newest[i] = bands::foldCoherence(in, s.foldCode, i);
            shown[c] = scale * static_cast<float>(newest[i]);
        } else {
            const float v = static_cast<float>(in.coherence(s.foldCode, divisor, start + i));
            newest[i] = static_cast<double>(v / 20.0f);
            shown[c] = ownRows ? v / 10.0f : static_cast<float>(newest[i]);
        }
    }
    if (!s.pair && posit0Columns_ < cols) {
        for (int r = 0; r < kRows; ++r) std::fill_n(posit0[r], cols, 0.1f);
        posit0Columns_ = cols;
    }
}

void AM3DSpectrum::countSource(int source, int mesh) {
    const Src& s = sources_.sources[source];
    if (s.present) buildCounts(s.pair, source, s.history, mesh, /*afterStep=*/true);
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
        if (!sources_.sources[s].pair) moveRing(sources_.sources[s].ringSlot);
        one(s, sources_.sources[s].history);
        return;
    }

    // The 3D view's multi-surface displays.
    if (shapeC == 0 || shapeC == 1) {
        const int a = shapeC == 0 ? 0 : 2, b = a + 1;
        moveRing(sources_.sources[a].ringSlot);
        moveRing(sources_.sources[b].ringSlot);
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
    for (int r = kRows - 2; r >= 0; --r) {
        for (int p = 0; p < 3; ++p) {
            PeakRecord& to = ring[r + 1][p];
            const PeakRecord& from = ring[r][p];
            to.value = from.value.load();
            to.hz = from.hz.load();
            to.bin = from.bin.load();
            to.row = r + 1;
            to.value2 = from.value2.load();
        }
    }
    for (auto& rec : ring[0]) rec.row = 0;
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
    for (BSCountTable* table : {sources_.coherence, sources_.power})
        for (auto& row : *table)
            for (auto& slot : row)
                for (auto& rec : slot) rec = BSCountRecord{};
    for (History& h : histories)
        for (auto& row : h)
            for (double& v : row) v = 0.0;
    for (CountCache& c : counts_) c.counter.forget();
    if (!sources_.ownsEEGRings) return;
    for (auto& slot : PeakfftPowerFV)
        for (auto& row : slot)
            for (auto& rec : row) rec = PeakRecord{};
    for (auto& row : positAX)
        for (float& v : row) v = 0.0f;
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

void AM3DSpectrum::BandHz::update() {
    const int mode = fftp512Band.load(), size = fftp.load(), speed = SampleSpeed.load();
    if (valid && mode == bandMode && size == fftSize && speed == sampleSpeed) return;
    for (int b = 0; b < kCols; ++b) hz[b] = static_cast<float>(cov512BandToFq(b));
    bandMode = mode;
    fftSize = size;
    sampleSpeed = speed;
    // A setting that moved while the table was made is seen again next time.
    valid = mode == fftp512Band.load() && size == fftp.load() && speed == SampleSpeed.load();
}

bool AM3DSpectrum::LevelTable::matches(int mode, const bscount::CountKey& key) const {
    return valid && normalize == mode && std::equal(rows + 1, rows + kCountStates, key.rows + 1);
}

void AM3DSpectrum::LevelTable::make(int mode, const bscount::CountKey& key) {
    normalize = mode;
    std::copy(key.rows + 1, key.rows + kCountStates, rows + 1);
    for (int state = 0; state < kCountStates; ++state) {
        for (int n = 0; n <= kRows; ++n) {
            const float c =
                state == 0 ? static_cast<float>(n) : TotalCountNormalize(mode, n, rows[state]);
            flank[state][n] = c / 1.05f / 3.0f;
            level[state][n] = c / 3.0f;
        }
    }
    valid = true;
}

namespace {

// The three places of a state's levels, band by band: a level above place 0 replaces it
// (the old one is dropped), else one above place 1 replaces that, else one above place 2.
// Levels at or below every place change nothing, so four bands at a time are passed over
// while none is above the lowest; where one is, each of the four takes its place without
// a branch (the comparisons of a busy state are too irregular to predict).
void bestBands(const float* levels, AM3DSpectrum::Place p[3]) {
    float v0 = 0.0f, v1 = 0.0f, v2 = 0.0f;
    int b0 = 0, b1 = 0, b2 = 0;
    float lowest = 0.0f;
    for (int block = 0; block < AM3DSpectrum::kCols; block += 4) {
#if defined(__SSE2__)
        if (_mm_movemask_ps(_mm_cmpgt_ps(_mm_loadu_ps(levels + block), _mm_set1_ps(lowest))) == 0) continue;
#endif
        for (int d = block; d < block + 4; ++d) {
            const float v = levels[d];
            const bool first = v > v0;
            const bool second = !first && v > v1;
            const bool third = !first && !second && v > v2;
            v0 = first ? v : v0;
            b0 = first ? d : b0;
            v1 = second ? v : v1;
            b1 = second ? d : b1;
            v2 = third ? v : v2;
            b2 = third ? d : b2;
            lowest = std::min(v0, std::min(v1, v2));
        }
    }
    p[0] = {v0, b0};
    p[1] = {v1, b1};
    p[2] = {v2, b2};
}

// BS0 rows, read once per count.
int bs0Rows() { return std::clamp(maxBScount.load(), 0, AM3DSpectrum::kRows); }

}  // namespace

// The settings a key is made of, read once; the key is made again only when one of them
// changed since the last count of the same table row.
const bscount::CountKey& AM3DSpectrum::countKey(bool coherence, int row) {
    KeyMemo& memo = keyMemo_[(coherence ? 10 : 0) + row];
    if (sources_.soundStates) {
        // The sound profile reads its own companions; it is cheap enough to make each time.
        memo.valid = false;
        memo.key = soundCountKey(coherence, row);
        return memo.key;
    }
    KeyInputs in;
    for (int i = 0; i < kKeyWords; ++i) in.words[i] = brainSWX[row][bsw::BrainSWCMode + i].bits();
    in.gain = coherence
                  ? 0.5
                  : (row < 4 ? static_cast<double>(displayGainX[row].load(std::memory_order_relaxed)) : 1.0);
    in.bs0Rows = bs0Rows();
    in.bandMode = fftp512Band.load() != 0;
    in.sampleSpeed = SampleSpeed.load();
    in.fftSize = fftp.load();
    if (memo.valid && memo.inputs == in) return memo.key;
    bscount::CountKey& key = memo.key;
    key = bscount::CountKey{};
    key.coherence = coherence;
    key.row = row;
    key.gain = in.gain;
    key.bs0Rows = in.bs0Rows;
    const double width = countBinWidth(in.sampleSpeed, in.fftSize);
    for (int k = 1; k <= bsw::States; ++k) key.setWindow(k, stateWindow(in, k, width));
    memo.inputs = in;
    memo.valid = true;
    return key;
}

float AM3DSpectrum::countOne(bool coherence, int band, int state, int row, int history) {
    if (state < 0 || state > bsw::States) return 0.0f;
    if (band < 0 || band >= kCols || history < 0 || history >= 10 || !isBrainSWRow(row)) return 0.0f;
    const bscount::CountKey& key = countKey(coherence, row);
    const int n = bscount::countBand(key, historyView(histories[history]), band, state);
    if (state == 0) return static_cast<float>(n);
    return TotalCountNormalize(normalizeMode(), n, key.rows[state]);
}

int AM3DSpectrum::normalizeMode() const {
    return sources_.soundStates ? 0 : setTotalCountNormalizeSWX.load();
}

float AM3DSpectrum::fftMCountFout(int band, int state, int row, int history) {
    std::lock_guard lock(mutex_);
    return countOne(false, band, state, row, history);
}

float AM3DSpectrum::coherenceMFout(int band, int state, int row, int history) {
    std::lock_guard lock(mutex_);
    return countOne(true, band, state, row, history);
}

// ---- [count tables] ----------------------------------------------------------------------

void AM3DSpectrum::fieldsChanged() {
    std::lock_guard lock(mutex_);
    forgetDerivedState();
}

void AM3DSpectrum::forgetDerivedState() {
    for (CountCache& c : counts_) c.counter.forget();
    reliefFrame_.fill(-1.0f);
    reliefSource_.fill(LevelSource{});
    meshSource_.fill(MeshSource{});
    posit0Columns_ = 0;
}

void AM3DSpectrum::buildCounts(bool coherence, int row, int history, int mesh, bool afterStep) {
    if (!isBrainSWRow(row)) return;
    static_assert(kCountStates == bscount::kStates && kCols == bscount::kBands);
    // The state windows are read once per call: the counts of one source all see the same
    // definition even while an editor changes the row.
    const bscount::CountKey& key = countKey(coherence, row);
    const bool validHistory = history >= 0 && history < 10;
    const float separator = coherence ? kFloor : kPowerSeparator;

    // Levels and flanks of each state and band: c / 3 and c / 1.05 / 3 of the count c,
    // normalised to 64 rows unless counted raw. They are kept with the counts: a step
    // recomputes those whose count moved, from a table of every count's level.
    const int normalize = normalizeMode();
    static constexpr float kNoLevels[kCountStates][kCols] = {};
    const float(*level)[kCols] = kNoLevels;
    const float(*flank)[kCols] = kNoLevels;
    // Which levels may differ from those of the cache's previous count (all when they were
    // not brought up to date from it).
    bool fromPrevious = false;
    const std::uint64_t* changedBands = nullptr;
    CountCache* cache = validHistory ? &counts_[history] : nullptr;
    if (cache) {
        const bscount::HistoryView h = historyView(histories[history]);
        LevelTable& table = cache->levels;
        if (!table.matches(normalize, key)) table.make(normalize, key);
        const bool sameLevels = cache->levelsNormalize == normalize;
        bool incremental = false;
        const auto& counted =
            cache->counter.count(key, h, afterStep, incremental, [&](int state, int d, int n) {
                if (sameLevels) table.set(state, n, cache->level[state][d], cache->flank[state][d]);
            });
        if (!incremental || !sameLevels) {
            for (int state = 0; state < kCountStates; ++state) {
                for (int d = 0; d < kCols; ++d)
                    table.set(state, counted[state][d], cache->level[state][d], cache->flank[state][d]);
            }
        }
        fromPrevious = incremental && sameLevels;
        changedBands = cache->counter.changedBands();
        cache->levelsNormalize = normalize;
        ++cache->serial;
        level = cache->level;
        flank = cache->flank;
    }
    // What a table row or relief painted from this count shows, and what it must show to be
    // brought up to date band by band.
    const LevelSource now{history, cache ? cache->serial : 0};
    const LevelSource previous{history, now.serial - 1};
    auto unchanged = [&](int state) { return fromPrevious && changedBands[state] == 0; };

    // The three bands of each state: not a ranking, a new maximum replaces place 0 and
    // the old one is dropped. A state whose levels did not move keeps its places.
    bandHz_.update();
    const double soundHz = sources_.soundStates ? soundCountBinWidth() : 0.0;
    BSCountTable& table = coherence ? *sources_.coherence : *sources_.power;
    Places& places = places_[(coherence ? 10 : 0) + row];
    const bool placesKept = cache && places.source == previous;
    for (int state = 0; state < kCountStates; ++state) {
        Place* p = places.place[state];
        if (!(placesKept && unchanged(state))) {
            bestBands(level[state], p);
        }
        for (int place = 0; place < 3; ++place) {
            BSCountRecord& rec = table[row][state][place];
            rec.level = p[place].value * 3.0f;
            rec.hz = sources_.soundStates ? static_cast<float>(p[place].band * soundHz)
                                          : bandHz_.hz[p[place].band];
            rec.band = p[place].band;
            rec.row = centreRow(state);
            rec.value = p[place].value;
        }
    }
    places.source = cache ? now : LevelSource{};

    // The relief: the floor below row 18, then for each state its level between two
    // flanks and the separator rows above, band d drawn at column 63 - d.
    if (mesh < 0 || mesh >= 10) return;
    Mesh& m = reliefs[mesh];
    // The floor and separator rows never change between steps of the same kind, and the
    // strips only where the levels moved, as long as the relief shows the previous count.
    const bool framed = afterStep && reliefFrame_[mesh] == separator;
    const bool stripsKept = framed && cache && reliefSource_[mesh] == previous;
    reliefFrame_[mesh] = separator;
    reliefSource_[mesh] = cache ? now : LevelSource{};
    if (!framed) {
        for (int r = 0; r < 18; ++r) std::fill_n(m[r], kCols, kFloor);
    }
    for (int state = 0; state < kCountStates; ++state) {
        const int centre = centreRow(state);
        if (stripsKept && fromPrevious) {
            for (std::uint64_t moved = changedBands[state]; moved != 0; moved &= moved - 1) {
                const int d = std::countr_zero(moved);
                const int e = kCols - 1 - d;
                m[centre - 1][e] = flank[state][d];
                m[centre][e] = level[state][d];
                m[centre + 1][e] = flank[state][d];
            }
        } else {
            for (int d = 0; d < kCols; ++d) {
                const int e = kCols - 1 - d;
                m[centre - 1][e] = flank[state][d];
                m[centre][e] = level[state][d];
                m[centre + 1][e] = flank[state][d];
            }
        }
        const int sepRows = state == 0 ? 3 : 2;
        if (!framed) {
            for (int k = 0; k < sepRows; ++k) std::fill_n(m[centre + 2 + k], kCols, separator);
        }
    }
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
    histories[code][std::clamp(row, 0, kRows - 1)][std::clamp(band, 0, bands::kBands - 1)] =
        bands::foldPower(input(), code, band);
}

void AM3DSpectrum::foldCoherence(int row, int band, int pairType) {
    if (pairType < 0 || pairType > 5) return;
    histories[kPairTypeHistory[pairType]][std::clamp(row, 0, kRows - 1)]
             [std::clamp(band, 0, bands::kBands - 1)] = bands::foldCoherence(input(), pairType, band);
}

void AM3DSpectrum::putToM512BandComplexData(int row, int band, int code) {
    std::lock_guard lock(mutex_);
    foldPower(row, band, code);
    if (code >= 0 && code < 10) counts_[code].counter.forget();
}

void AM3DSpectrum::putToM512BandCoherenceData(int row, int /*column*/, int band, int pairType) {
    std::lock_guard lock(mutex_);
    foldCoherence(row, band, pairType);
    if (pairType >= 0 && pairType <= 5) counts_[kPairTypeHistory[pairType]].counter.forget();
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
