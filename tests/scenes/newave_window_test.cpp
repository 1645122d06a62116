// The wave-mesh window headless on the virtual clock: the image steps, the view's drag,
// keys and setters, and the controller's brain link over count tables written directly.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "desktop/acquisition/globals.h"
#include "desktop/brainstate/globals.h"
#include "desktop/display-kit/globals.h"
#include "desktop/display-kit/sprites.h"
#include "desktop/scenes/AMnewave.h"
#include "desktop/scenes/AMnewaveAppController.h"
#include "desktop/scenes/AMnewaveGLView.h"
#include "desktop/scenes/globals.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/interface.h"
#include "platform/appkit/window.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/log.h"
#include "platform/foundation/runloop.h"

namespace {

class NewaveWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::RunLoop::bindMainThread();
        platform::RunLoop::main().reset();
        platform::RunLoop::main().useVirtualClock(0.0);
        registerWaveMeshInterface();
        setPauseX = 1;  // the brain-state step leaves the tables the test writes
        deviceConfig = DeviceConfig.load();
        maxImageN = 1;
        imagePositionN = 0;
    }
    void TearDown() override {
        while (openWaveMeshWindowCount() > 0) openWaveMeshWindow(0)->Window->close();
        AMnewaveGLView::inTextureContext([] { textureInitX(); });
        platform::RunLoop::main().advance(0.1);
        platform::RunLoop::main().reset();
        platform::Application::shared().reset();
        setPauseX = 0;
        DeviceConfig = deviceConfig;
        for (auto& row : peakSWfftCount)
            for (auto& slot : row) slot[0].hz = 0;
        for (auto& row : peakSWcoherenceCount)
            for (auto& slot : row) slot[0].hz = 0;
        maxImageN = 1;
    }
    AMnewaveAppController* open() {
        EXPECT_TRUE(platform::loadNibNamed("AMnewave"));
        return openWaveMeshWindow(openWaveMeshWindowCount() - 1);
    }
    static void tick() { platform::RunLoop::main().advance(1.0 / 30 + 0.001); }
    int deviceConfig = 3;
};

AMnewave& mesh() { return AMnewave::sharedAMnewave(); }

}  // namespace

TEST(NewaveImages, PalettesStepPerWallAndSlotsPerFrame) {
    struct Case {
        int imageStep, run;
        float wall[4];
    };
    // From palette 4: the image step gives the walls 5, 0, 1, 2; run-texture first adds one.
    const Case cases[] = {{1, 0, {5, 0, 1, 2}}, {1, 1, {0, 1, 2, 3}}, {0, 1, {5, 5, 5, 5}}, {0, 0, {4, 4, 4, 4}}};
    for (const Case& c : cases) {
        NewaveFrameArgs a;
        a.texture = 0;
        a.PColor = 4;
        a.RunTexture = c.run;
        int z = 0;
        const NewaveImagePlan plan = planNewaveImages(a, c.imageStep, z);
        for (int w = 0; w < 4; ++w) EXPECT_EQ(plan.PColor[w], c.wall[w]) << c.imageStep << c.run << " wall " << w;
        EXPECT_EQ(plan.renderA, -1);
    }
    // Images: run-texture moves one slot a frame, five with the image step; at the end 0.
    NewaveFrameArgs a;
    a.texture = 2;
    a.RunTexture = 1;
    a.maxImageNX = 10;
    a.ImageNX = 3;
    int z = 3;
    NewaveImagePlan plan = planNewaveImages(a, 0, z);
    EXPECT_EQ(plan.slot, 4);
    EXPECT_EQ(plan.renderA, 4);
    EXPECT_EQ(z, 4);
    plan = planNewaveImages(a, 1, z);
    EXPECT_EQ(plan.slot, 8);
    EXPECT_EQ(plan.renderBeforeWall[0], 5);
    EXPECT_EQ(plan.renderBeforeWall[3], 8);
    a.ImageNX = 9;
    EXPECT_EQ(planNewaveImages(a, 0, z).slot, 0);
    // One image, running: the slot stays 0 and is not rendered again.
    a.maxImageNX = 1;
    a.ImageNX = 0;
    z = 0;
    for (int frame = 0; frame < 3; ++frame) {
        plan = planNewaveImages(a, 0, z);
        EXPECT_EQ(plan.slot, 0);
        EXPECT_EQ(plan.renderA, -1);
    }
    // Not running: the chosen image, at most the last slot.
    a.RunTexture = 0;
    a.maxImageNX = 5;
    a.Color_Map = 7.6f;
    EXPECT_EQ(planNewaveImages(a, 0, z).slot, 4);
    a.texture = 3;
    a.Dynamic_Texture = 2.9f;
    EXPECT_EQ(planNewaveImages(a, 0, z).slot, 2);
}

TEST(NewaveMesh, ReverseOptionsAndSegments) {
    AMnewave m(42, 0.008f, 2);
    EXPECT_FLOAT_EQ(m.posit[21][21], 63) << "the spike of a 42-node grid";
    m.veloc[5][5] = 2;
    m.veloc[0][5] = 3;
    m.reversed();
    EXPECT_EQ(m.veloc[5][5], -2);
    EXPECT_EQ(m.veloc[0][5], 3) << "borders are not inner nodes";
    EXPECT_TRUE(m.waving()) << "a stopped sheet starts";
    EXPECT_FALSE(m.drawFaceNormsd());
    m.setOtherd(1);
    EXPECT_TRUE(m.drawFaceNormsd());
    m.setOtherd(2);
    m.setOtherd(1);
    EXPECT_FALSE(m.drawFaceNormsd()) << "twice leaves them as they were";
    AMnewave flat(15, 0.008f, 1);
    flat.getFaceNormsd();
    flat.getFaceNormSegsd();
    EXPECT_FLOAT_EQ(flat.faceNormSegs[0][0][3][4][0], 3 + 1.0f / 3);
    EXPECT_FLOAT_EQ(flat.faceNormSegs[0][0][3][4][1], 4 + 1.0f / 3);
    EXPECT_FLOAT_EQ(flat.faceNormSegs[1][0][3][4][0], 3 + 2.0f / 3);
    EXPECT_FLOAT_EQ(flat.faceNormSegs[0][1][3][4][2], 1) << "a flat sheet's normals point up";
}

TEST_F(NewaveWindow, BandsSortThePeakAndEachChangeAppliesOneEffect) {
    struct Case {
        float hz;
        int band;
    };
    const Case cases[] = {{2.0f, 1},  {1.99f, 0}, {4, 2},    {8, 3},   {11.9f, 3}, {12.0f, 4},
                          {15, 5},    {20, 6},    {30, 7},   {39.9f, 7}, {40, 0},  {0, 0},
                          {-3, 0},    {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Case& c : cases) EXPECT_EQ(newaveBandOf(c.hz), c.band) << c.hz;

    AMnewaveAppController* c = open();
    c->setRunbyBrainswX(1);
    c->setSoundPFCNumberX = 4;
    // Each band's effect restarts the sheet with a shape of its own.
    for (int band = 0; band < kNewaveBands; ++band) c->bandEffect[static_cast<size_t>(band)] = static_cast<float>(band + 1);
    peakSWfftCount[0][4][0].hz = 10.0f;  // Alpha
    mesh().resetdn(1);
    tick();
    EXPECT_EQ(c->BSpeakFrequencyZZ, 3);
    EXPECT_EQ(mesh().pattern(), 4);
    EXPECT_TRUE(mesh().waving());
    EXPECT_EQ(c->bandButtons[3]->intValue(), 1);
    EXPECT_EQ(c->bandButtons[0]->intValue(), 0);
    // Staying in the band applies nothing more.
    mesh().resetdn(7);
    tick();
    tick();
    EXPECT_EQ(mesh().pattern(), 7);
    // SMR at exactly 12 Hz, then the coherence table for a source row of 4 or more.
    peakSWfftCount[0][4][0].hz = 12.0f;
    tick();
    EXPECT_EQ(c->BSpeakFrequencyZZ, 4);
    EXPECT_EQ(mesh().pattern(), 5);
    c->setRerizEreriNumberX = 4;
    peakSWcoherenceCount[4][4][0].hz = 25.0f;
    tick();
    EXPECT_EQ(c->BSpeakFrequencyZZ, 6) << "Beta from the coherence table";
    EXPECT_EQ(c->bandFlag[6], 1);
    // The link off: ticks only redraw.
    c->setRunbyBrainswX(0);
    peakSWcoherenceCount[4][4][0].hz = 3.0f;
    tick();
    EXPECT_EQ(c->BSpeakFrequencyZZ, 6);
}

TEST_F(NewaveWindow, EffectCodesSlidersAndBandButtons) {
    AMnewaveAppController* c = open();
    AMnewaveGLView* v = c->_glView;
    // 9.9 acts as 9; 20 and more do nothing; 10..13 texture modes; 14..17 speeds; 19 stops.
    c->CubicTunnelEffect(9.9f);
    EXPECT_EQ(mesh().pattern(), 9);
    mesh().resetdn(3);
    c->CubicTunnelEffect(20);
    c->CubicTunnelEffect(-1);
    EXPECT_EQ(mesh().pattern(), 3);
    c->CubicTunnelEffect(11);
    EXPECT_EQ(v->textureMode, 1);
    EXPECT_EQ(v->displayUnnMode, 3);
    c->CubicTunnelEffect(15);
    EXPECT_EQ(v->RotateSpeedDown_value, 10);
    EXPECT_EQ(c->setRotateSpeedDownXX->doubleValue(), 10) << "the speed changes without the slider";
    c->setRotateSpeedDownXX->setDoubleValue(3);
    c->CubicTunnelEffect(19);
    EXPECT_EQ(v->RotateSpeedDown_value, 0);
    EXPECT_EQ(c->setRotateSpeedUpXX->doubleValue(), 0);
    EXPECT_EQ(c->setRotateSpeedDownXX->doubleValue(), 10);
    EXPECT_EQ(c->setRotateSpeedLeftXX->doubleValue(), 10);
    EXPECT_EQ(c->setRotateSpeedRightXX->doubleValue(), 0);
    // A band's slider applies its effect at once, current band or not.
    c->bandSliders[6]->setDoubleValue(6.0);
    c->bandSliders[6]->sendAction();
    EXPECT_EQ(mesh().pattern(), 6);
    EXPECT_EQ(c->bandEffect[6], 6.0f);
    // A band's button clicked off applies its effect again and leaves every button off.
    mesh().resetdn(2);
    c->bandButtons[6]->setIntValue(0);
    c->bandButtons[6]->sendAction();
    EXPECT_EQ(mesh().pattern(), 6);
    for (int band = 0; band < kNewaveBands; ++band) EXPECT_EQ(c->bandButtons[static_cast<size_t>(band)]->intValue(), 0);
}

TEST_F(NewaveWindow, TheSourcePopupKeepsOneRowForEverySourceOfEachDeviceConfiguration) {
    // The one-channel list repeats its placeholder: every row stays, so index = source row.
    const int counts[] = {6, 6, 6, 10, 6};
    for (int config = 0; config < 5; ++config) {
        DeviceConfig = config;
        AMnewaveAppController* c = open();
        EXPECT_EQ(c->RerizEreri->numberOfItems(), counts[config]) << "DeviceConfig " << config;
        if (config == 0) {
            EXPECT_EQ(c->RerizEreri->itemTitleAtIndex(5), "---");
        }
        c->Window->close();
        platform::RunLoop::main().advance(0.1);
    }
}

TEST_F(NewaveWindow, SourcePopupByDeviceAndOneImageHidesTheImageSliders) {
    DeviceConfig = 1;
    // One picture loaded, as the media browser's single picture leaves the first image set.
    const std::string picture = platform::resourceFolder() + "/Images/Xeloc.png";
    std::snprintf(outCHARM[0], sizeof outCHARM[0], "%s", picture.c_str());
    AMnewaveGLView::inTextureContext([] {
        textureInitX();
        ImageInitMX(0);
    });
    maxImageN = 1;
    AMnewaveAppController* c = open();
    ASSERT_EQ(c->RerizEreri->numberOfItems(), 6);
    EXPECT_EQ(c->RerizEreri->itemTitleAtIndex(4), "Coherence");
    c->RerizEreri->selectItemAtIndex(4);
    c->RerizEreri->sendAction();
    EXPECT_EQ(c->setRerizEreriNumberX, 4);
    EXPECT_EQ(c->SoundPFC->numberOfItems(), 9);
    EXPECT_EQ(c->SoundPFC->itemTitleAtIndex(8), "BS 8");
    // The first tick fits the image sliders: one image hides them and the run button.
    EXPECT_EQ(c->maxImageNZZ, 1);
    tick();
    EXPECT_EQ(c->maxImageNZZ, 0);
    EXPECT_TRUE(c->setColorMapXX->isHidden());
    EXPECT_TRUE(c->RunTextureXButton->isHidden());
    ASSERT_NE(c->imageSliderCaptions[1], nullptr);
    EXPECT_TRUE(c->imageSliderCaptions[1]->isHidden());
    EXPECT_EQ(c->displayHereTextureNumber->intValue(), 1);
    c->setMaxTextuerSlider(12);
    EXPECT_FALSE(c->setDynamicTextureXX->isHidden());
    EXPECT_EQ(c->setColorMapXX->maxValue(), 12);
    EXPECT_EQ(c->setColorMapXX->minValue(), 1);
    // The numbered buttons: 0..9 restart, 10 stops, every press logged.
    platform::LogCapture log;
    platform::Button* five = c->Window->contentView().find<platform::Button>("5");
    ASSERT_NE(five, nullptr);
    five->performClick();
    EXPECT_EQ(mesh().pattern(), 5);
    EXPECT_TRUE(mesh().waving());
    c->Window->contentView().find<platform::Button>("Stop")->performClick();
    EXPECT_FALSE(mesh().waving());
    EXPECT_NE(log.text().find("Button 10!"), std::string::npos);
}

TEST_F(NewaveWindow, ViewDragKeysAndSetters) {
    AMnewaveAppController* c = open();
    AMnewaveGLView& v = *c->_glView;
    // The keys restart on press and on release: M gives shape 9 twice.
    mesh().resetdn(1);
    v.getKey(46);
    EXPECT_EQ(mesh().pattern(), 9);
    mesh().resetdn(2);
    v.getKey(46);
    EXPECT_EQ(mesh().pattern(), 9);
    v.getKey(16);
    EXPECT_EQ(mesh().pattern(), 9) << "Y rebuilds the current shape";
    v.getKey(99);
    // Resetting the position on the 42-node grid does nothing; on 15 nodes it does.
    mesh().setdSized(2);
    v.sphi = 7;
    v.setResetPositionX(1);
    EXPECT_EQ(v.sphi, 7);
    mesh().setdSized(0);
    v.setResetPositionX(1);
    EXPECT_EQ(v.sphi, 90);
    EXPECT_EQ(v.sdepth, 20);
    v.setMoveModeX(2);
    v.setMoveModeX(3);
    EXPECT_EQ(v.MoveModeX, 2) << "3 keeps the mode";
    v.setTextureModeX(5);
    EXPECT_TRUE(v.needsDisplay());
    v.setTextureEnvX(1);
    EXPECT_EQ(v.EnvModeChanged, 1);
}
