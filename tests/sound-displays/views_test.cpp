// The sound bar-graph and raw-wave views drawn into 400 x 200 canvases from synthetic spectra
// and blocks, checked at the pixels the geometry gives; the PNGs are saved for a look.
#include <algorithm>
#include <cmath>
#include <vector>

#include "desktop/analysis/AMFFT.h"
#include "desktop/analysis/globals.h"
#include "desktop/display-kit/globals.h"
#include "desktop/document/window_state.h"
#include "desktop/editor/globals.h"
#include "desktop/graphs/globals.h"
#include "desktop/graphs/hooks.h"
#include "desktop/sound-displays/AM2DBarGraphSoundView.h"
#include "desktop/sound-displays/AMRawwaveGraphSoundView.h"
#include "desktop/sound-displays/globals.h"
#include "desktop/sound-waterfall/globals.h"
#include "platform/foundation/log.h"
#include "platform/quartz/canvas2d.h"
#include "tests/sound-displays/fixture.h"
#include "tests/support/test_output.h"

using displaykit::RampKit;
using platform::Canvas2D;
using platform::Color;

namespace {

constexpr int kW = 400, kH = 200;
const Color kBackground{0.0, 0.0, 0.4, 1.0};
const Color kCursor{1.0, 0.0, 0.0, 1.0};
constexpr platform::Rect kRect{{0, 0}, {kW, kH}};

std::unique_ptr<Canvas2D> canvasWithGrid(void (*grid)(Canvas2D&, float, float, float, float, int, int)) {
    auto c = std::make_unique<Canvas2D>(kW, kH);
    c->setShouldAntialias(false);
    c->setFillColor(kBackground);
    c->fillRect(kRect);
    grid(*c, 0, 0, kW, kH, 20, 1);
    return c;
}

void expectBackgroundAndGridOnly(GraphView& v, int mode, const std::string& png) {
    v.setBackgroundColor(kBackground);
    v.setDemoNumber(mode);
    Canvas2D c(kW, kH);
    c.setShouldAntialias(false);
    platform::LogCapture log;
    v.drawRect(c, v.bounds());
    EXPECT_NE(log.text().find("Invalid item\n"), std::string::npos);
    const auto img = c.image();
    c.writePNG(testOutputPath("sound-displays", png));
    for (int x = 0; x < kW; ++x)
        for (int y = 0; y < kH; ++y) {
            auto p = img.atBottomLeft(x, y);
            ASSERT_TRUE((p == rgba(kBackground)) || (p == Rgba{255, 255, 255, 255})) << x << "," << y;
        }
}

class SoundBarViews : public SoundDisplaysTest {
  protected:
    void SetUp() override {
        SoundDisplaysTest::SetUp();
        std::fill(GridColorSoundX, GridColorSoundX + 4, 1.0f);
        // fftpSound 256: 128 bins. L 2, R 3, CH1..CH4 (modes 8 and 9) 2..5; the logarithmic
        // modes show 5 × (log10 v + 3): L 0.01 gives 5 and R 0.1 gives 10.
        fftpSound = 256;
        AMFFT& fft = AMFFT::sharedAMFFT();
        const int stores[] = {kStoreA, kStoreB, kStoreD, kStoreE};
        for (int i = 0; i < 128; ++i) {
            for (int c = 0; c < 4; ++c) fft.putcomplexDoubleToBuffer(stores[c], i, 2.0 + c);
        }
    }
    void linearSound() {
        for (int i = 0; i < 128; ++i) {
            AMFFT::sharedAMFFT().putSoundStoreForTesting(kStoreASound, i, 2.0);
            AMFFT::sharedAMFFT().putSoundStoreForTesting(kStoreBSound, i, 3.0);
        }
    }
    void logSound() {
        for (int i = 0; i < 128; ++i) {
            AMFFT::sharedAMFFT().putSoundStoreForTesting(kStoreASound, i, 0.01);
            AMFFT::sharedAMFFT().putSoundStoreForTesting(kStoreBSound, i, 0.1);
        }
    }
};

struct BarChannelCase {
    double amount;  // the value the bar stands for (before barSoundGain / D)
    double base;
    double scale;  // s, negative downward
    double level;  // the level line's y
};
struct BarCase {
    int mode;
    bool log;
    std::vector<BarChannelCase> channels;
};

}  // namespace

TEST_F(SoundBarViews, EveryModeDrawsItsTracesMarksAndLines) {
    ShowPeakHoldX = 1;
    PeakHoldModeX = 0;  // the mark caps the bar
    PeakHoldSizeX = 1;
    PeakHoldSize2DBarX = 4;
    const double q2 = (kH - 2) / 2.0 * 60 / 100, q4 = (kH - 2) / 4.0 * 60 / 100, q1 = (kH - 2) * 60 / 100.0;
    const BarCase cases[] = {
        {0, false, {{2, 100, 0.5, 100 + q2}, {3, 2, 0.5, 2 + q2}}},
        {1, false, {{2, 100, 0.5, 100 + q2}, {3, 98, -0.5, 98 - q2}}},
        {2, true, {{5, 100, 0.5, 100 + q2}, {10, 2, 0.5, 2 + q2}}},
        {3, true, {{5, 100, 0.5, 100 + q2}, {10, 98, -0.5, 98 - q2}}},
        {4, false, {{2, 2, 2, 2 + q1}}},
        {5, false, {{3, 2, 2, 2 + q1}}},
        {6, true, {{5, 2, 2, 2 + q1}}},
        {7, true, {{10, 2, 2, 2 + q1}}},
        {8, false, {{2, 150, 0.25, 151 + q4}, {3, 100, 0.25, 101 + q4}, {4, 50, 0.25, 51 + q4}, {5, 2, 0.25, 1 + q4}}},
        {9,
         false,
         {{2, 150, 0.25, 150 + q4}, {3, 148, -0.25, 148 - q4}, {4, 50, 0.25, 50 + q4}, {5, 48, -0.25, 48 - q4}}},
    };
    for (const BarCase& bc : cases) {
        SCOPED_TRACE("mode " + std::to_string(bc.mode));
        if (bc.log)
            logSound();
        else
            linearSound();
        for (auto& row : peakHold) std::fill(std::begin(row), std::end(row), 0.0);
        auto c = canvasWithGrid(draw2DBarSoundGrid);
        ASSERT_TRUE(draw2DBarSoundMode(bc.mode, *c, kRect, 1, 0.7f, 1.0f, 60, 25, kCursor, 1));
        const auto img = c->image();
        c->writePNG(testOutputPath("sound-displays", "soundbar-mode" + std::to_string(bc.mode) + ".png"));
        const bool halved = bc.mode >= 4 && bc.mode <= 7;
        for (const BarChannelCase& ch : bc.channels) {
            const double b = (halved ? 5.0 : 10.0) * ch.amount;  // barSoundGain × v / (0.7 + 0.3)
            const double end = ch.base + ch.scale * b;
            // Bin 64 of 128 at x = 201: the bar in ramp entry 128 up to its end, its mark 56
            // entries on over the last four units.
            const double markStart = ch.base + ch.scale * (b - 4);
            const double mid = (ch.base + markStart) / 2;
            EXPECT_TRUE(colourNear(img, 201.5, mid, rampEntry(RampKit::Bar2DSound, 128)))
                << "bar at " << mid << "\n"
                << describe(img, 201.5, mid);
            const double inMark = ch.base + ch.scale * (b - 2);
            EXPECT_TRUE(colourNear(img, 201.5, inMark, rampEntry(RampKit::Bar2DSound, 184)))
                << "mark at " << inMark << "\n"
                << describe(img, 201.5, inMark);
            const double x120 = 2 + 398.0 * 120 / 128 + 0.5;
            EXPECT_TRUE(colourNear(img, x120, inMark, rampEntry(RampKit::Bar2DSound, 40))) << describe(img, x120, inMark);
            // Past the bar's end only the background (or the grid) shows.
            const double beyond = end + ch.scale / std::abs(ch.scale) * 3;
            EXPECT_FALSE(colourNear(img, 201.5, beyond, rampEntry(RampKit::Bar2DSound, 184), 0))
                << "past the end at " << beyond;
            EXPECT_TRUE(colourNear(img, 330, ch.level, rgba(kCursor))) << "level at " << ch.level;
        }
        EXPECT_TRUE(colourNear(img, 2 + 398 * 0.25, 190, rgba(kCursor)));
    }
    EXPECT_FALSE(draw2DBarSoundMode(10, *canvasWithGrid(draw2DBarSoundGrid), kRect, 1, 0.7f, 1, 0, 0, kCursor, 1));
}

TEST_F(SoundBarViews, TheBarCountFollowsTheSoundFFTSizeAndTheWidth) {
    // fftpSound 512 and DBarW 0.98: N = 250.88, bars 0..249, the last in ramp colour 254.
    fftpSound = 512;
    AMFFT& fft = AMFFT::sharedAMFFT();
    for (int i = 0; i < 512; ++i) fft.putSoundStoreForTesting(kStoreASound, i, 2.0);
    fft.putSoundStoreForTesting(kStoreASound, 250, 9.0);  // bar 250 is not drawn
    auto c = canvasWithGrid(draw2DBarSoundGrid);
    draw2DBarSoundMode(4, *c, kRect, 0, 0.7f, 0.98f, 0, 0, std::nullopt, 0);
    const auto img = c->image();
    const double n = 250.88;
    const double x249 = 2 + 398 * 249 / n;
    EXPECT_TRUE(colourNear(img, x249, 10, rampEntry(RampKit::Bar2DSound, static_cast<int>(256 / n * 249)), 1))
        << describe(img, x249, 10);
    EXPECT_EQ(static_cast<int>(static_cast<float>(256 / n) * 249), 254);
    // Nothing stands higher than the 2-unit bars (5 × 2 × 2 = 20 above the base).
    for (int x = 0; x < kW; ++x) {
        auto p = img.atBottomLeft(x, 40);
        EXPECT_TRUE((p == rgba(kBackground)) || (p == Rgba{255, 255, 255, 255})) << x;
    }
    // setDBarW 0.95 leaves 0.0039 of the half spectrum: below one bar at 512, one bar at 1024.
    AM2DBarGraphSoundView v(kRect);
    v.setDBarW(0.95f);
    EXPECT_NEAR(v.DBarW, 0.0039, 1e-6);
    auto none = canvasWithGrid(draw2DBarSoundGrid);
    draw2DBarSoundMode(4, *none, kRect, 0, 0.7f, v.DBarW, 0, 0, std::nullopt, 0);
    EXPECT_FALSE(colourNear(none->image(), 2.5, 10, rampEntry(RampKit::Bar2DSound, 0), 0, 0));
    fftpSound = 1024;
    auto one = canvasWithGrid(draw2DBarSoundGrid);
    draw2DBarSoundMode(4, *one, kRect, 0, 0.7f, v.DBarW, 0, 0, std::nullopt, 0);
    EXPECT_TRUE(colourNear(one->image(), 2, 10, rampEntry(RampKit::Bar2DSound, 0), 1)) << describe(one->image(), 2, 10);
}

TEST_F(SoundBarViews, LogarithmicModesDrawNothingBelowTheFoot) {
    // A sample of 0 or 0.001 gives height 0; 1 gives 15 × g / D.
    AMFFT& fft = AMFFT::sharedAMFFT();
    for (int i = 0; i < 128; ++i) fft.putSoundStoreForTesting(kStoreASound, i, i < 64 ? 0.0 : (i < 96 ? 0.001 : 1.0));
    auto c = canvasWithGrid(draw2DBarSoundGrid);
    draw2DBarSoundMode(6, *c, kRect, 1, 0.7f, 1.0f, 0, 0, std::nullopt, 0);
    const auto img = c->image();
    EXPECT_FALSE(colourNear(img, 2 + 398.0 * 30 / 128 + 0.5, 5, rampEntry(RampKit::Bar2DSound, 60), 0, 0));
    EXPECT_FALSE(colourNear(img, 2 + 398.0 * 80 / 128 + 0.5, 5, rampEntry(RampKit::Bar2DSound, 160), 0, 0));
    // 15 × 5 / 1 = 75 units × s 2 = 150 above the base.
    EXPECT_TRUE(colourNear(img, 2 + 398.0 * 100 / 128 + 0.5, 140, rampEntry(RampKit::Bar2DSound, 200)))
        << describe(img, 2 + 398.0 * 100 / 128 + 0.5, 140);
    EXPECT_FALSE(colourNear(img, 2 + 398.0 * 100 / 128 + 0.5, 156, rampEntry(RampKit::Bar2DSound, 200), 0, 0));
}

TEST_F(SoundBarViews, EEGAndSoundBarsShareThePeakHoldRows) {
    ShowPeakHoldX = 1;
    PeakHoldModeX = 2;
    linearSound();
    auto c = canvasWithGrid(draw2DBarSoundGrid);
    draw2DBarSoundMode(4, *c, kRect, 1, 0.7f, 1.0f, 0, 0, std::nullopt, 0);
    EXPECT_EQ(PeakHoldModeZ[0], 1);
    EXPECT_NEAR(peakHoldZ[0][10], 10, 1e-5);
    draw2DBarSoundMode(4, *c, kRect, 1, 0.7f, 1.0f, 0, 0, std::nullopt, 0);
    EXPECT_EQ(PeakHoldModeZ[0], 0);
    EXPECT_NEAR(peakHold[0][10], 10, 1e-5);
}

TEST_F(SoundBarViews, ADrawRunsBothSoundStepsAndPublishesThePeaks) {
    AM2DBarGraphSoundView v(kRect);
    v.setBackgroundColor(kBackground);
    displayGainXSound[0] = 2.0f;
    peakFFTASound[0].value = 8.0f;
    peakFFTASound[0].hz = 1000.0f;
    peakFFTBSound[0].value = 4.0f;
    peakFFTBSound[0].hz = 500.0f;
    Canvas2D c(kW, kH);
    v.drawRect(c, kRect);
    // The steps ran on silence (no sound window waits), so the engine wrote its own peaks;
    // what is published is what the records hold, divided by the display gain.
    EXPECT_FLOAT_EQ(peakFFTSoundX[0], peakFFTASound[0].value.load() / 2.0f);
    EXPECT_FLOAT_EQ(peakFFTSoundY[1], peakFFTBSound[0].hz.load());
}

TEST_F(SoundBarViews, AnUnknownModeShowsBackgroundAndGridAndLogsInvalidItem) {
    AM2DBarGraphSoundView v(kRect);
    expectBackgroundAndGridOnly(v, 10, "soundbar-mode10.png");
}

TEST_F(SoundBarViews, BackgroundsArriveInFourCallsPerNumber) {
    AM2DBarGraphSoundView& shared = AM2DBarGraphSoundView::sharedAM2DBarGraphSoundView();
    shared.restartBackgroundCount();
    const float v[] = {0.25f, 0.5f, 0.75f, 1.0f};
    // Components 0..3: the table changes, the view's colour not.
    shared.setBackgroundColor({0, 0, 0, 1});
    for (int i = 0; i < 4; ++i) shared.setBackgroundColorA_ColorV(i, v[i], 5);
    EXPECT_FLOAT_EQ(clear_rgba2DSound[2][5], 0.75f);
    EXPECT_EQ(shared.backgroundColor(), (Color{0, 0, 0, 1}));
    // 3, 2, 1, 0: the fourth call makes it the setup-5 colour; the counter is back at 0.
    shared.restartBackgroundCount();
    for (int i = 3; i >= 0; --i) shared.setBackgroundColorA_ColorV(i, v[3 - i], 5);
    EXPECT_EQ(Win2DColorSound, 0);
    EXPECT_EQ(shared.backgroundColor(), (Color{1.0, 0.75, 0.5, 0.25}));
    EXPECT_FLOAT_EQ(shared.getBackgroundColor(0, 5), 1.0f);
    EXPECT_FLOAT_EQ(shared.getBackgroundColor(0, 4), 0.0f);
    // initDisplay: every number's default, no window counted open.
    Open2DBarGraphSound = 3;
    shared.initDisplay();
    EXPECT_EQ(Open2DBarGraphSound, 0);
    for (int n = 0; n < 12; ++n) EXPECT_FLOAT_EQ(clear_rgba2DSound[0][n], 0.867824f) << n;
}

namespace {

class SoundRawViews : public SoundDisplaysTest {
  protected:
    void SetUp() override {
        SoundDisplaysTest::SetUp();
        std::fill(GridColorYSound, GridColorYSound + 4, 1.0f);
        fftpSound = 256;
        std::fill_n(datarawASound, kSoundRawSamples, 2.0f);
        std::fill_n(datarawBSound, kSoundRawSamples, -2.0f);
        std::fill_n(datarawB, kMaxFFTPoints, 0);
        std::fill_n(datarawD, kMaxFFTPoints, 1);
        std::fill_n(datarawE, kMaxFFTPoints, -1);
    }
};

struct RawBand {
    double level;  // the buffer's value
    int num, den;
};
struct RawCase {
    int mode;
    std::vector<RawBand> bands;
    int divisor, unit;
};

}  // namespace

TEST_F(SoundRawViews, EveryModeDrawsItsBandsLinesAndGrid) {
    const RawCase cases[] = {
        {0, {{2, 3, 4}, {-2, 1, 4}}, 400, 400},
        {1, {{1, 3, 4}, {-1, 1, 4}}, 400, 400},
        {2, {{2, 1, 2}}, 200, 200},
        {3, {{-2, 1, 2}}, 200, 200},
        {4, {{1, 1, 2}}, 200, 200},
        {5, {{-1, 1, 2}}, 200, 200},
        {6, {{2, 7, 8}, {0, 5, 8}, {1, 3, 8}, {-1, 1, 8}}, 800, 400},
        {7, {{0, 1, 2}}, 200, 200},
        {8, {{0, 9, 10}, {2, 7, 10}, {0, 5, 10}, {1, 3, 10}, {-1, 1, 10}}, 1000, 400},
    };
    const float slideV = 10, slideF = 50;
    for (const RawCase& rc : cases) {
        SCOPED_TRACE("mode " + std::to_string(rc.mode));
        auto c = canvasWithGrid(drawRawWaveGridSound);
        ASSERT_TRUE(drawRawwaveSoundMode(rc.mode, *c, kRect, 1, 0.7f, 1.0f, slideV, slideF, kCursor, 1));
        const auto img = c->image();
        c->writePNG(testOutputPath("sound-displays", "soundraw-mode" + std::to_string(rc.mode) + ".png"));
        const Rgba trace = rampEntry(RampKit::RawwaveSound, 191);
        const double u = (kH - 2) / static_cast<double>(rc.unit);
        for (const RawBand& b : rc.bands) {
            const int centre = b.num * kH / b.den;
            // rawwaveGainSound 10 over 0.3 + 0.7.
            const double y = centre + static_cast<double>(kH) / rc.divisor * (10.0 * b.level);
            EXPECT_TRUE(colourNear(img, 300, y, trace)) << "trace at " << y << "\n" << describe(img, 300, y);
            EXPECT_TRUE(colourNear(img, 330, centre - 1, {0, 0, 0, 255}, 0)) << "zero line at " << centre - 1;
            EXPECT_TRUE(colourNear(img, 330, centre + slideV * u, rgba(kCursor)));
            EXPECT_TRUE(colourNear(img, 330, centre - 2 - slideV * u, rgba(kCursor)));
        }
        EXPECT_TRUE(colourNear(img, 201, 195, rgba(kCursor))) << describe(img, 201, 195);
        EXPECT_TRUE(colourNear(img, 201, 5, rgba(kCursor)));
        EXPECT_TRUE(colourNear(img, 100, 95, {255, 255, 255, 255}, 1));
    }
    EXPECT_FALSE(drawRawwaveSoundMode(9, *canvasWithGrid(drawRawWaveGridSound), kRect, 1, 0.7f, 1, 0, 0, kCursor, 1));
}

TEST_F(SoundRawViews, TheLastSegmentEndsOnTheBlocksLastSample) {
    // The largest sound window, whole span: the last segment would need one sample past it.
    fftpSound = kSoundRawSamples;
    std::fill_n(datarawASound, kSoundRawSamples, 0.0f);
    datarawASound[kSoundRawSamples - 1] = 5.0f;
    auto c = canvasWithGrid(drawRawWaveGridSound);
    AMRawwaveGraphSoundView::sharedAMRawwaveGraphSoundView().drawRawwave1(*c, kRect, 0, 0.7f, 1.0f, 0, 0,
                                                                           std::nullopt, 0);
    // The end at x = 398 stands at the last sample: 100 + 200 / 200 × 50 = 150.
    EXPECT_TRUE(colourNear(c->image(), 397.5, 150, rampEntry(RampKit::RawwaveSound, 255), 2))
        << describe(c->image(), 397.5, 150);
}

TEST_F(SoundRawViews, ScalesArePerNumberAndTheLastSetDrives) {
    AMRawwaveGraphSoundView v(kRect);
    v.setRawwaveW(1, 3);  // 0 becomes 0.05
    EXPECT_FLOAT_EQ(RawwaveW[3], 0.05f);
    v.setRawwaveW(0.3f, 4);
    EXPECT_FLOAT_EQ(RawwaveW[4], 0.7f);
    EXPECT_FLOAT_EQ(RawwaveWXX, 0.7f);
    v.setRawwaveH(9.3f, 2);
    EXPECT_NEAR(RawwaveH[2], 0.7f, 1e-6);
    EXPECT_FLOAT_EQ(RawwaveH[4], 0.7f);
    EXPECT_NEAR(RawwaveHXX, 0.7f, 1e-6);
}

TEST_F(SoundRawViews, BlocksAreScaledOnceAndHandedBackWhilePlayThroughRuns) {
    // Gain index 8 (factor 1), RawGainAJ 4.28: 0.5 becomes 4.28 × 0.5 × 350 / 8 = 93.625.
    fftpSound = 4;
    const float left[] = {0.5f, 0.25f, 0.1f, 0.2f};
    const float right[] = {-0.5f, 0.5f, 0.0f, 0.0f};
    std::copy(left, left + 4, outputBufferRaw);
    std::copy(right, right + 4, outputBufferRawR);
    startGetFromBufferRaw = 1;
    startSound = 1;
    getARawwaveSound();
    EXPECT_NEAR(datarawASound[0], 93.625f, 1e-4);
    EXPECT_EQ(startGetFromBufferRaw.load(), 0);
    // All positive: the minimum stays 0, so p-p = 93.625 × 4 / 1.
    EXPECT_NEAR(ARawwaveSoundPP, 93.625 * 4, 1e-3);
    EXPECT_NEAR(BRawwaveSoundPP, 187.25 * 4, 1e-3);
    // B right after A finds no block: nothing scaled, 0.
    getBRawwaveSound();
    EXPECT_DOUBLE_EQ(BRawwaveSoundPP, 0);
    EXPECT_NEAR(datarawBSound[1], 93.625f, 1e-4);
    // With play-through stopped the block stays for the next call.
    startSound = 0;
    startGetFromBufferRaw = 1;
    getARawwaveSound();
    getARawwaveSound();
    EXPECT_EQ(startGetFromBufferRaw.load(), 1);
    EXPECT_NEAR(ARawwaveSoundPP, 93.625 * 4, 1e-3);
    // A display gain of 0 reads as nothing to show rather than a division by zero.
    displayGainXSound[0] = 0.0f;
    getARawwaveSound();
    EXPECT_DOUBLE_EQ(ARawwaveSoundPP, 0);
}

TEST_F(SoundRawViews, AnUnknownModeShowsBackgroundAndGridAndLogsInvalidItem) {
    AMRawwaveGraphSoundView v(kRect);
    expectBackgroundAndGridOnly(v, 9, "soundraw-mode9.png");
}

TEST_F(SoundRawViews, TheRoundSoundWindowDrawsThroughTheSharedViews) {
    // Its wave mode: both blocks scaled, then the L/R trace into the window's own context.
    auto& hooks = graphsHooks();
    ASSERT_TRUE(hooks.refreshSoundData && hooks.drawSound);
    fftpSound = 4;
    std::fill_n(outputBufferRaw, 4, 0.01f);
    std::fill_n(outputBufferRawR, 4, -0.01f);
    startGetFromBufferRaw = 1;
    hooks.refreshSoundData(0, 0);
    EXPECT_NEAR(datarawASound[0], 4.28 * 0.01 * 350 / 8, 1e-4);
    Canvas2D c(kW, kH);
    c.setShouldAntialias(false);
    hooks.drawSound(0, c, kRect, 0.7f, Color{1, 0, 0, 1});
    // Cursor on with SlideVX 0: a level line on each baseline and one 2 below.
    EXPECT_TRUE(colourNear(c.image(), 300, 150, {255, 0, 0, 255}, 0)) << describe(c.image(), 300, 150);
    EXPECT_TRUE(colourNear(c.image(), 300, 148, {255, 0, 0, 255}, 0));
}

TEST_F(SoundRawViews, TheTestToneReachesTheRawWaveAsItDoesTheSpectra) {
    // Test Signal > Sound Tone without a sound device: the raw-wave windows drew a flat line
    // while the bar graph showed the tone.
    fftpSound = 512;
    startSound = 0;
    startGetFromBuffer = 0;
    startGetFromBufferRaw = 0;
    std::fill_n(datarawASound, kSoundRawSamples, 0.0f);
    std::fill_n(datarawBSound, kSoundRawSamples, 0.0f);
    AMFFT& fft = AMFFT::sharedAMFFT();
    fft.sinwaveSoundTestPower(500);  // 300 mV
    fft.sinwaveSoundTest(439, 0);
    EXPECT_EQ(startGetFromBuffer.load(), 1);
    getARawwaveSound();
    EXPECT_GT(ARawwaveSoundPP, 0);
    EXPECT_GT(BRawwaveSoundPP, 0);
    const auto [lo, hi] = std::minmax_element(datarawASound, datarawASound + 512);
    EXPECT_LT(*lo, 0);
    EXPECT_GT(*hi, 0);
    // Without play-through the block stays for every later frame: the tone does not flicker.
    getARawwaveSound();
    EXPECT_GT(ARawwaveSoundPP, 0);
    fft.sinwaveSoundTestPower(0);
    fft.sinwaveSoundTest(0, 0);
    startGetFromBuffer = 0;
    startGetFromBufferRaw = 0;
}
