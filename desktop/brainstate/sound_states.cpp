#include "desktop/brainstate/sound_states.h"

#include <algorithm>
#include <iterator>

#include "desktop/analysis/globals.h"

BrainSWWord SoundSWX[ssw::Rows][ssw::RowWords];
BrainSWWord SoundSWZ[ssw::RowWords];
Relaxed<float> WarningValueSoundBS[ssw::Rows][ssw::States];

std::atomic<int> TargetSoundCH{0};
std::atomic<int> maxSoundBScount{64};
std::atomic<float> TotalCountNormalizeSound{1.0f};
std::atomic<int> setTotalCountNormalizeSoundSWX{1};
float VSliderSound_Max_value = 20.0f, VSliderSound_Min_value = 0.0f;
float FSliderSound_Max_value = 20000.0f, FSliderSound_Min_value = 0.0f;
int setSoundBSMaxVsliderSaveX = 1, setSoundBSMaxFsliderSaveX = 0;
int setmaxSoundBScountSaveX = 0, setcoherenceSoundSWoffsetSaveX = 0;
int didsetReloadSW = 0;

BSCountRecord peakSoundSWfftCount[kCountRows][kCountSlots][kCountPlaces];
BSCountRecord peakSoundSWcoherenceCount[kCountRows][kCountSlots][kCountPlaces];

namespace {

constexpr const auto& kResolutions = kSoundCountResolutions;
static_assert(std::size(kResolutions) == 12);

struct DefaultBand {
    float low, high;  // Hz
};
constexpr DefaultBand kDefaultBands[ssw::States] = {
    {20, 200}, {200, 400}, {400, 800}, {800, 2000}, {2000, 4000}, {4000, 6000}, {6000, 8000}, {8000, 15000},
};
constexpr float kChannelPowerLow = 2.52f, kChannelPowerHigh = 15.05f;
constexpr float kCoherenceLow = 8.6486f, kCoherenceHigh = 10.0f;

}  // namespace

int soundCountResolution(int index) {
    return index >= 0 && index < static_cast<int>(std::size(kResolutions)) ? kResolutions[index] : 64;
}

void applySoundCountResolution(int index) {
    setmaxSoundBScountSaveX = index;
    const int count = soundCountResolution(index);
    maxSoundBScount = count;
    if (setTotalCountNormalizeSoundSWX == 1) TotalCountNormalizeSound = 64.0f / static_cast<float>(count);
}

void defaultSoundRow(int row) {
    if (row < 0 || row >= ssw::Rows) return;
    TargetSoundCH = row;
    const bool channel = ssw::isChannelRow(row);
    auto& w = SoundSWX[row];
    for (int k = 0; k < ssw::States; ++k) {
        w[ssw::PLX + k].setF(channel ? kChannelPowerLow : kCoherenceLow);
        w[ssw::PHX + k].setF(channel ? kChannelPowerHigh : kCoherenceHigh);
        w[ssw::FLX + k].setF(kDefaultBands[k].low);
        w[ssw::FHX + k].setF(kDefaultBands[k].high);
        for (int group : {ssw::FTLX, ssw::TLX, ssw::FTHX, ssw::THX}) w[group + k].setF(0.0f);
    }
    for (int i = 0; i < ssw::RowWords; ++i) SoundSWZ[i] = w[i];
    const float warning = static_cast<float>(maxSoundBScount.load()) / 2.0f;
    for (int k = 0; k < ssw::States; ++k) WarningValueSoundBS[row][k] = warning;
}

double soundCountBinWidth() {
    const double w = static_cast<double>(static_cast<float>(mSampleRateSound.load()) / 2.0f / 64.0f);
    return w / std::max(1, fftpSound.load() / 128);
}

bscount::CountKey soundCountKey(bool coherence, int row) {
    bscount::CountKey key;
    key.coherence = coherence;
    key.row = row;
    key.gain = coherence ? 0.5 : 1.0;
    const int rows = std::clamp(maxSoundBScount.load(), 0, bscount::kBands);
    key.bs0Rows = rows;
    if (!coherence) key.bs0LastBand = bscount::kBands;
    if (row < 0 || row >= ssw::Rows) return key;  // every window empty
    const double width = soundCountBinWidth();
    const auto& w = SoundSWX[row];
    for (int k = 1; k <= ssw::States; ++k)
        key.setWindow(k, bscount::windowOf(w[ssw::FLX + k - 1].f(), w[ssw::FHX + k - 1].f(),
                                           w[ssw::PLX + k - 1].f(), w[ssw::PHX + k - 1].f(), rows,
                                           [width](int hz) { return bscount::truncToInt(hz / width); }));
    return key;
}
