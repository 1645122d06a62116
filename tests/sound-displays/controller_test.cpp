// The sound bar-graph and raw-wave window controllers headless on the virtual clock:
// readouts and scales, the stored choices of a number, the first ticks' requests and their
// cancelling, the shared alpha, the channel layouts and the open cases of the gain tables.
#include "desktop/acquisition/globals.h"
#include "desktop/analysis/globals.h"
#include "desktop/display-kit/globals.h"
#include "desktop/document/globals.h"
#include "desktop/document/window_state.h"
#include "desktop/editor/globals.h"
#include "desktop/sound-displays/AM2DBarGraphSoundController.h"
#include "desktop/sound-displays/AMRawwaveGraphSoundController.h"
#include "desktop/sound-displays/globals.h"
#include "desktop/sound-waterfall/globals.h"
#include "platform/appkit/appkit.h"
#include "platform/foundation/log.h"
#include "tests/sound-displays/fixture.h"

namespace {
using SoundWindows = SoundDisplaysTest;
}  // namespace

TEST_F(SoundWindows, BarReadoutsShowTimeScalesPeaksAndResolution) {
    platform::LogCapture log;
    auto& c = open("AM2DBarGraphSound");
    EXPECT_EQ(c.window->title(), "RerizEreri BarGraph Window : 1");
    EXPECT_NE(log.text().find("Open2DBarGraphSound=1\n"), std::string::npos);
    // The window opens below the sound monitor, 635 × 300.
    EXPECT_EQ(c.window->frame(), platform::NSMakeRect(400, 100, 635, 300));
    SampleSpeed = 256;
    ploop = 1000000;
    peakFFTASound[0].value = 8.0f;
    peakFFTASound[0].hz = 1000.0f;
    peakFFTBSound[0].value = 3.0f;
    peakFFTBSound[0].hz = 86.0f;
    setGain1NumberSound = 7;  // g 2
    advance(0.01);
    EXPECT_EQ(value(c, kReadoutPloop), "01:05:06.250");
    EXPECT_EQ(value(c, kReadoutFFTpoint), "512");
    EXPECT_EQ(value(c, kReadoutSampleSpeed), "44100");
    EXPECT_EQ(value(c, kReadoutFez), "86.13281");
    EXPECT_FLOAT_EQ(displayGainXSound[0], 2.0f);
    EXPECT_EQ(value(c, kReadoutPeakV1), "4");
    EXPECT_EQ(value(c, kReadoutPeakF1), "1000");
    EXPECT_EQ(value(c, kReadoutPeakV2), "1.5");
    // SampleSpeed 0 leaves the time readout as it was.
    SampleSpeed = 0;
    ploop = 5;
    advance(0.01);
    EXPECT_EQ(value(c, kReadoutPloop), "01:05:06.250");
}

TEST_F(SoundWindows, BarValueAndFrequencyScalesFollowGainAndWidth) {
    auto& c = open("AM2DBarGraphSound");
    struct Case {
        int index;
        const char* maxV;
    };
    // Height 10: (6 + 0) × 1/g. Index 8 g 1, index 0 g 400, an index outside the table g 1.
    for (const Case& k : {Case{8, "6"}, Case{0, "0.015"}, Case{42, "6"}, Case{-1, "6"}}) {
        setGain1NumberSound = k.index;
        advance(0.01);
        EXPECT_EQ(value(c, kReadoutMaxV), k.maxV) << k.index;
    }
    setGain1NumberSound = 8;
    // Width 0.97: DBarWX 0.95, the slider keeps 0.97, (0.95392 - 0.95) × 22050 ≈ 86.4.
    c.WSlider->setFloatValue(0.97f);
    c.WSlider->sendAction();
    EXPECT_FLOAT_EQ(c.WX, 0.95f);
    EXPECT_FLOAT_EQ(setWBarSoundFrequency, 0.95f);
    EXPECT_FLOAT_EQ(c.WSlider->floatValue(), 0.97f);
    EXPECT_NEAR(c.maxFX, 86.436, 0.01);
    // The log scale pins the height at 8.8 every tick: 100 at the top, a level of 50 ≈ 3.17.
    LOGpowerONed = 1;
    c.HSlider->setFloatValue(3);
    c.HSlider->sendAction();
    c.VSlider->setFloatValue(50);
    c.VSlider->sendAction();
    advance(0.01);
    EXPECT_FLOAT_EQ(c.HX, 8.8f);
    EXPECT_FLOAT_EQ(c.HSlider->floatValue(), 8.8f);
    EXPECT_EQ(value(c, kReadoutMaxV), "100");
    EXPECT_NEAR(std::stof(value(c, kReadoutCurrentV)), 3.17f, 0.01f);
}

TEST_F(SoundWindows, ChannelGainsOfTheSharedTables) {
    auto& bar = AM2DBarGraphSoundController::sharedAM2DBarGraphSoundController();
    setGain1NumberSound = 0;
    setGain2Number = 0;
    EXPECT_FLOAT_EQ(bar.setBar2DGain(0), 1.0f / 400);
    EXPECT_FLOAT_EQ(bar.setBar2DGain(1), 1.0f / 10);
    EXPECT_FLOAT_EQ(bar.setBar2DGain(7), 1.0f);
    setGain1NumberSound = 15;
    EXPECT_FLOAT_EQ(bar.setBar2DGain(0), 1.0f);
    bar.setBar2DGainAX();
    EXPECT_FLOAT_EQ(displayGainXSound[0], 1.0f);
    EXPECT_FLOAT_EQ(displayGainXSound[1], 10.0f);
    auto& raw = AMRawwaveGraphSoundController::sharedAMRawwaveGraphSoundController();
    DRawwaveSoundPP = 7.5;
    EXPECT_FLOAT_EQ(raw.setRawWavePP(2), 7.5f);
    EXPECT_FLOAT_EQ(raw.setRawWavePP(4), 0.0f);
    EXPECT_FLOAT_EQ(raw.setRawWavePP(-1), 0.0f);
}

TEST_F(SoundWindows, RawReadoutsShowSpanAndPeakToPeakByChannel) {
    auto& c = open("AMRawwaveSoundGraph");
    EXPECT_EQ(c.window->title(), "RerizEreri Rawwave Window : 1");
    EXPECT_EQ(c.window->frame(), platform::NSMakeRect(400, 400, 635, 300));
    fftpSound = 4096;
    ARawwaveSoundPP = 1.5;
    BRawwaveSoundPP = 2.5;
    DRawwaveSoundPP = 3.5;
    advance(0.01);
    // fftpSound 4096 at 44,100 Hz with width 0: 4096 / 44100 / 2 ≈ 0.0464.
    EXPECT_NEAR(c.maxFX, 0.0464, 1e-4);
    // The tick's value scale has the factor 2: 2 × (6 + 0) × 1.
    EXPECT_EQ(value(c, kReadoutMaxV), "12");
    EXPECT_EQ(value(c, kReadoutPPL), "1.5");
    EXPECT_EQ(value(c, kReadoutPPR), "2.5");
    // "CH 2 (R) Raw wave": CHmode 1, scaled with the EEG gain of setGain2Number; the right
    // readout shows the third value.
    setGain2Number = 0;  // g 10
    c.popup->selectItemAtIndex(3);
    c.popup->sendAction();
    advance(0.01);
    EXPECT_EQ(c.CHmode, 1);
    EXPECT_EQ(value(c, kReadoutMaxV), "1.2");
    EXPECT_EQ(value(c, kReadoutPPL), "2.5");
    EXPECT_EQ(value(c, kReadoutPPR), "3.5");
    EXPECT_EQ(selectCHXXSound[1], 3);
    // Mode 5 (CHmode 3) reads past the four values on the right: 0.
    ERawwaveSoundPP = 9;
    c.selectX(5);
    advance(0.01);
    EXPECT_EQ(value(c, kReadoutPPL), "9");
    EXPECT_EQ(value(c, kReadoutPPR), "0");
}

TEST_F(SoundWindows, AWindowTakesTheStoredChoicesOfItsNumber) {
    // Past the first ticks of the process: the requests have no counts left.
    selectCHSoundX[1] = 5;
    selectBCHSoundX[1] = 4;
    viewABarSoundX[1] = 1;
    auto& c = open("AM2DBarGraphSound");
    advance(0.05);
    EXPECT_EQ(c.popup->indexOfSelectedItem(), 5);
    EXPECT_EQ(c.popup->titleOfSelectedItem(), "Linear R BarGarph");
    EXPECT_EQ(c.viewA, 1);
    EXPECT_EQ(c.currentView(), c.bView);
    EXPECT_DOUBLE_EQ(c.window->alphaValue(), 0.6);
    EXPECT_TRUE(shown(c.layoutGroups[kGroupV2Slider]));
    EXPECT_TRUE(hidden(c.layoutGroups[kGroupVSlider]));
    EXPECT_TRUE(shown(c.layoutGroups[kGroupChannel2]));
    EXPECT_TRUE(hidden(c.layoutGroups[kGroupChannel1]));
    EXPECT_EQ(c.currentView()->num, 5);
}

TEST_F(SoundWindows, AStoredFullViewChoiceWithoutItsFlagKeepsTheNormalView) {
    selectBCHSoundX[1] = 1;
    viewABarSoundX[1] = 0;
    auto& c = open("AM2DBarGraphSound");
    EXPECT_EQ(c.viewA, 0);
    EXPECT_EQ(c.currentView(), c.aView);
}

TEST_F(SoundWindows, TheFirstTicksApplyTheProcessStartRequestsUnlessCancelled) {
    // The counts start at 3: the first window's first ticks apply mode 0, view item 0 and
    // windowColor, overwriting its number's stored entries.
    setDemoNumberBarSoundACount = setDemoNumberBarSoundBCount = setDemoNumberBraSoundCCount = 3;
    selectCHSoundX[1] = 5;
    viewABarSoundX[1] = 1;
    selectBCHSoundX[1] = 1;
    windowColor = platform::Color{0.2, 0.3, 0.4, 1};
    auto& c = open("AM2DBarGraphSound");
    EXPECT_EQ(c.viewA, 1);
    advance(0.01);
    EXPECT_EQ(setDemoNumberBarSoundACount, 2);
    advance(0.02);
    EXPECT_EQ(setDemoNumberBarSoundACount, 0);
    EXPECT_EQ(c.popup->indexOfSelectedItem(), 0);
    EXPECT_EQ(c.viewA, 0);
    EXPECT_EQ(selectCHSoundX[1], 0);
    EXPECT_EQ(viewABarSoundX[1], 0);
    EXPECT_EQ(selectBCHSoundX[1], 0);
    EXPECT_EQ(c.backgroundColorWell->color(), (platform::Color{0.2, 0.3, 0.4, 1}));
    // A second window opened after them keeps its stored choices.
    selectCHSoundX[2] = 6;
    auto& second = open("AM2DBarGraphSound");
    advance(0.03);
    EXPECT_EQ(second.popup->indexOfSelectedItem(), 6);
    // The document's cancel flag drops all three at the next tick, then falls.
    setDemoNumberBarSoundACount = setDemoNumberBarSoundBCount = setDemoNumberBraSoundCCount = 3;
    windowColorBarOX = 1;
    advance(0.01);
    EXPECT_EQ(setDemoNumberBarSoundACount, 0);
    EXPECT_EQ(setDemoNumberBarSoundBCount, 0);
    EXPECT_EQ(setDemoNumberBraSoundCCount, 0);
    EXPECT_EQ(windowColorBarOX, 0);
    EXPECT_EQ(second.popup->indexOfSelectedItem(), 6);
}

TEST_F(SoundWindows, RequestsFromTheViewLastTheirKindsCount) {
    auto& bar = AM2DBarGraphSoundController::sharedAM2DBarGraphSoundController();
    bar.setDemoNumberAto2DC(3);
    EXPECT_EQ(setDemoNumberBarSoundACount, 3);
    auto& raw = AMRawwaveGraphSoundController::sharedAMRawwaveGraphSoundController();
    raw.setDemoNumberAtoRawC(2);
    EXPECT_EQ(setDemoNumberRawSoundACount, 5);
    raw.setDemoNumberBtoRawC(1);
    EXPECT_EQ(setDemoNumberRawSoundBCount, 5);
    setDemoNumberBarSoundACount = setDemoNumberRawSoundACount = setDemoNumberRawSoundBCount = 0;
}

TEST_F(SoundWindows, TwoAnimatingWindowsShareOneAlphaAndStepItTwice) {
    auto& a = open("AM2DBarGraphSound");
    auto& b = open("AM2DBarGraphSound");
    a.selectX2(7);
    b.selectX2(7);
    WBarSoundAlphaValue = 0.5f;
    advance(0.01);
    EXPECT_NEAR(WBarSoundAlphaValue, 0.52f, 1e-5);
    // Item 10 (animation mode 4) has no title and no animation.
    a.selectX2(10);
    b.selectX2(10);
    const float before = WBarSoundAlphaValue;
    advance(0.05);
    EXPECT_FLOAT_EQ(WBarSoundAlphaValue, before);
    // An item outside the popup is logged.
    platform::LogCapture log;
    a.selectX2(11);
    a.selectX(11);
    EXPECT_NE(log.text().find("Invalid item"), std::string::npos);
}

TEST_F(SoundWindows, OpeningHoldsTheAnalysisAndLeavesItRunning) {
    open("AMRawwaveSoundGraph");
    EXPECT_EQ(stopWindFunction.load(), 0);
    // The first raw-wave window makes its background well the brain-note colour and the
    // grid white.
    EXPECT_TRUE(windowColor.has_value());
    EXPECT_FLOAT_EQ(GridColorYSound[0], 1.0f);
}
