#pragma once
// "WaterfallBS Window"s headless on the virtual clock: the interface registered, the state
// the controllers and views share put back to its start values around every test.
#include <gtest/gtest.h>

#include "desktop/acquisition/globals.h"
#include "desktop/analysis/globals.h"
#include "desktop/display-kit/globals.h"
#include "desktop/editor/window_color.h"
#include "desktop/spectrum2d/globals.h"
#include "desktop/spectrum3d/AM3DSpectrumAppController.h"
#include "platform/appkit/interface.h"
#include "platform/foundation/runloop.h"
#include "tests/spectrum3d/view_fixture.h"

inline void resetWaterfallBSWindowGlobals() {
    resetView3DGlobals();
    Open3DWaterFallBS = 0;
    ShowWindow3DWaterFallBS = 0;
    selectXCHNX = selectBXCHNX = 0;
    viewA3DXX = viewA3DX = 0;
    reloadTexture = 0;
    W3DAlphaValue = 1.0f;
    delta3D = 0.01f;
    setWframeCotrol3D = 0;
    needUpdateColorD = 0;
    windowColor3DNOX = 0;
    windowColor3DDidChanged = 0;
    setDemoNumber3DBSCA = setDemoNumber3DBSCADidChanged = setDemoNumber3DBSACount = 0;
    setDemoNumber3DBSCB = setDemoNumber3DBSCBDidChanged = setDemoNumber3DBSBCount = 0;
    analysisWindowColors()[3].changed = analysisWindowColors()[3].count = 0;
    ColorGainBSMixSliderXUp = ColorOffsetBSMixSliderXUp = 1;
    setColorGainBSMixAnimationX = setColorOffsetBSMixAnimationX = 0;
    LoadTextuerF = MaxTextureDN = 0;
    DeviceConfig = 3;
    SampleSpeed = 120;
    fftp = 256;
    ploop = 0;
    tlongE = 2;
    tploop = 4;
    showFFTPanelFront = 0;
    startToSaveData = 0;
    setRecX = 1;
    setPauseX = 0;
}

class WaterfallBSWindowTest : public Waterfall3DTest {
  protected:
    void SetUp() override {
        Waterfall3DTest::SetUp();
        platform::RunLoop::bindMainThread();
        platform::RunLoop::main().reset();
        platform::RunLoop::main().useVirtualClock(0.0);
        resetWaterfallBSWindowGlobals();
        initbrainSWX();
        registerWaterfall3D();
    }
    void TearDown() override {
        while (openWaterfallBSWindowCount() > 0) openWaterfallBSWindow(0)->window()->close();
        platform::RunLoop::main().advance(0.1);
        platform::RunLoop::main().reset();
        resetWaterfallBSWindowGlobals();
        setWaterfallBSControls(&AM3DSpectrumAppController::sharedAM3DSpectrumAppController());
        Waterfall3DTest::TearDown();
    }
    // Opens one more window through the interface.
    AM3DSpectrumAppController* open() {
        const size_t before = openWaterfallBSWindowCount();
        EXPECT_TRUE(platform::InterfaceRegistry::shared().load("AM3DSpectrum"));
        EXPECT_EQ(openWaterfallBSWindowCount(), before + 1);
        return openWaterfallBSWindow(openWaterfallBSWindowCount() - 1);
    }
    static void ticks(int n) { platform::RunLoop::main().advance(n / 30.0 + 0.001); }
};
