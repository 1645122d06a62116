#pragma once
// Shared fixture of the brain-state tests: a model fed by synthetic spectra and
// coherence, and the process-wide settings put back to their start values.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "desktop/acquisition/globals.h"
#include "desktop/analysis/globals.h"
#include "desktop/brainstate/AM3DSpectrum.h"
#include "desktop/brainstate/globals.h"

class FakeInput : public BrainStateInput {
  public:
    std::function<double(int type, int bin)> mag = [](int, int) { return 0.0; };
    std::function<double(int pair, double divisor, int bin)> coh = [](int, double, int) { return 0.0; };
    int magnitudeReads = 0;
    int coherenceReads = 0;
    double magnitude(int type, int bin) override {
        ++magnitudeReads;
        return mag(type, bin);
    }
    double coherence(int pair, double divisor, int bin) override {
        ++coherenceReads;
        return coh(pair, divisor, bin);
    }
};

inline void resetBrainStateGlobals() {
    fftp = 256;
    SampleSpeed = 120;
    fftp512Band = 0;
    grid = 64;
    maxBScount = 64;
    setTotalCountNormalizeSWX = 1;
    FirstOne = 0;
    ShowWindow3DWaterFallBS = 0;
    setPauseX = 0;
    setRecX = 1;
    openPort = 0;
    ploop = 0;
    tploop = 4;
    tploopBB = 0;
    for (auto& g : displayGainX) g.store(1.0f, std::memory_order_relaxed);
    for (auto& row : brainSWX)
        for (auto& w : row) w.setBits(0);
    for (auto* table : {&peakSWfftCount, &peakSWcoherenceCount})
        for (auto& row : *table)
            for (auto& slot : row)
                for (auto& rec : slot) rec = BSCountRecord{};
    for (auto& slot : PeakfftPowerFV)
        for (auto& row : slot)
            for (auto& rec : row) rec = PeakRecord{};
}

// Sets one state k (1..8) of a brainSWX row.
inline void setState(int row, int k, float fLow, float fHigh, float aLow, float aHigh, int epoch = 0) {
    brainSWX[row][bsw::FLX + k - 1].setF(fLow);
    brainSWX[row][bsw::FHX + k - 1].setF(fHigh);
    brainSWX[row][bsw::PLX + k - 1].setF(aLow);
    brainSWX[row][bsw::PHX + k - 1].setF(aHigh);
    brainSWX[row][bsw::BrainSWCMode + k - 1].setI(epoch);
}

class BrainStateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetBrainStateGlobals();
        model = std::make_unique<AM3DSpectrum>();
        model->setInput(&input);
    }
    void TearDown() override { resetBrainStateGlobals(); }

    FakeInput input;
    std::unique_ptr<AM3DSpectrum> model;
};
