#pragma once
// Shared fixture of the 3D waterfall tests: a brain-state model fed by synthetic spectra
// and coherence, and the process-wide settings the scene reads put back to their start
// values.
#include <gtest/gtest.h>

#include <memory>

#include "desktop/display-kit/globals.h"
#include "desktop/document/window_state.h"
#include "desktop/spectrum3d/globals.h"
#include "tests/brainstate/fixture.h"

inline void resetWaterfall3DGlobals() {
    resetBrainStateGlobals();
    DrawBothside = 1;
    ShowTextBSMix = 1;
    setBSMaterialX = 3;
    setBSTopMaterialX = 2;
    setPeakWFMaterialX = 2;
    setBSPeakModeX = 1;
    setBSPeakSizeX = 0;
    setPeakWFModeX = 0;
    setPeakWFSizeX = 2;
    ColorGainBSMixSliderX = kDefaultColorGain;
    ColorOffsetBSMixSliderX = kDefaultColorOffset;
    selectXCHNX = 0;
    drawFaceNorms = 0;
    waving = editing = 0;
    xsize = 0;
    PColor_valueYM = FColor_valueYM = 0;
    ImageNZ = 0;
    imagePosition = 0;
    show4sphere = 0;
    rotateX = 0;
    BrainCHXX = 10;
    BSCHXX = 0;
    OffFlashBS = 0;
    flushC2 = 0;
    for (int& f : flushC) f = 0;
    izzzz = izzz = 64.0f;
    fDisplayDA = 4.0f;
    for (auto& row : displayModeX)
        for (int& f : row) f = 0;
    for (int& t : timeRec) t = 0;
}

class Waterfall3DTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetWaterfall3DGlobals();
        model = std::make_unique<AM3DSpectrum>();
        model->setInput(&input);
    }
    void TearDown() override { resetWaterfall3DGlobals(); }

    FakeInput input;
    std::unique_ptr<AM3DSpectrum> model;
};
