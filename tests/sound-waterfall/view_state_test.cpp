// The sound waterfall's shared view state: the launch reset, the per-window colours and
// their fourth-write rule, the setters, the camera presets' targets and the step entry.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "desktop/document/window_state.h"
#include "desktop/sound-waterfall/AM2DSpectrumSoundGLView.h"
#include "desktop/sound-waterfall/globals.h"
#include "platform/foundation/notification.h"
#include "tests/sound-waterfall/fixture.h"

namespace {

class SoundViewStateTest : public SoundWaterfallTest {
  protected:
    void SetUp() override {
        SoundWaterfallTest::SetUp();
        WinColorSound = 0;
    }
    void TearDown() override {
        WinColorSound = 0;
        for (auto& row : displayMode2DXSound)
            for (int& f : row) f = 0;
        setPeakSizeXSound = 1;
        ShowPeakLineSound = 0;
        setGain1NumberSound = 8;
        Draw2DBothsideSound = 1;
        displayUnnModeX = 3;
        textureModeX = 0;
        SoundWaterfallTest::TearDown();
    }
    // A view of its own: what it keeps is the class-wide instance's state, which the other
    // tests of the program find as the launch left it.
    AM2DSpectrumSoundGLView& view() { return view_; }
    AM2DSpectrumSoundGLView view_;
};

TEST_F(SoundViewStateTest, LaunchResetFillsEveryWindow) {
    const int open = std::exchange(Open3DWaterFall, 3);
    view().initDisplay();
    EXPECT_EQ(Open3DWaterFall, 0);
    Open3DWaterFall = open;
    EXPECT_EQ(view().Chigh, 1);
    const int elements[12] = {1, 1, 0, 0, 1, 1, 0, 0, 0, 1, 0, 0};
    for (int w = 0; w < 12; ++w) {
        for (int e = 0; e < 12; ++e) EXPECT_EQ(displayMode2DXSound[e][w], elements[e]) << e << " " << w;
        EXPECT_EQ(boundsWaterFallSound[w], (WindowFrame{400, 400, 655, 552}));
    }
    EXPECT_FLOAT_EQ(view().getBackgroundColor(2, 5), 0.897959f);
    EXPECT_FLOAT_EQ(view().getBackgroundColor(0, 11), 0.543744f);
    EXPECT_FLOAT_EQ(view().getBackgroundColor(3, 0), 1.0f);
    EXPECT_EQ(view().getBackgroundColor(4, 0), 0.0f);
    EXPECT_EQ(view().getBackgroundColor(0, 12), 0.0f);
    ASSERT_TRUE(view().backgroundColor().has_value());
    EXPECT_FLOAT_EQ(static_cast<float>(view().backgroundColor()->blue), 0.897959f);
    EXPECT_EQ(WinColorSound, 0);  // blocks of four writes, red last
}

TEST_F(SoundViewStateTest, TheFourthWriteOnRedMakesTheBackground) {
    view().setBackgroundColor(platform::Color{0, 0, 0, 1}, 0);
    // Three writes: the colour object stays as it was.
    view().setBackgroundColorA(3, 1.0f, 7);
    view().setBackgroundColorA(2, 0.5f, 7);
    view().setBackgroundColorA(1, 0.25f, 7);
    EXPECT_EQ(view().backgroundColor()->blue, 0.0);
    view().setBackgroundColorA(0, 0.125f, 7);  // the fourth, on red
    EXPECT_FLOAT_EQ(static_cast<float>(view().backgroundColor()->red), 0.125f);
    EXPECT_FLOAT_EQ(static_cast<float>(view().backgroundColor()->blue), 0.5f);
    // A fourth write on another component restarts the count without a new colour.
    view().setBackgroundColorA(0, 0.9f, 7);
    view().setBackgroundColorA(0, 0.9f, 7);
    view().setBackgroundColorA(0, 0.9f, 7);
    view().setBackgroundColorA(2, 0.75f, 7);
    EXPECT_FLOAT_EQ(static_cast<float>(view().backgroundColor()->red), 0.125f);
    EXPECT_EQ(WinColorSound, 0);
    // A new colour object goes into colour mode 0 and into the window's entries.
    view().setColor();
    view().setBackgroundColor(platform::Color{0.2, 0.4, 0.6, 1}, 3);
    EXPECT_EQ(view().colormodeX, 0);
    EXPECT_FLOAT_EQ(view().getBackgroundColor(1, 3), 0.4f);
}

TEST_F(SoundViewStateTest, Setters) {
    view().setPeakSizeX(2);
    EXPECT_EQ(setPeakSizeXSound, 2);
    EXPECT_EQ(ShowPeakLineSound, 0);
    view().setPeakSizeX(3);  // the peak line; the size stays
    EXPECT_EQ(setPeakSizeXSound, 2);
    EXPECT_EQ(ShowPeakLineSound, 1);
    view().setPeakSizeX(9);
    EXPECT_EQ(ShowPeakLineSound, 1);
    const int steps[7] = {0, 1, 5, 6, 7, 8, 9};
    for (int i = 0; i <= 6; ++i) {
        view().setPowerGainX(i);
        EXPECT_EQ(setGain1NumberSound, steps[i]) << i;
    }
    view().setPowerGainX(7);
    EXPECT_EQ(setGain1NumberSound, 9);
    view().setDrawModeX(1);
    view().setTextureModeX(2);  // changes nothing
    EXPECT_EQ(displayUnnModeX, 1);
    view().setTextureModeX(1);
    EXPECT_EQ(textureModeX, 1);
    EXPECT_EQ(displayUnnModeX, 3);
    view().setDrawLargeGridX(0);
    EXPECT_EQ(Draw2DBothsideSound, 0);
    view().Chigh = 0;
    view().didplayMode(3, 2, 0);
    EXPECT_EQ(view().Chigh, 1);
    view().setDemoNumber2(4);
    EXPECT_EQ(tlongESound, 4);
    view().setDemoNumber2(11);
    EXPECT_EQ(tlongESound, 4);
    EXPECT_EQ(view().demoNumber(), 11);
    tlongESound = 0;

    int posted = 0;
    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, "setFFTPointPopupNotification", [&](const platform::Notification&) { ++posted; });
    step(3);
    view().setDrawSurfaceLineX(1);
    EXPECT_EQ(gridZSound.load(), 128);
    EXPECT_EQ(posted, 1);
    view().setDrawSurfaceLineX(0);
    EXPECT_EQ(gridZSound.load(), 64);
    center.removeObserver(this);
}

TEST_F(SoundViewStateTest, PresetTargetsAndTheStepEntry) {
    view().oneBrainwave = 5;
    view().setPositionZ(2);
    EXPECT_EQ(positionZZSound, 2);
    EXPECT_EQ(view().setResetPositionXActive, 1);
    EXPECT_FLOAT_EQ(view().sphiA, 60.25f);
    EXPECT_FLOAT_EQ(view().sthetaA, 52.25f);
    EXPECT_FLOAT_EQ(view().XpositionA, 2);
    EXPECT_FLOAT_EQ(view().YpositionA, 6);
    EXPECT_FLOAT_EQ(view().sdepthA, 78.75f);
    view().setResetPositionXActive = 0;
    view().setPositionZ(7);  // keeps the targets, still glides
    EXPECT_FLOAT_EQ(view().sdepthA, 78.75f);
    EXPECT_EQ(view().setResetPositionXActive, 1);
    // The pair's reset preset 1 stands nearer; reset preset 0 has x 0.
    view().setDemoNumber(0);
    EXPECT_EQ(view().oneBrainwave, 1);
    view().setResetPositionX(1);
    EXPECT_FLOAT_EQ(view().sdepthA, 115.75f);
    view().setResetPositionX(0);
    EXPECT_EQ(view().XpositionA, 0.0f);
    view().setPositionZ(1);
    EXPECT_FLOAT_EQ(view().sdepthA, 123.75f);
    // An index outside 0..11 keeps the shape code and aims at the preset again.
    view().setResetPositionXActive = 0;
    view().setDemoNumber(12);
    EXPECT_EQ(view().oneBrainwave, 1);
    EXPECT_EQ(view().setResetPositionXActive, 1);

    complexDataA2BSound[0][0] = 7.0;
    complexDataC2BSound[0][0] = 7.0;
    view().waven3DBSSoundQC(2);  // no such source: no step
    EXPECT_EQ(complexDataA2BSound[0][0], 7.0);
    EXPECT_EQ(complexDataC2BSound[0][0], 7.0);
}

}  // namespace
