// The sound settings window headless: its lists against the values the sound analysis
// reads, the gains with their steppers and presets, the switches, the window's size and
// place, the stored settings shown again (and out-of-list ones refused), and the shared
// instance without a window; and its picture on a virtual screen.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "desktop/analysis/globals.h"
#include "desktop/document/window_state.h"
#include "desktop/preferences/hooks.h"
#include "desktop/sound-control/SoundSetup.h"
#include "desktop/sound-waterfall/AM2DSpectrumSoundGLView.h"
#include "platform/appkit/interface.h"
#include "platform/foundation/log.h"
#include "platform/foundation/runloop.h"
#include "platform/quartz/canvas2d.h"
#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"

namespace {

class SoundSetupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::RunLoop::bindMainThread();
        platform::RunLoop::main().reset();
        gridZSound = 64;
        mSampleRateSound = 44100;
        fftpSound = 512;
        fftp512BandSound = 1;
        tlongESound = 0;
        setGain1NumberSound = 8;
        ACcutAJX = 0;
        LowFrequencyAJX = ReversChannelSoundX = 0;
        ReversPolaritySoundX = 0;
        SoundLOGX = SpectrumSoundLOGX = 0;
        setAllGainSliderX = 1.0f;
        RawGainAJ = 4.28f;
        FFTGainAJ = 4.0f;
        for (int band = 0; band < kSoundBandCount; ++band) soundBandGain(band) = 1.0f;
        SoundSetupWindowRun = 0;
        boundsSoundMonitorControlWindow = {400, 600, 636, 90};
        registerSoundSetupInterface();
        installPaneHooks();  // the analysis pane sets the sound transform size
    }
    void TearDown() override {
        while (openSoundSetupCount() > 0) soundSetupWindow(0)->SoundSetupWindow->close();
        platform::RunLoop::main().advance(0.1);
        platform::RunLoop::main().reset();
        gridZSound = 64;
        fftpSound = 512;
        fftp512BandSound = 1;
    }
    static SoundSetup* open() {
        EXPECT_TRUE(platform::InterfaceRegistry::shared().load("SoundSetup"));
        return soundSetupWindow(openSoundSetupCount() - 1);
    }
};

struct FFTCase {
    int row, allBand, points;
    bool lowFrequency;  // the mains cut list and the band gain switch are shown
    const char* title64;
    const char* title128;
};
constexpr FFTCase kFFTCases[] = {
    {0, 1, 512, false, "All Band 512 Point FFT", "-"},
    {1, 0, 128, false, "128 Point FFT (22050 Hz)", "--"},
    {2, 0, 256, false, "256 Point FFT (11025 Hz)", "256 Point FFT (22050 Hz)"},
    {3, 0, 512, false, "512 Point FFT (5512.50 Hz)", "512 Point FFT (11025 Hz)"},
    {4, 0, 1024, false, "1024 Point FFT (2756.25 Hz)", "1024 Point FFT (5512.50 Hz)"},
    {5, 0, 2048, false, "2048 Point FFT (1378.12 Hz)", "2048 Point FFT (2756.25 Hz)"},
    {6, 0, 4096, false, "4096 Point FFT (689.06 Hz)", "4096 Point FFT (1378.12 Hz)"},
    {7, 0, 8192, true, "8192 Point FFT (344.53 Hz)", "8192 Point FFT (689.06 Hz)"},
    {8, 0, 16384, true, "16384 Point FFT (172.27 Hz)", "16384 Point FFT (334.53 Hz)"},
    {9, 0, 32768, true, "32768 Point FFT (86.13 Hz)", "32768 Point FFT (172.27 Hz)"},
};

}  // namespace

TEST_F(SoundSetupTest, GainStepsSetTheStepAndShowTheirPower) {
    SoundSetup* s = open();
    const char* titles[] = {"X 4000", "X 2000", "X 1000", "X 500", "X 200", "X 100", "X 50", "X 20",
                            "X 10",   "X 5",    "X 2",    "X 1",   "X 0.5", "X 0.2", "X 0.1"};
    const char* powers[] = {"0.05", "0.1", "0.2", "0.4", "1",   "2",    "4",   "10",
                            "20",   "40",  "100", "200", "400", "1000", "2000"};
    ASSERT_EQ(s->popup->numberOfItems(), 15);
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE(i);
        platform::LogCapture log;
        s->popup->clickItemAtIndex(i);
        EXPECT_EQ(s->popup->itemTitleAtIndex(i), titles[i]);
        EXPECT_EQ(setGain1NumberSound, i);
        EXPECT_EQ(s->powerGainText(), powers[i]);
        EXPECT_EQ(log.text(), "setGain1NumberSound " + std::to_string(i) + "\n");
    }
    // No valid selection: the step stays, the power shows 0.
    s->selectGainStep(15);
    EXPECT_EQ(setGain1NumberSound, 14);
    EXPECT_EQ(s->powerGainText(), "0");
}

TEST_F(SoundSetupTest, FFTRowsSetTheSizeEntryAndLowFrequencyControls) {
    SoundSetup* s = open();
    for (const FFTCase& c : kFFTCases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(s->popup2->itemTitleAtIndex(c.row), c.title64);
        EXPECT_EQ(soundFFTTitle(128, c.row), c.title128);
        s->popup2->clickItemAtIndex(c.row);
        EXPECT_EQ(tlongESound, c.row);
        EXPECT_EQ(fftpSound, c.points);
        EXPECT_EQ(fftp512BandSound, c.allBand);
        EXPECT_EQ(s->popup2->indexOfSelectedItem(), c.row);
        EXPECT_EQ(s->popup3->isHidden(), !c.lowFrequency);
        EXPECT_EQ(s->lowFrequencyButton->isHidden(), !c.lowFrequency);
    }
    s->popup2->clickItemAtIndex(3);
    EXPECT_EQ(s->FFTresolutionText(), "86.1328");
    s->popup2->clickItemAtIndex(9);
    EXPECT_EQ(s->FFTresolutionText(), "1.3458");
    // The resolution follows the input's rate.
    mSampleRateSound = 48000;
    s->popup2->clickItemAtIndex(4);
    EXPECT_EQ(s->FFTresolutionText(), "46.8750");
}

TEST_F(SoundSetupTest, TheGridOf128OffersItsTitlesAndLeavesThePlaceholders) {
    gridZSound = 128;
    SoundSetup* s = open();
    EXPECT_EQ(s->popup2->itemTitleAtIndex(8), "16384 Point FFT (334.53 Hz)");
    EXPECT_EQ(s->popup2->itemTitleAtIndex(0), "-");
    // The stored entry 0 is a placeholder here: 256 points instead.
    EXPECT_EQ(tlongESound, 2);
    EXPECT_EQ(fftpSound, 256);
    EXPECT_EQ(fftp512BandSound, 0);
    EXPECT_EQ(s->popup2->indexOfSelectedItem(), 2);
    EXPECT_EQ(s->popup2->titleOfSelectedItem(), "256 Point FFT (22050 Hz)");
}

TEST_F(SoundSetupTest, MainsCutRowsSetTheCodeAndWidth) {
    SoundSetup* s = open();
    const int codes[] = {0, 50, 51, 52, 60, 61, 62};
    const char* widths[] = {"0", "1", "2", "3", "1", "2", "3"};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        s->popup3->clickItemAtIndex(i);
        EXPECT_EQ(ACcutAJX, codes[i]);
        EXPECT_EQ(s->ACcutDeltaText(), widths[i]);
    }
    s->selectMainsCut(-1);
    EXPECT_EQ(ACcutAJX, 62);
    EXPECT_EQ(s->ACcutDeltaText(), "0");
}

TEST_F(SoundSetupTest, OverallGainDerivesBothGainsAndItsStepperClamps) {
    SoundSetup* s = open();
    s->allGainSlider->setDoubleValue(1.2);
    s->allGainSlider->performClick();
    EXPECT_FLOAT_EQ(setAllGainSliderX, 1.2f);
    EXPECT_FLOAT_EQ(RawGainAJ, static_cast<float>(5.41 * 1.2f));
    EXPECT_FLOAT_EQ(FFTGainAJ, static_cast<float>(5.06 * 1.2f));
    EXPECT_EQ(s->AllGainText(), "1.2000");

    struct Case {
        float from;
        int step;
        float to;
    };
    const Case cases[] = {
        {0.70f, -1, 0.67f}, {1.5f, 1, 1.5f}, {1.0f, 1, 1.05f}, {1.3f, 0, 1.0f}, {0.2f, 1, 0.67f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        setAllGainSliderX = c.from;
        s->setSetAllGainpicker(c.step);
        EXPECT_FLOAT_EQ(setAllGainSliderX, c.to);
        EXPECT_FLOAT_EQ(RawGainAJ, static_cast<float>(5.41 * c.to));
    }
    // The window's stepper sends one step per click and is ready for the next.
    setAllGainSliderX = 1.0f;
    s->allGainPicker->clickDown();
    s->allGainPicker->clickDown();
    EXPECT_NEAR(setAllGainSliderX, 0.9f, 1e-6);
    EXPECT_EQ(s->allGainPicker->intValue(), 0);
}

TEST_F(SoundSetupTest, BandGainsStepWithinOneToTenAndPresetsSetAllNine) {
    SoundSetup* s = open();
    soundBandGain(8) = 10.0f;
    s->setSetRecordingpicker[8]->clickUp();
    EXPECT_FLOAT_EQ(setRecordingC30SliderX, 10.0f);
    s->setSetRecordingpicker[0]->clickDown();
    EXPECT_FLOAT_EQ(setRecordingC1SliderX, 1.0f);
    s->setSetRecordingpicker[3]->clickUp();
    EXPECT_FLOAT_EQ(setRecordingC4SliderX, 1.05f);
    EXPECT_EQ(s->RecordingText(3), "1.0500");

    s->presetButton[5]->performClick();  // E
    const float e[] = {10, 10, 10, 6, 3, 2, 1.5f, 1.2f, 1};
    for (int band = 0; band < kSoundBandCount; ++band) EXPECT_FLOAT_EQ(soundBandGain(band), e[band]) << band;
    EXPECT_EQ(s->presetState(SoundPreset::E), 1);
    EXPECT_FLOAT_EQ(s->setRecordingSlider[0]->floatValue(), 10.0f);
    // Flat with its button turned off still sets the gains; E keeps its state.
    s->setToFlat(0);
    for (int band = 0; band < kSoundBandCount; ++band) EXPECT_FLOAT_EQ(soundBandGain(band), 1.0f) << band;
    EXPECT_EQ(s->presetState(SoundPreset::E), 1);
    EXPECT_EQ(s->presetState(SoundPreset::Flat), 0);
    s->setToC(1);
    EXPECT_FLOAT_EQ(setRecordingC1SliderX, 8.0f);
    EXPECT_FLOAT_EQ(setRecordingC8SliderX, 1.2f);
}

TEST_F(SoundSetupTest, SwitchesStoreTheirValues) {
    SoundSetup* s = open();
    platform::LogCapture log;
    s->logScaleButton->performClick();
    EXPECT_EQ(SoundLOGX, 1);
    EXPECT_EQ(SpectrumSoundLOGX, 1);
    EXPECT_NE(log.text().find("SpectrumSoundLOGX =1  \n"), std::string::npos);
    s->reversPolarityButton->performClick();
    EXPECT_EQ(ReversPolaritySoundX, 1);
    s->reversChannelButton->performClick();
    EXPECT_EQ(ReversChannelSoundX, 1);
    s->lowFrequencyButton->performClick();
    EXPECT_EQ(LowFrequencyAJX, 1);
    s->reversChannelButton->performClick();
    EXPECT_EQ(ReversChannelSoundX, 0);
}

TEST_F(SoundSetupTest, OpensBelowTheMonitorShortAndGrowsToShowTheBands) {
    SoundSetup* s = open();
    EXPECT_EQ(SoundSetupWindowRun, 1);
    platform::Rect f = s->SoundSetupWindow->frame();
    EXPECT_EQ(f.origin.x, 500);
    EXPECT_EQ(f.origin.y, 345);
    EXPECT_EQ(f.size.width, 441);
    EXPECT_EQ(f.size.height, 235);
    s->showAJButton->performClick();
    f = s->SoundSetupWindow->frame();
    EXPECT_EQ(f.size.height, 670);
    EXPECT_EQ(f.origin.x, 500);
    // Grown from its lower edge, it is kept below the menu bar.
    const platform::Rect visible = platform::Application::shared().visibleScreenFrame();
    EXPECT_EQ(f.origin.y, std::min(345.0, visible.origin.y + visible.size.height - 670));
    s->showAJButton->performClick();
    EXPECT_EQ(s->SoundSetupWindow->frame().size.height, 235);
}

TEST_F(SoundSetupTest, SetAllShowsTheStoredSettings) {
    fftp512BandSound = 0;  // 512 points without the all-band mode: row 3
    setGain1NumberSound = 4;
    ACcutAJX = 61;
    SoundLOGX = 1;
    LowFrequencyAJX = 1;
    setAllGainSliderX = 0.8f;
    setRecordingC5SliderX = 3.0f;
    SoundSetup* s = open();
    EXPECT_EQ(s->popup2->indexOfSelectedItem(), 3);
    EXPECT_EQ(tlongESound, 3);
    EXPECT_EQ(fftpSound, 512);
    EXPECT_EQ(fftp512BandSound, 0);
    EXPECT_EQ(s->popup->indexOfSelectedItem(), 4);
    EXPECT_EQ(s->powerGainText(), "1");
    EXPECT_EQ(s->popup3->indexOfSelectedItem(), 5);
    EXPECT_EQ(s->ACcutDeltaText(), "2");
    EXPECT_EQ(s->logScaleButton->state(), 1);
    EXPECT_EQ(SpectrumSoundLOGX, 1);
    EXPECT_EQ(s->lowFrequencyButton->state(), 1);
    EXPECT_EQ(s->AllGainText(), "0.8000");
    EXPECT_EQ(s->RecordingText(4), "3.0000");
    EXPECT_FLOAT_EQ(FFTGainAJ, static_cast<float>(5.06 * 0.8f));
}

TEST_F(SoundSetupTest, StoredValuesOutsideTheirListsFallBack) {
    struct Case {
        const char* name;
        int gain, allBand, points, cut;
        int wantGain, wantRow, wantCut;
    };
    const Case cases[] = {
        {"gain step", 15, 1, 512, 50, 8, 0, 50},          {"negative gain step", -1, 0, 1024, 0, 8, 4, 0},
        {"size no power of two", 3, 0, 1000, 0, 3, 3, 0}, {"size above 32768", 3, 0, 65536, 60, 3, 3, 60},
        {"mains code", 3, 0, 2048, 55, 3, 5, 0},          {"all three", 99, 1, 0, 7, 8, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setGain1NumberSound = c.gain;
        fftp512BandSound = c.allBand;
        fftpSound = c.points;
        ACcutAJX = c.cut;
        platform::LogCapture log;
        SoundSetup::sharedSoundSetup().setAll();
        EXPECT_EQ(setGain1NumberSound, c.wantGain);
        EXPECT_EQ(tlongESound, c.wantRow);
        EXPECT_EQ(ACcutAJX, c.wantCut);
        const std::string text = log.text();
        size_t lines = 0;
        for (size_t at = text.find("setAll: stored sound settings outside their lists");
             at != std::string::npos;
             at = text.find("setAll: stored sound settings outside their lists", at + 1))
            ++lines;
        EXPECT_EQ(lines, 1u) << text;
    }
    EXPECT_EQ(fftpSound, 512);
    EXPECT_EQ(fftp512BandSound, 0);
    // Values inside the lists are taken as they are, without the line.
    setGain1NumberSound = 2;
    fftpSound = 8192;
    ACcutAJX = 52;
    platform::LogCapture log;
    SoundSetup::sharedSoundSetup().setAll();
    EXPECT_EQ(log.text().find("outside their lists"), std::string::npos);
    EXPECT_EQ(tlongESound, 7);
    EXPECT_EQ(setGain1NumberSound, 2);
    EXPECT_EQ(ACcutAJX, 52);
}

TEST_F(SoundSetupTest, TheSharedInstanceAppliesWithoutAWindow) {
    setAllGainSliderX = 1.2f;
    fftpSound = 16384;
    fftp512BandSound = 0;
    SoundLOGX = 1;
    SoundSetup& shared = SoundSetup::sharedSoundSetup();
    shared.setAll();
    EXPECT_FLOAT_EQ(RawGainAJ, static_cast<float>(5.41 * 1.2f));
    EXPECT_FLOAT_EQ(FFTGainAJ, static_cast<float>(5.06 * 1.2f));
    EXPECT_EQ(tlongESound, 8);
    EXPECT_EQ(fftpXSound, 14);
    EXPECT_EQ(SpectrumSoundLOGX, 1);
    EXPECT_EQ(SoundSetupWindowRun, 0);
    EXPECT_EQ(shared.powerGainText(), "");
    shared.setWindowSize(1);
    shared.setToE(1);
    EXPECT_FLOAT_EQ(setRecordingC4SliderX, 6.0f);
    shared.setToFlat(1);
}

class SoundSetupScreen : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(SoundSetupScreen, ShowsTheShortAndTallWindow) {
    if (!xvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
    const ScreenSize shot = GetParam();
    const std::filesystem::path dir = testOutputFolder("sound-control");
    const std::filesystem::path shortPng = dir / ("sound-setup-" + shot.name() + ".png");
    const std::filesystem::path tallPng = dir / ("sound-setup-tall-" + shot.name() + ".png");
    std::filesystem::remove(shortPng);
    std::filesystem::remove(tallPng);
    const std::string commands =
        "frames 10\nclose \"Control Panel\"\nclose \"Device\"\nclose \"Rawwave Window\"\n"
        "load PlayThroughAM\nframes 5\nload SoundSetup\nframes 10\nwindows\n"
        "screenshot \"" +
        shortPng.string() +
        "\"\nclick \"Sound Settings\" \"Show Band Gains\"\nframes 10\n"
        "screenshot \"" +
        tallPng.string() + "\"\nquit\n";
    int status = -1;
    const std::string output =
        runXeloOnScreen(dir.string(), "sound-setup", shot.width, shot.height, commands, "--simulate", status);
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(output.find("GUI: window Sound Settings\n"), std::string::npos);
    for (const auto& png : {shortPng, tallPng}) {
        auto image = platform::readPNG(png.string());
        ASSERT_TRUE(image) << "no screenshot at " << png;
        EXPECT_EQ(image->width, shot.width);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, SoundSetupScreen, ::testing::ValuesIn(kScreenSizes),
                         [](const auto& info) { return info.param.name(); });
