#pragma once
// Waterfall windows headless on the virtual clock: the interface registered, the state the
// controllers and views share put back to its start values around every test.
#include <gtest/gtest.h>

#include "desktop/acquisition/globals.h"
#include "desktop/analysis/globals.h"
#include "desktop/brainstate/globals.h"
#include "desktop/display-kit/globals.h"
#include "desktop/display-kit/window_color.h"
#include "desktop/spectrum2d/AM2DSpectrumAppController.h"
#include "desktop/spectrum2d/AM2DSpectrumGLView.h"
#include "tests/spectrum2d/fixture.h"
#include "tests/support/interface_window_test.h"

inline void resetWaterfallWindowGlobals() {
    resetWaterfall2DGlobals();
    Open3DWaterFall = 0;
    ShowWindow3DWaterFall = 0;
    selectXCHNXY = selectBXCHNXY = 0;
    viewA2DX = 0;
    W2DAlphaValue = 1.0f;
    delta2D = 0.01f;
    setWframeCotrol2D = 0;
    needUpdateColorC = 0;
    windowColor2DNOX = 0;
    windowColor2DDidChanged = 0;
    setDemoNumber3DCA = setDemoNumber3DCADidChanged = setDemoNumber3DACount = 0;
    setDemoNumber3DCB = setDemoNumber3DCBDidChanged = setDemoNumber3DBCount = 0;
    setDemoNumber2DA = setDemoNumber2DDidChanged = setDemoNumber2B = setDemoNumber2BDidChanged = 0;
    analysisWindowColors()[2].changed = analysisWindowColors()[2].count = 0;
    ColorGainSliderXUp = ColorOffsetSliderXUp = 1;
    setColorGainAnimationX = setColorOffsetAnimationX = 0;
    DeviceConfig = 3;
    SampleSpeed = 120;
    ploop = 0;
    tlongE = 2;
    tploop = 4;
    stereoView = 0;
    smozeloop = 0;
    WinColor = 0;
    showAM2DSpectrumFront = 0;
    startToSaveData = 0;
    setRecX = 1;
    for (auto& row : displayMode2DX)
        for (int& f : row) f = 0;
}

class WaterfallWindowTest : public InterfaceWindowTest<AM2DSpectrumAppController> {
  protected:
    WaterfallWindowTest()
        : InterfaceWindowTest({"AM2DSpectrum", openWaterfallWindowCount, openWaterfallWindow,
                               resetWaterfallWindowGlobals, registerWaterfall2D, nullptr}) {}
};
