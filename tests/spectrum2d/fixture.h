#pragma once
// Shared fixture of the 2D waterfall tests: a model fed by synthetic spectra and
// coherence, and the process-wide settings it reads put back to their start values.
#include <gtest/gtest.h>

#include <memory>

#include "desktop/analysis/globals.h"
#include "desktop/display-kit/globals.h"
#include "desktop/spectrum2d/AM2DSpectrum.h"
#include "tests/brainstate/fixture.h"

inline void resetWaterfall2DGlobals() {
    fftp = 256;
    fftp512Band = 0;
    gridZ = 64;
    FirstOne2D = 0;
    Draw2DBothside = 1;
    setMaterialX = 3;
    ColorGainSliderX = kDefaultColorGain;
    ColorOffsetSliderX = kDefaultColorOffset;
    for (auto& g : displayGainX) g.store(1.0f, std::memory_order_relaxed);
    for (auto& slot : PeakfftPower)
        for (auto& row : slot)
            for (auto& rec : row) rec = PeakRecord{};
    for (auto& h : bandHistories2D)
        for (auto& row : h)
            for (double& v : row) v = 0.0;
}

class Waterfall2DTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetWaterfall2DGlobals();
        model = std::make_unique<AM2DSpectrum>();
        model->setInput(&input);
    }
    void TearDown() override { resetWaterfall2DGlobals(); }

    FakeInput input;
    std::unique_ptr<AM2DSpectrum> model;
};
