#pragma once
// Shared fixture of the sound waterfall tests: a model fed by synthetic spectra and
// coherence (requests for new sound analysis are only recorded), and the process-wide
// sound settings and tables put back to their start values.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "desktop/analysis/globals.h"
#include "desktop/brainstate/sound_states.h"
#include "desktop/sound-waterfall/AM2DSpectrumSound.h"
#include "desktop/sound-waterfall/globals.h"
#include "tests/brainstate/fixture.h"

class SoundInput : public FakeInput {
  public:
    std::vector<std::pair<int, int>> requests;  // (input, co)
    void analyseSound(int input, int co) override { requests.emplace_back(input, co); }
};

inline void clearCountTables() {
    for (auto* table : {&peakSoundSWfftCount, &peakSoundSWcoherenceCount})
        for (auto& row : *table)
            for (auto& slot : row)
                for (auto& rec : slot) rec = BSCountRecord{};
}

inline void resetSoundWaterfallGlobals() {
    mSampleRateSound = 44100;
    fftpSound = 512;
    fftp512BandSound = 1;
    gridZSound = 64;
    maxSoundBScount = 64;
    setTotalCountNormalizeSoundSWX = 1;
    TotalCountNormalizeSound = 1.0f;
    setmaxSoundBScountSaveX = 0;
    TargetSoundCH = 0;
    didsetReloadSW = 0;
    for (auto& row : SoundSWX)
        for (auto& w : row) w.setBits(0);
    for (auto& w : SoundSWZ) w.setBits(0);
    for (auto& row : WarningValueSoundBS)
        for (auto& v : row) v = 0.0f;
    clearCountTables();
    for (auto& slot : PeakfftPowerSound)
        for (auto& row : slot)
            for (auto& rec : row) rec = SoundPeakGroup{};
    for (auto& h : bandHistoriesSound)
        for (auto& row : h) std::fill(std::begin(row), std::end(row), 0.0);
    std::fill(std::begin(SoundPowerOutA), std::end(SoundPowerOutA), 0.0f);
    std::fill(std::begin(SoundPowerOutB), std::end(SoundPowerOutB), 0.0f);
    std::fill(std::begin(timeRecZSound), std::end(timeRecZSound), 0);
    for (auto& g : displayGainXSound) g = 1.0f;
}

// Sets one state k (1..8) of a SoundSWX row.
inline void setSoundState(int row, int k, float fLow, float fHigh, float aLow, float aHigh) {
    SoundSWX[row][ssw::FLX + k - 1].setF(fLow);
    SoundSWX[row][ssw::FHX + k - 1].setF(fHigh);
    SoundSWX[row][ssw::PLX + k - 1].setF(aLow);
    SoundSWX[row][ssw::PHX + k - 1].setF(aHigh);
}

inline float soundLevel(int row, int state) {
    return (ssw::isChannelRow(row) ? peakSoundSWfftCount : peakSoundSWcoherenceCount)[row][state][0].level;
}

class SoundWaterfallTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetSoundWaterfallGlobals();
        model = std::make_unique<AM2DSpectrumSound>();
        model->setInput(&input);
    }
    void TearDown() override { resetSoundWaterfallGlobals(); }
    void step(int selection, int start = 0, int high = 0, int log = 0) {
        model->getpositionZ(selection, selection - 1, start, high, log);
    }

    SoundInput input;
    std::unique_ptr<AM2DSpectrumSound> model;
};
