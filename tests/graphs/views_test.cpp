// The raw-wave and bar-graph views drawn into 400 x 200 canvases from synthetic wave buffers
// and spectra, checked at the pixels the geometry gives; the PNGs are saved for a look.
#include <cmath>
#include <vector>

#include "desktop/analysis/AMFFT.h"
#include "desktop/analysis/globals.h"
#include "desktop/display-kit/globals.h"
#include "desktop/graphs/AM2DBarGraphController.h"
#include "desktop/graphs/AM2DBarGraphView.h"
#include "desktop/graphs/AMRawwaveGraphController.h"
#include "desktop/graphs/AMRawwaveGraphView.h"
#include "desktop/graphs/globals.h"
#include "platform/foundation/log.h"
#include "platform/quartz/canvas2d.h"
#include "tests/graphs/fixture.h"
#include "tests/support/test_output.h"

using displaykit::RampKit;
using platform::Canvas2D;
using platform::Color;

namespace {

constexpr int kW = 400, kH = 200;
const Color kBackground{0.0, 0.0, 0.4, 1.0};
const Color kCursor{1.0, 0.0, 0.0, 1.0};

// A canvas on the dark background with the grid, drawn without smoothing so lines keep their
// exact colours.
std::unique_ptr<Canvas2D> canvasWithGrid(void (*grid)(Canvas2D&, float, float, float, float, int, int)) {
    auto c = std::make_unique<Canvas2D>(kW, kH);
    c->setShouldAntialias(false);
    c->setFillColor(kBackground);
    c->fillRect({{0, 0}, {kW, kH}});
    grid(*c, 0, 0, kW, kH, 20, 1);
    return c;
}

// A view in a mode it does not know: it logs "Invalid item" and shows its background and grid
// only (no smoothing, so every pixel is one or the other).
void expectBackgroundAndGridOnly(GraphView& v, int mode, const std::string& png) {
    v.setBackgroundColor(kBackground);
    v.setDemoNumber(mode);
    Canvas2D c(kW, kH);
    c.setShouldAntialias(false);
    platform::LogCapture log;
    v.drawRect(c, v.bounds());
    EXPECT_NE(log.text().find("Invalid item\n"), std::string::npos);
    const auto img = c.image();
    c.writePNG(testOutputPath("graphs", png));
    for (int x = 0; x < kW; ++x)
        for (int y = 0; y < kH; ++y) {
            auto p = img.atBottomLeft(x, y);
            ASSERT_TRUE((p == rgba(kBackground)) || (p == Rgba{255, 255, 255, 255})) << x << "," << y;
        }
}

class RawwaveViews : public GraphsTest {
  protected:
    void SetUp() override {
        GraphsTest::SetUp();
        std::fill(GridColorY, GridColorY + 4, 1.0f);
        // Each buffer its own level, so each band's trace sits at its own height.
        std::fill_n(datarawA, kMaxFFTPoints, 20);
        std::fill_n(datarawB, kMaxFFTPoints, -20);
        std::fill_n(datarawD, kMaxFFTPoints, 10);
        std::fill_n(datarawE, kMaxFFTPoints, -10);
    }
};

struct RawBand {
    int level;  // the buffer's value
    int num, den;
};
struct RawCase {
    int mode;
    std::vector<RawBand> bands;
    int divisor, unit;
};

}  // namespace

TEST_F(RawwaveViews, EveryModeDrawsItsBandsLinesAndGrid) {
    const RawCase cases[] = {
        {0, {{20, 3, 4}, {-20, 1, 4}}, 400, 400},
        {1, {{10, 3, 4}, {-10, 1, 4}}, 400, 400},
        {2, {{20, 1, 2}}, 200, 200},
        {3, {{-20, 1, 2}}, 200, 200},
        {4, {{10, 1, 2}}, 200, 200},
        {5, {{-10, 1, 2}}, 200, 200},
        {6, {{20, 7, 8}, {-20, 5, 8}, {10, 3, 8}, {-10, 1, 8}}, 800, 400},
        {7, {{0, 1, 2}}, 200, 200},
        {8, {{0, 9, 10}, {20, 7, 10}, {-20, 5, 10}, {10, 3, 10}, {-10, 1, 10}}, 1000, 400},
    };
    const float slideV = 10, slideF = 50;
    for (const RawCase& rc : cases) {
        SCOPED_TRACE("mode " + std::to_string(rc.mode));
        auto c = canvasWithGrid(drawRawWaveGrid);
        ASSERT_TRUE(
            drawRawwaveMode(rc.mode, *c, {{0, 0}, {kW, kH}}, 1, 0.7f, 1.0f, slideV, slideF, kCursor, 1));
        const auto img = c->image();
        c->writePNG(testOutputPath("graphs", "rawwave-mode" + std::to_string(rc.mode) + ".png"));
        // x = 300 lies in segment 191, coloured by ramp entry 191.
        const Rgba trace = rampEntry(RampKit::Rawwave, 191);
        const double u = (kH - 2) / static_cast<double>(rc.unit);
        for (const RawBand& b : rc.bands) {
            const int centre = b.num * kH / b.den;
            const double y = centre + static_cast<double>(kH) / rc.divisor * (2.0 * b.level / 1.0);
            EXPECT_TRUE(colourNear(img, 300, y, trace)) << "trace at " << y << "\n" << describe(img, 300, y);
            EXPECT_TRUE(colourNear(img, 330, centre - 1, {0, 0, 0, 255}, 0)) << "zero line at " << centre - 1;
            EXPECT_TRUE(colourNear(img, 330, centre + slideV * u, rgba(kCursor)));
            EXPECT_TRUE(colourNear(img, 330, centre - 2 - slideV * u, rgba(kCursor)));
        }
        // The cursor line at x = 2 + (w - 2) / 2, from 2 to h - 2.
        EXPECT_TRUE(colourNear(img, 201, 195, rgba(kCursor))) << describe(img, 201, 195);
        EXPECT_TRUE(colourNear(img, 201, 5, rgba(kCursor)));
        // The grid: every 20 units, from the left and bottom edges, in GridColorY.
        EXPECT_TRUE(colourNear(img, 100, 95, {255, 255, 255, 255}, 1));
        EXPECT_TRUE(colourNear(img, 390, 190, {255, 255, 255, 255}, 1));
        bool clear = true;
        for (const RawBand& b : rc.bands)
            clear = clear && std::abs(b.num * kH / b.den + kH * 2.0 * b.level / rc.divisor - 185) > 12;
        if (clear) {
            EXPECT_TRUE(colourNear(img, 385, 185, rgba(kBackground), 0)) << describe(img, 385, 185);
        }
    }
    EXPECT_FALSE(drawRawwaveMode(9, *canvasWithGrid(drawRawWaveGrid), {{0, 0}, {kW, kH}}, 1, 0.7f, 1, 0, 0,
                                 kCursor, 1));
}

TEST_F(RawwaveViews, TracesFollowTheSamplesAndEndAtTheLastOne) {
    // A ramp of samples: the trace rises across the band; the last segment ends on the last
    // sample the readers wrote instead of one past it.
    for (int i = 0; i < kMaxFFTPoints; ++i) datarawA[i] = i < 256 ? i / 4 : 100000;
    auto c = canvasWithGrid(drawRawWaveGrid);
    AMRawwaveGraphView::sharedAMRawwaveGraphView().drawRawwave1(*c, {{0, 0}, {kW, kH}}, 1, 9.7f, 1.0f, 0, 0,
                                                                std::nullopt, 0);
    const auto img = c->image();
    // Divisor 10: y = 100 + 2 × s / 10; sample 250 is 62 → y 112.4 at x = 2 + 398 × 250 / 256.
    EXPECT_TRUE(colourNear(img, 2 + 398.0 * 250 / 256, 112.4, rampEntry(RampKit::Rawwave, 250), 2));
    // Nothing climbs towards the value past the window.
    for (int y = 120; y < kH; ++y)
        EXPECT_FALSE(colourNear(img, 398, y, rampEntry(RampKit::Rawwave, 255), 0, 0)) << y;
}

TEST_F(RawwaveViews, TimeSpanAndAmplitudeFollowTheirSliders) {
    AMRawwaveGraphView v;
    v.setRawwaveW(1);  // RawwaveW 0: no segment at all
    v.setRawwaveH(10);
    EXPECT_FLOAT_EQ(v.RawwaveW, 0);
    EXPECT_FLOAT_EQ(v.RawwaveH, 0);
    auto c = canvasWithGrid(drawRawWaveGrid);
    v.drawRawwave1(*c, {{0, 0}, {kW, kH}}, 1, v.RawwaveH, v.RawwaveW, 0, 0, std::nullopt, 0);
    const auto img = c->image();
    for (int x = 3; x < kW; x += 7)
        for (int y = 0; y < kH; y += 3) {
            auto p = img.atBottomLeft(x, y);
            ASSERT_TRUE((p == rgba(kBackground)) || (p == Rgba{255, 255, 255, 255})) << x << "," << y;
        }
    // Above 1, the time span acts as 1 (the whole window, nothing past it).
    auto wide = canvasWithGrid(drawRawWaveGrid);
    v.drawRawwave1(*wide, {{0, 0}, {kW, kH}}, 1, 0.7f, 2.5f, 0, 0, std::nullopt, 0);
    EXPECT_TRUE(colourNear(wide->image(), 300, 100 + 40, rampEntry(RampKit::Rawwave, 191)));
}

TEST_F(RawwaveViews, AnUnknownModeShowsBackgroundAndGridAndLogsInvalidItem) {
    AMRawwaveGraphView v({{0, 0}, {kW, kH}});
    expectBackgroundAndGridOnly(v, 9, "rawwave-mode9.png");
}

namespace {

class BarViews : public GraphsTest {
  protected:
    void SetUp() override {
        GraphsTest::SetUp();
        std::fill(GridColorX, GridColorX + 4, 1.0f);
        // CH1..CH4 at 2, 3, 4 and 5 in every bin.
        AMFFT& fft = AMFFT::sharedAMFFT();
        const int stores[] = {kStoreA, kStoreB, kStoreD, kStoreE};
        for (int c = 0; c < 4; ++c)
            for (int i = 0; i < 128; ++i) fft.putcomplexDoubleToBuffer(stores[c], i, 2.0 + c);
    }
};

struct BarChannelCase {
    int value;     // the spectrum value of the channel
    double base;   // y0
    double scale;  // s, negative downward
    double level;  // the level line's y
};
struct BarCase {
    int mode;
    std::vector<BarChannelCase> channels;
};

}  // namespace

TEST_F(BarViews, EveryModeDrawsItsChannelsMarksAndLines) {
    ShowPeakHoldX = 1;
    PeakHoldModeX = 0;  // the mark sits on the bar top
    PeakHoldSizeX = 1;  // four value units long
    PeakHoldSize2DBarX = 4;
    const double q2 = (kH - 2) / 2.0 * 60 / 100, q4 = (kH - 2) / 4.0 * 60 / 100, q1 = (kH - 2) * 60 / 100.0;
    const BarCase cases[] = {
        {0, {{2, 100, 0.5, 100 + q2}, {3, 2, 0.5, 2 + q2}}},
        {1, {{2, 100, 0.5, 100 + q2}, {3, 98, -0.5, 98 - q2}}},
        {2, {{4, 100, 0.5, 100 + q2}, {5, 2, 0.5, 2 + q2}}},
        {3, {{4, 100, 0.5, 100 + q2}, {5, 98, -0.5, 98 - q2}}},
        {4, {{2, 2, 2, 2 + q1}}},
        {5, {{3, 2, 2, 2 + q1}}},
        {6, {{4, 2, 2, 2 + q1}}},
        {7, {{5, 2, 2, 2 + q1}}},
        {8,
         {{2, 150, 0.25, 151 + q4}, {3, 100, 0.25, 101 + q4}, {4, 50, 0.25, 51 + q4}, {5, 2, 0.25, 1 + q4}}},
        {9,
         {{2, 150, 0.25, 150 + q4},
          {3, 148, -0.25, 148 - q4},
          {4, 50, 0.25, 50 + q4},
          {5, 48, -0.25, 48 - q4}}},
    };
    for (const BarCase& bc : cases) {
        SCOPED_TRACE("mode " + std::to_string(bc.mode));
        auto c = canvasWithGrid(draw2DBarGrid);
        ASSERT_TRUE(draw2DBarMode(bc.mode, *c, {{0, 0}, {kW, kH}}, 1, 0.7f, 1.0f, 60, 25, kCursor, 1));
        const auto img = c->image();
        c->writePNG(testOutputPath("graphs", "bargraph-mode" + std::to_string(bc.mode) + ".png"));
        const bool halved = bc.mode >= 4 && bc.mode <= 7;
        for (const BarChannelCase& ch : bc.channels) {
            const double b = (halved ? 5.0 : 10.0) * ch.value;  // barGain × v / (0.7 + 0.3)
            // Bin 64 of 128 at x = 201: the bar in ramp entry 128, its mark 56 entries on.
            const double markStart = ch.base + ch.scale * (b - 4);
            const double mid = (ch.base + markStart) / 2;
            EXPECT_TRUE(colourNear(img, 201.5, mid, rampEntry(RampKit::Bar2D, 128)))
                << "bar at " << mid << "\n"
                << describe(img, 201.5, mid);
            const double inMark = ch.base + ch.scale * (b - 2);
            EXPECT_TRUE(colourNear(img, 201.5, inMark, rampEntry(RampKit::Bar2D, 184)))
                << "mark at " << inMark << "\n"
                << describe(img, 201.5, inMark);
            // Bin 120: entry 240; its mark wraps round to entry 40.
            const double x120 = 2 + 398.0 * 120 / 128 + 0.5;
            EXPECT_TRUE(colourNear(img, x120, inMark, rampEntry(RampKit::Bar2D, 40)))
                << describe(img, x120, inMark);
            EXPECT_TRUE(colourNear(img, 330, ch.level, rgba(kCursor))) << "level at " << ch.level;
        }
        // The cursor at 25 % of the width.
        EXPECT_TRUE(colourNear(img, 2 + 398 * 0.25, 190, rgba(kCursor)));
        EXPECT_TRUE(colourNear(img, 385, 185, rgba(kBackground), 0));
    }
}

TEST_F(BarViews, PeakHoldAveragesEveryNDrawingsAndCanUseItsOwnColour) {
    ShowPeakHoldX = 1;
    PeakHoldModeX = 2;
    auto draw = [] {
        auto c = canvasWithGrid(draw2DBarGrid);
        draw2DBarMode(4, *c, {{0, 0}, {kW, kH}}, 1, 0.7f, 1.0f, 0, 0, std::nullopt, 0);
        return c;
    };
    draw();
    EXPECT_DOUBLE_EQ(peakHold[0][10], 0);  // the mean arrives with the second drawing
    EXPECT_NEAR(peakHoldZ[0][10], 10, 1e-5);
    AMFFT::sharedAMFFT().putcomplexDoubleToBuffer(kStoreA, 10, 6.0);
    draw();
    EXPECT_NEAR(peakHold[0][10], (10 + 30) / 2.0, 1e-5);
    EXPECT_DOUBLE_EQ(peakHoldZ[0][10], 0);
    EXPECT_EQ(PeakHoldModeZ[0], 0);
    UsePeakHoldColorX = 1;
    PeakHoldColorX[0] = 0;
    PeakHoldColorX[1] = 1;
    PeakHoldColorX[2] = 0;
    PeakHoldColorX[3] = 1;
    const auto img = draw()->image();
    // Mark of bin 10 hangs from 2 + 2 × 20 down by 2 × 2.
    EXPECT_TRUE(colourNear(img, 2 + 398.0 * 10 / 128 + 1, 2 + 2 * 19, {0, 255, 0, 255}));
}

TEST_F(BarViews, NothingIsReadPastTheSpectrum) {
    // Above 1 the range acts as 1: bins 0..127 only, for fftp 256.
    AMFFT::sharedAMFFT().putcomplexDoubleToBuffer(kStoreA, 128, 50);
    auto c = canvasWithGrid(draw2DBarGrid);
    draw2DBarMode(4, *c, {{0, 0}, {kW, kH}}, 0, 0.7f, 3.0f, 0, 0, std::nullopt, 0);
    const auto img = c->image();
    // Every bar is 20 units tall; nothing reaches higher.
    for (int x = 0; x < kW; ++x) {
        auto p = img.atBottomLeft(x, 105);
        EXPECT_TRUE((p == rgba(kBackground)) || (p == Rgba{255, 255, 255, 255})) << x;
    }
}

TEST_F(BarViews, AnUnknownModeShowsBackgroundAndGridAndLogsInvalidItem) {
    AM2DBarGraphView v({{0, 0}, {kW, kH}});
    expectBackgroundAndGridOnly(v, 10, "bargraph-mode10.png");
}

TEST_F(BarViews, CreatingAViewSwitchesTheGridBackOnAndRedrawsPublishThePeaks) {
    ShowGrid2DBarX = 0;
    AM2DBarGraphView v({{0, 0}, {kW, kH}});
    EXPECT_EQ(ShowGrid2DBarX, 1);
    peakFFTB[0].value = 6.0f;
    peakFFTB[0].hz = 12.5f;
    displayGainX[1] = 2.0f;
    Canvas2D c(kW, kH);
    v.drawRect(c, v.bounds());
    EXPECT_FLOAT_EQ(peakFFTX[1], 3.0f);
    EXPECT_FLOAT_EQ(peakFFTY[1], 12.5f);
}

// [colours and hand-overs] --------------------------------------------------------------------

TEST_F(GraphsTest, BackgroundArrivesInFourCallsAndReachesTheController) {
    for (GraphView* v : std::initializer_list<GraphView*>{&AMRawwaveGraphView::sharedAMRawwaveGraphView(),
                                                          &AM2DBarGraphView::sharedAM2DBarGraphView()}) {
        v->restartBackgroundCount();
        const bool raw = v->profile().kind == GraphKind::Rawwave;
        int& pending = raw ? needUpdateColorA : needUpdateColorB;
        auto& handed = raw ? bkColorA : bkColorB;
        v->initDisplay();
        ASSERT_TRUE(v->backgroundColor());
        EXPECT_FLOAT_EQ(static_cast<float>(v->backgroundColor()->red), raw ? 0.821112f : 0.867824f);
        EXPECT_FLOAT_EQ(static_cast<float>(v->backgroundColor()->blue), raw ? 0.787908f : 0.869565f);
        EXPECT_EQ(pending, 1);
        EXPECT_EQ(handed, v->backgroundColor());
        EXPECT_FLOAT_EQ(v->getBackgroundColor(3), 1.0f);
        // A fourth call that is not red stores its value but takes no colour; the count
        // still restarts, so the next block of four applies.
        pending = 0;
        for (int i : {3, 2, 0, 1}) v->setBackgroundColorA_ColorV(i, 0.5f);
        EXPECT_EQ(pending, 0);
        EXPECT_FLOAT_EQ(v->getBackgroundColor(1), 0.5f);
        for (int i : {3, 2, 1, 0}) v->setBackgroundColorA_ColorV(i, 0.25f);
        EXPECT_EQ(pending, 1);
        EXPECT_EQ(v->backgroundColor(), (Color{0.25, 0.25, 0.25, 0.25}));
    }
}

TEST_F(GraphsTest, LineColourAndColourStylesShareTheRampsSecondTable) {
    AMRawwaveGraphView v;
    v.setLineColor({0.2, 0.4, 0.6, 1});
    EXPECT_EQ(rampEntry(RampKit::Rawwave, 17), rgba({0.2, 0.4, 0.6, 1}));
    v.setColorStyleType(0);
    EXPECT_EQ(rampEntry(RampKit::Rawwave, 0), rgba({0, 0, 0, 1}));
    // Style 5 from the tag 4 takes entry 0 of the second table, now the palette's.
    v.setColorStyleType(4);
    EXPECT_EQ(rampEntry(RampKit::Rawwave, 200), rampEntry(RampKit::Rawwave, 0));
}

TEST_F(GraphsTest, ViewHandOversPrintTheirLineAndReachTheControllersAtTheNextRedraw) {
    auto& raw = AMRawwaveGraphView::sharedAMRawwaveGraphView();
    auto& bar = AM2DBarGraphView::sharedAM2DBarGraphView();
    platform::LogCapture log;
    raw.setDemoNumberB(11);
    EXPECT_EQ(log.text(), "setDemoNumberRawB 11");
    EXPECT_EQ(setDemoNumberRawCB, 1);
    EXPECT_EQ(setDemoNumberRawBCount, 5);
    log.clear();
    bar.setDemoNumberB(3);
    EXPECT_EQ(log.text(), "setResetPositionX 3");
    EXPECT_EQ(setDemoNumberBarBCount, 0);
    bar.setDemoNumberB(12);
    EXPECT_EQ(bar.num2, 12);
    EXPECT_EQ(setDemoNumberBarCB, 2);
    EXPECT_EQ(setDemoNumberBarBCount, 3);

    // Modes hand over to the next displayed view that redraws, then to the controllers.
    raw.setDemoNumberA(6);
    bar.setDemoNumberA(8);
    AMRawwaveGraphView shownRaw({{0, 0}, {kW, kH}});
    AM2DBarGraphView shownBar({{0, 0}, {kW, kH}});
    Canvas2D c(kW, kH);
    log.clear();
    shownRaw.drawRect(c, shownRaw.bounds());
    shownBar.drawRect(c, shownBar.bounds());
    EXPECT_EQ(shownRaw.num, 6);
    EXPECT_EQ(shownBar.num, 8);
    EXPECT_EQ(setDemoNumberRawCA, 6);
    EXPECT_EQ(setDemoNumberRawACount, 5);
    EXPECT_EQ(setDemoNumberBarCA, 8);
    EXPECT_EQ(setDemoNumberBarACount, 3);
    EXPECT_EQ(setDemoNumberRawDidChanged, 0);
    // The pending view codes print again at that redraw.
    EXPECT_EQ(log.text(), "setDemoNumberRawB 11setResetPositionX 12");
}

TEST_F(GraphsTest, GridSliderBelowOneDivisionDrawsNoGrid) {
    std::fill(GridColorY, GridColorY + 4, 1.0f);
    // 5.9 divisions draw five (the left edge's half outside); 0.5 none.
    for (auto [divisions, lines] : {std::pair{0.5f, 0}, std::pair{5.9f, 4}}) {
        AMRawwaveGraphView v({{0, 0}, {kW, kH}});
        v.setgridSlider(divisions);
        auto c = std::make_unique<Canvas2D>(kW, kH);
        c->setShouldAntialias(false);
        drawRawWaveGrid(*c, 0, 0, kW, kH, static_cast<int>(v.gridS), 1);
        const auto img = c->image();
        int columns = 0;
        for (int x = 1; x < kW; ++x) columns += img.atBottomLeft(x, 137)[3] != 0;
        EXPECT_EQ(columns, lines) << divisions;
        for (int k = 1; k <= lines; ++k)
            EXPECT_NE(img.atBottomLeft(80 * k - 1, 137)[3] + img.atBottomLeft(80 * k, 137)[3], 0) << k;
    }
}
