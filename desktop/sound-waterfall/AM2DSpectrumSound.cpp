// The sound waterfall's model without OpenGL.
// Sections: [profile] [model] [band conversion] [counting] [time stamps and note names]
#include "desktop/sound-waterfall/AM2DSpectrumSound.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "desktop/analysis/AMFFT.h"
#include "desktop/analysis/globals.h"

namespace {

// Surfaces A..J: sound L and R (buffers 14, 15), their coherence, buffers 3 and 4, and the
// pairs of CoherenceM2, M3, M4, M6, M5. Spectra move the peak source of the same letter.
constexpr waterfall2d::Source kSources[] = {
    {false, kStoreASound, 0},
    {false, kStoreBSound, 1},
    {true, 0, -1},
    {false, kStoreD, 2},
    {false, kStoreE, 3},
    {true, 1, -1},
    {true, 2, -1},
    {true, 3, -1},
    {true, 5, -1},
    {true, 4, -1},
};
static_assert(std::size(kSources) == 10);

constexpr waterfall2d::Selection kSelections[] = {
    {0, 1}, {3, 4}, {0, -1}, {1, -1}, {3, -1}, {4, -1}, {2, -1}, {5, -1}, {6, -1}, {7, -1}, {8, -1}, {9, -1},
};
static_assert(std::size(kSelections) == 12);

// History letter written by the coherence fold of pair 0..5.
constexpr int kPairHistory[6] = {2, 5, 6, 7, 9, 8};

constexpr SoundBand kSoundBands[bscount::kBands] = {
    {0, 0},     {1, 1},     {2, 2},     {3, 3},     {4, 4},     {5, 5},     {6, 6},     {7, 7},
    {8, 8},     {9, 9},     {10, 10},   {10, 10},   {11, 11},   {12, 12},   {13, 13},   {14, 14},
    {15, 15},   {16, 16},   {17, 17},   {17, 17},   {18, 18},   {19, 19},   {20, 21},   {22, 23},
    {24, 25},   {26, 27},   {28, 29},   {30, 31},   {32, 32},   {33, 33},   {34, 34},   {35, 36},
    {37, 38},   {39, 40},   {41, 42},   {43, 44},   {45, 46},   {47, 48},   {49, 50},   {51, 53},
    {54, 57},   {58, 62},   {63, 67},   {68, 73},   {74, 79},   {80, 85},   {86, 91},   {92, 97},
    {98, 103},  {104, 110}, {111, 117}, {118, 125}, {126, 133}, {134, 142}, {143, 151}, {152, 161},
    {162, 171}, {172, 181}, {182, 191}, {192, 202}, {203, 214}, {215, 227}, {228, 241}, {241, 255},
};

// Destination letter of band-conversion source 0..8, 14, 15; -1 for another.
int conversionHistory(int source) {
    if (source == kStoreASound) return 0;
    if (source == kStoreBSound) return 1;
    return source >= 0 && source <= 8 ? source : -1;
}

}  // namespace

const SoundBand& soundBand(int band) { return kSoundBands[std::clamp(band, 0, bscount::kBands - 1)]; }

// ---- [profile] -------------------------------------------------------------------------------

int Sound2DProfile::columns() {
    const int cols = std::clamp(gridZSound.load(), 1, kCols);
    return bandMode() ? std::min(cols, bscount::kBands) : cols;
}
bool Sound2DProfile::bandMode() { return fftp512BandSound != 0; }
double Sound2DProfile::coherenceDivisor() { return static_cast<double>(fftpSound.load()); }
History2D& Sound2DProfile::bandHistory(int source) { return bandHistoriesSound[std::clamp(source, 0, 9)]; }
waterfall2d::Selection Sound2DProfile::selection(int s) {
    return s >= 1 && s <= 12 ? kSelections[s - 1] : waterfall2d::Selection{};
}
const waterfall2d::Source& Sound2DProfile::source(int n) { return kSources[std::clamp(n, 0, 9)]; }

void Sound2DProfile::request(BrainStateInput& in, int s) {
    switch (s) {
        case 1:
            in.analyseSound(0, 0);
            in.analyseSound(1, 0);
            break;
        case 3: in.analyseSound(0, 0); break;
        case 4: in.analyseSound(1, 0); break;
        case 7:
            in.analyseSound(0, 1);
            in.analyseSound(1, 1);
            break;
        default: break;
    }
}

void Sound2DProfile::movePeakSlot(int slot) {
    if (slot >= 0 && slot < 8) waterfall2d::movePeakRing(PeakfftPowerSound[slot]);
}

int Sound2DProfile::inputPair(int pair) { return pair == 0 ? kSoundPairType : pair; }

double Sound2DProfile::foldPower(BrainStateInput& in, int type, int band) {
    const SoundBand& b = soundBand(band);
    double sum = in.magnitude(type, b.firstBin);
    for (int bin = b.firstBin + 1; bin <= b.lastBin; ++bin) sum += in.magnitude(type, bin);
    return sum;
}

double Sound2DProfile::newValue(int source, int column, double v, int logFlag) {
    if (source != 0 && source != 1) return v;
    float x = static_cast<float>(v);
    if (logFlag != 0) {
        x = static_cast<float>(5.0 * (std::log10(v) + 3.0));
        if (!(x >= 0.0f)) x = 0.0f;  // log of 0 (or of nothing measurable) is the floor
    }
    (source == 0 ? SoundPowerOutA : SoundPowerOutB)[column] = x;
    return static_cast<double>(x);
}

void Sound2DProfile::clearShared() {
    std::fill(std::begin(timeRecZSound), std::end(timeRecZSound), 0);
    for (auto& slot : PeakfftPowerSound)
        for (auto& row : slot)
            for (auto& rec : row) rec = SoundPeakGroup{};
    for (auto& g : displayGainXSound) g.store(1.0f, std::memory_order_relaxed);
    std::fill(std::begin(peakAmpLRSound), std::end(peakAmpLRSound), 1.0f);
}

// ---- [model] ---------------------------------------------------------------------------------

AM2DSpectrumSound& AM2DSpectrumSound::sharedAM2DSpectrumSound() {
    static AM2DSpectrumSound* model = new AM2DSpectrumSound;  // about 2.5 MB, kept for the process
    return *model;
}

void AM2DSpectrumSound::wavenZ(int selection, int shapeC, int startFrequency, int Coherencehigh, int scallM) {
    getpositionZ(selection, shapeC, startFrequency, Coherencehigh, scallM);
}

void AM2DSpectrumSound::getpositionZ(int selection, int /*shapeC*/, int startFrequency, int Coherencehigh,
                                     int scallM) {
    std::lock_guard lock(mutex_);
    stepSelection(selection, startFrequency, Coherencehigh, scallM);
    switch (selection) {
        case 1:
        case 3:
        case 4: getMSoundSW(selection); break;
        case 7: getMSoundCoherenceSW(7); break;
        default: break;
    }
}

void AM2DSpectrumSound::movePeakfftPowerFV(int slot) {
    std::lock_guard lock(mutex_);
    Sound2DProfile::movePeakSlot(slot);
}

void AM2DSpectrumSound::initPositionZ() {
    std::lock_guard lock(mutex_);
    clearHistories();
}

// ---- [band conversion] -----------------------------------------------------------------------

double AM2DSpectrumSound::complexDataXB(int bin, int buffer) {
    const bool served = (buffer >= 0 && buffer <= 9) || buffer == kStoreASound || buffer == kStoreBSound;
    return served ? input().magnitude(buffer, bin) : 0.0;
}

void AM2DSpectrumSound::putToM512BandComplexDataBand(int row, int band, int source) {
    const int letter = conversionHistory(source);
    if (letter < 0) return;
    std::lock_guard lock(mutex_);
    bandHistoriesSound[letter][std::clamp(row, 0, kRows - 1)][std::clamp(band, 0, bscount::kBands - 1)] =
        Sound2DProfile::foldPower(input(), source, band);
}

void AM2DSpectrumSound::putToM512BandCoherenceDataBSound(int row, int /*column*/, int band, int pair) {
    if (pair < 0 || pair > 5) return;
    std::lock_guard lock(mutex_);
    bandHistoriesSound[kPairHistory[pair]][std::clamp(row, 0, kRows - 1)][std::clamp(
        band, 0, bscount::kBands - 1)] = bands::foldCoherence(input(), Sound2DProfile::inputPair(pair), band);
}

double AM2DSpectrumSound::CoherenceXBSound(int bin, int pair) {
    if (pair < 0 || pair > 5) return 0.0;
    return input().coherence(Sound2DProfile::inputPair(pair), 512.0, bin) / 20.0;
}

void putToM512BandCoherenceDataBSound(int row, int column, int band, int pair) {
    AM2DSpectrumSound::sharedAM2DSpectrumSound().putToM512BandCoherenceDataBSound(row, column, band, pair);
}

double CoherenceXBSound(int bin, int pair) {
    return AM2DSpectrumSound::sharedAM2DSpectrumSound().CoherenceXBSound(bin, pair);
}

// ---- [counting] --------------------------------------------------------------------------------

bscount::HistoryView AM2DSpectrumSound::countedHistory(int source) const {
    if (Sound2DProfile::bandMode()) return {&bandHistoriesSound[source][0][0], kRows, k2DColumns};
    return {&histories[static_cast<size_t>(source)][0][0], kRows, kCols};
}

int AM2DSpectrumSound::fftMSoundCountFout(int band, int state, int row, int source) {
    if (source != 0 && source != 1) return 0;
    std::lock_guard lock(mutex_);
    return bscount::countBand(soundCountKey(false, row), countedHistory(source), band, state);
}

int AM2DSpectrumSound::coherenceMSoundFout(int band, int state, int row, int source) {
    if (source != 4) return 0;
    std::lock_guard lock(mutex_);
    return bscount::countBand(soundCountKey(true, row), countedHistory(2), band, state);
}

void AM2DSpectrumSound::countRow(bool coherence, int row, int source) {
    const auto& n =
        counter_.count(soundCountKey(coherence, row), countedHistory(source), /*afterStep=*/false);
    auto& table = coherence ? peakSoundSWcoherenceCount : peakSoundSWfftCount;
    for (int state = 1; state <= ssw::States; ++state)
        table[row][state][0].level =
            static_cast<float>(*std::max_element(std::begin(n[state]), std::end(n[state])));
}

void AM2DSpectrumSound::getMSoundSW(int type) {
    std::lock_guard lock(mutex_);
    if (type == 1 || type == 3) countRow(false, 0, 0);
    if (type == 1 || type == 4) countRow(false, 1, 1);
}

void AM2DSpectrumSound::getMSoundCoherenceSW(int type) {
    if (type != 7) return;
    std::lock_guard lock(mutex_);
    countRow(true, 4, 2);
}

// ---- [time stamps and note names] --------------------------------------------------------------

void AM2DSpectrumSound::setupTimeNumberZ(int position) {
    std::lock_guard lock(mutex_);
    timeRecZSound[0] = position;
    for (int k = 127; k >= 0; --k) timeRecZSound[k + 1] = timeRecZSound[k];
}

void AM2DSpectrumSound::NoteToEnames(int note, char* out) {
    static constexpr const char* kNames[12] = {"C",     "C#/Db", "D",     "D#/Eb", "E",     "F",
                                               "F#/Gb", "G",     "G#/Ab", "A",     "A#/Bb", "B"};
    if (note < 0 || note > 127 || !out) return;
    char text[16];
    std::snprintf(text, sizeof text, "%s%d", kNames[note % 12], note / 12 - 1);
    std::memcpy(out, text, std::strlen(text) + 1);
}
