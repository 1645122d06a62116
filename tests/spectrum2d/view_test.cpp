// The waterfall's OpenGL surface: set-up and defaults, camera presets and their glide,
// the history step per stereo frame, key markers, mouse and phone camera, the history
// speed, the background colour channel and the mode exchange between two surfaces.
#include <GL/gl.h>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/network/globals.h"
#include "desktop/spectrum2d/scene_rules.h"
#include "platform/gl/offscreen.h"
#include "tests/spectrum2d/window_fixture.h"

class ViewTest : public WaterfallWindowTest {
  protected:
    void SetUp() override {
        WaterfallWindowTest::SetUp();
        if (!platform::gl::offscreenAvailable()) GTEST_SKIP() << "no offscreen OpenGL here";
        view = std::make_unique<AM2DSpectrumGLView>(platform::NSMakeRect(0, 0, 320, 200));
        AM2DSpectrum::sharedAM2DSpectrum().setInput(&input);
        setRecX = 0;  // playback: the history steps on every first pass
    }
    void TearDown() override {
        view.reset();
        AM2DSpectrum::sharedAM2DSpectrum().setInput(nullptr);
        platform::gl::OffscreenContext::clearCurrent();
        XYZiPhoneX = ABCiPhoneX = 0;
        WaterfallWindowTest::TearDown();
    }
    void redraw() {
        platform::ImageRGBA img;
        ASSERT_TRUE(view->renderContent(img));
    }
    FakeInput input;
    std::unique_ptr<AM2DSpectrumGLView> view;
};

TEST_F(ViewTest, FirstRedrawSetsUpAndGlidesToTheFrontPresetInTenRedraws) {
    redraw();
    EXPECT_TRUE(view->initialised);
    EXPECT_EQ(view->oneBrainwave, 1);
    EXPECT_EQ(view->displayUnnMode, 3);
    EXPECT_EQ(view->PColor_value, 1.0f);
    EXPECT_EQ(gridZ, 64);
    // One glide step done: ten passes reach the preset exactly.
    for (int i = 1; i < 10; ++i) {
        EXPECT_EQ(view->setResetPositionXActive, 1) << i;
        redraw();
    }
    EXPECT_EQ(view->setResetPositionXActive, 0);
    EXPECT_EQ(view->sphi, 90.0f);
    EXPECT_EQ(view->stheta, 44.5f);
    EXPECT_EQ(view->Xposition, -2.0f);
    EXPECT_EQ(view->Yposition, -3.0f);
    EXPECT_EQ(view->sdepth, 123.75f);

    // A single source takes the single-layout table; stereo glides in five redraws.
    view->setDemoNumber(3);
    view->setPositionZ(2);
    stereoView = 1;
    for (int i = 0; i < 5; ++i) redraw();
    EXPECT_EQ(view->setResetPositionXActive, 0);
    EXPECT_EQ(view->sphi, 60.25f);
    EXPECT_EQ(view->Xposition, 2.0f);
    EXPECT_EQ(view->sdepth, 78.75f);
}

TEST_F(ViewTest, OneHistoryStepPerFrameInMonoAndStereo) {
    redraw();
    view->setDemoNumber(2);  // CH1: 64 reads a step
    input.magnitudeReads = 0;
    redraw();
    EXPECT_EQ(input.magnitudeReads, 64);
    stereoView = 1;
    input.magnitudeReads = 0;
    redraw();
    EXPECT_EQ(input.magnitudeReads, 64);
    EXPECT_EQ(FirstOne2D, 0);
    // The camera preset's extra draw steps once more after a mono frame, never after stereo.
    input.magnitudeReads = 0;
    view->setResetPositionX(0);
    EXPECT_EQ(input.magnitudeReads, 0);
    stereoView = 0;
    redraw();
    input.magnitudeReads = 0;
    view->setResetPositionX(1);
    EXPECT_EQ(input.magnitudeReads, 64);
    // A view without a context of its own draws nothing for the preset.
    AM2DSpectrumGLView bare;
    input.magnitudeReads = 0;
    bare.setResetPositionX(1);
    EXPECT_EQ(input.magnitudeReads, 0);
    EXPECT_EQ(bare.setResetPositionXActive, 1);
}

TEST_F(ViewTest, KeysWriteMarkersAndMoveTheCamera) {
    AMSerialPort& port = AMSerialPort::sharedAMSerialPort();
    port.initMalloc(1000);
    port.recCleare();
    ploop = 123;
    view->keyDown(
        platform::Event::key(platform::EventType::KeyDown, platform::kVK_ANSI_A, platform::NSShiftKeyMask));
    EXPECT_EQ(port.getIntFromBuffer(0, 123), 1000);
    EXPECT_EQ(convertIntToASCII(port.getIntFromBuffer(0, 123)), 'A');
    view->keyDown(
        platform::Event::key(platform::EventType::KeyDown, platform::kVK_ANSI_A, platform::NSCommandKeyMask));
    EXPECT_EQ(port.getIntFromBuffer(0, 123), 2000);
    EXPECT_EQ(cInt, 0);
    view->sdepth = 100;
    view->Yposition = 0;
    view->keyDown(
        platform::Event::key(platform::EventType::KeyDown, platform::kVK_UpArrow, platform::NSShiftKeyMask));
    EXPECT_EQ(view->sdepth, 99);
    view->keyDown(platform::Event::key(platform::EventType::KeyDown, platform::kVK_UpArrow));
    EXPECT_EQ(view->Yposition, 1);
    EXPECT_EQ(port.getIntFromBuffer(0, 123), platform::kVK_UpArrow);
    ploop = 0;
}

TEST_F(ViewTest, PhoneValuesOverrideTheMouse) {
    for (int i = 0; i < 10; ++i) redraw();
    view->mouseDown(platform::Event::mouse(platform::EventType::LeftMouseDown, {100, 100}));
    redraw();  // the press itself: where the drag starts
    EXPECT_EQ(view->sphi, 90.0f);
    view->mouseDragged(platform::Event::mouse(platform::EventType::LeftMouseDragged, {140, 100}));
    redraw();
    EXPECT_EQ(view->sphi, 100.0f);  // 40 points right: 10 degrees
    XYZiPhoneX = 1;
    XSlider_valueX = 132;
    YSlider_valueX = 122;
    ABCiPhoneX = 3;
    EyedeltaLSlider_valueX = 128;
    EyedeltaHSlider_valueX = 132;
    ThetaLSlider_valueX = 128;
    redraw();
    EXPECT_EQ(view->sphi, 100.0f);
    EXPECT_EQ(view->stheta, 44.5f);
    EXPECT_EQ(view->Yposition, -3.0f);
    EXPECT_EQ(view->Xposition, 0.0f);
    EXPECT_EQ(view->sdepth, 123.75f);
    view->mouseUp(platform::Event::mouse(platform::EventType::LeftMouseUp, {140, 100}));
    EXPECT_EQ(view->mouse_down_count, 0u);
}

TEST_F(ViewTest, HistorySpeedAndDisplayDefaults) {
    SampleSpeed = 256;
    struct Case {
        int index, tploop;
    };
    for (Case k :
         {Case{0, 8}, Case{2, 8}, Case{3, 32}, Case{4, 64}, Case{5, 128}, Case{6, 256}, Case{15, 256}}) {
        view->setDemoNumber2(k.index);
        EXPECT_EQ(tploop, k.tploop) << k.index;
        EXPECT_EQ(tlongE, k.index);
    }
    view->setDemoNumber2(16);  // out of range: unchanged
    EXPECT_EQ(tlongE, 15);

    AM2DSpectrumGLView& shared = AM2DSpectrumGLView::sharedAM2DSpectrumGLView();
    shared.initDisplay();
    for (auto& row : displayMode2DX)
        for (int c = 0; c < 12; ++c)
            ASSERT_EQ(row[c], (c <= 1 || c == 4 || c == 5 || c == 9 || c == 11) ? 1 : 0);
    EXPECT_FLOAT_EQ(shared.getBackgroundColor(0), 0.543744f);
    EXPECT_FLOAT_EQ(shared.getBackgroundColor(1), 0.652981f);
    EXPECT_FLOAT_EQ(shared.getBackgroundColor(2), 0.897959f);
    EXPECT_FLOAT_EQ(shared.getBackgroundColor(3), 1.0f);
    ASSERT_TRUE(shared.backgroundColor());
    EXPECT_NEAR(shared.backgroundColor()->blue, 0.897959, 1e-6);
}

TEST_F(ViewTest, BackgroundColourTakesBlocksOfFourRedLast) {
    AM2DSpectrumGLView& shared = AM2DSpectrumGLView::sharedAM2DSpectrumGLView();
    WinColor = 0;
    for (auto [i, v] : {std::pair{3, 1.0f}, {2, 0.0f}, {1, 0.0f}, {0, 1.0f}})
        shared.setBackgroundColorA(i, v);
    ASSERT_TRUE(shared.backgroundColor());
    EXPECT_EQ(*shared.backgroundColor(), (platform::Color{1, 0, 0, 1}));
    ASSERT_TRUE(bkColorC);
    EXPECT_EQ(needUpdateColorC, 1);
    // The next block rebuilds again; the same four in the order 0..3 store but rebuild nothing.
    for (auto [i, v] : {std::pair{3, 1.0f}, {2, 1.0f}, {1, 0.0f}, {0, 0.0f}})
        shared.setBackgroundColorA(i, v);
    EXPECT_EQ(*shared.backgroundColor(), (platform::Color{0, 0, 1, 1}));
    for (auto [i, v] : {std::pair{0, 0.5f}, {1, 0.5f}, {2, 0.5f}, {3, 0.5f}})
        shared.setBackgroundColorA(i, v);
    EXPECT_EQ(*shared.backgroundColor(), (platform::Color{0, 0, 1, 1}));
    EXPECT_EQ(shared.getBackgroundColor(3), 0.5f);
}

TEST_F(ViewTest, DrawAndTextureModesAcrossTwoSurfacesEnd) {
    AM2DSpectrumGLView other;
    view->_glView = &other;
    other._glView = view.get();
    view->setDrawModeX(3);
    EXPECT_EQ(other.textureMode, 0);
    EXPECT_EQ(other.displayUnnMode, 3);
    view->setTextureModeX(1);
    EXPECT_EQ(view->textureMode, 1);
    EXPECT_EQ(other.displayUnnMode, 3);
    view->setTextureModeX(5);  // other values change nothing
    EXPECT_EQ(view->textureMode, 1);
    view->setDrawModeX(0);
    EXPECT_EQ(view->displayUnnMode, 0);
    // A selection outside the table pushes no element row.
    setdisplayStateFirstTime = 1;
    view->setDemoNumber(12);
    view->setdisplayState(-1);
    EXPECT_EQ(view->num, 12);
}
