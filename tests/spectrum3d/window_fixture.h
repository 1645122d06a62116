#pragma once
// "WaterfallBS Window"s headless on the virtual clock: the interface registered, the state
// the controllers and views share put back to its start values around every test.
#include <gtest/gtest.h>

#include "desktop/acquisition/globals.h"
#include "desktop/analysis/globals.h"
#include "desktop/display-kit/globals.h"
#include "desktop/display-kit/window_color.h"
#include "desktop/spectrum2d/globals.h"
#include "desktop/spectrum3d/AM3DSpectrumAppController.h"
#include "tests/spectrum3d/view_fixture.h"
#include "tests/support/interface_window_test.h"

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

class WaterfallBSWindowTest : public InterfaceWindowTest<AM3DSpectrumAppController, Waterfall3DTest> {
  protected:
    WaterfallBSWindowTest()
        : InterfaceWindowTest({"AM3DSpectrum", openWaterfallBSWindowCount, openWaterfallBSWindow,
                               resetWaterfallBSWindowGlobals, prepare, release}) {}

  private:
    static void prepare() {
        initbrainSWX();
        registerWaterfall3D();
    }
    // The shared window controller takes the view's controls back: a closed window may have held them.
    static void release() {
        setWaterfallBSControls(&AM3DSpectrumAppController::sharedAM3DSpectrumAppController());
    }
};
