// The session and mirror graphs: the full-scale value from the system generator, the
// status texts on data time, traces by hemisphere mode (PNGs), the scale of a 10 micro V
// level, the mirror graph's averages and percentages, and the limits of its histories.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "desktop/analysis/globals.h"
#include "desktop/neurofeedback/band_levels.h"
#include "platform/foundation/log.h"
#include "platform/quartz/canvas2d.h"
#include "tests/neurofeedback/protocol_fixture.h"
#include "tests/support/test_output.h"

using neurofeedback::SessionState;

// Pango's font matching keeps fontconfig patterns for the life of the process (and matches
// on a worker thread of its own); they are the library's cache, not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

class ProtocolGraphs : public ProtocolTest {
  protected:
    static platform::ImageRGBA render(platform::QuartzView& view) {
        platform::ImageRGBA image;
        EXPECT_TRUE(view.renderContent(image));
        return image;
    }
    // Pixels of one colour (within a little) in a column range of the picture.
    static int count(const platform::ImageRGBA& image, std::array<uint8_t, 3> rgb) {
        int n = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const auto p = image.at(x, y);
                n += std::abs(p[0] - rgb[0]) < 40 && std::abs(p[1] - rgb[1]) < 40 &&
                     std::abs(p[2] - rgb[2]) < 40;
            }
        return n;
    }
};

TEST(ProtocolGenerator, FollowsTheSystemGeneratorAndGivesTheFullScale) {
    neurofeedback::AdditiveRandom ours(100);
    ::srandom(100);
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(ours.next(), static_cast<int32_t>(::random())) << i;
    EXPECT_EQ(neurofeedback::fullScaleFromGenerator(39'999), 524'274.0F);
    EXPECT_EQ(neurofeedback::fullScaleFromGenerator(79'998), 524'274.0F);
}

TEST_F(ProtocolGraphs, BothGraphsStartWithTheFullScaleAndARewoundTransport) {
    setRecModeX = 0;  // playing: the session starts at the beginning of the data
    ploop = 5000;
    DrawingView session({{0, 0}, {800, 600}});
    EXPECT_EQ(ploop.load(), 0);
    EXPECT_EQ(DrawingView::data().maxDataValue, 524'274.0F);
    EXPECT_EQ(DrawingView::data().TotalDataPoints, 15 * 300);
    DrawingView2 mirror({{0, 0}, {800, 600}});
    EXPECT_EQ(DrawingView2::data().maxDataValue2, 524'274.0F);
    EXPECT_EQ(DrawingView2::data().TotalDataPoints2, 15 * 600);
    // A 60-minute session fits the histories of both.
    sessionlength = 60;
    DrawingView longer({{0, 0}, {800, 600}});
    DrawingView2 longer2({{0, 0}, {800, 600}});
    EXPECT_EQ(DrawingView::data().TotalDataPoints, 18'000);
    EXPECT_EQ(DrawingView2::data().TotalDataPoints2, 36'000);
}

TEST_F(ProtocolGraphs, StatusLineRunsOnDataTimeAndHoldsTheWholeSessionAtTheEnd) {
    DrawingView view({{0, 0}, {800, 600}});
    DrawingView::state().runAll = 1;
    atSeconds(200.5);
    view.updateSampledData(1);
    render(view);
    EXPECT_STREQ(DrawingView::state().text, "Beta Average graph: 15 min session: 3 min 20.5 sec\n");
    atSeconds(15 * 60);
    view.updateSampledData(1);
    EXPECT_EQ(DrawingView::state().runAll, 0);
    EXPECT_EQ(DrawingView::state().TotalSampling, 0);
    render(view);
    EXPECT_STREQ(DrawingView::state().text, "Beta Average graph: 15 min session: 15 min 0.0 sec\n");
    // Once over, the timers do nothing.
    const int before = DrawingView::state().TotalSampling;
    view.timerUpdate5Hz();
    EXPECT_EQ(DrawingView::state().TotalSampling, before);
}

TEST_F(ProtocolGraphs, TheMirrorGraphsStatusRunsOnDataTime) {
    DrawingView2 view({{0, 0}, {800, 600}});
    DrawingView2::state().runAll = 1;
    atSeconds(61.5);
    view.updateSampledData(1);
    render(view);
    EXPECT_STREQ(DrawingView2::state().text, ": 15 min session:  1 min 1.5 sec\n");
}

TEST_F(ProtocolGraphs, ATenMicroVoltLevelLiesOnTheLowerReferenceLine) {
    DrawingView view({{0, 0}, {800, 600}});
    // 30000 x 10 micro V = the lower line's 300,000, drawn (600 - 20) / 2 / 524,274 a unit.
    const double height = 300000.0 * ((600.0 - 20) / 2) / DrawingView::data().maxDataValue;
    EXPECT_NEAR(height, 165.9, 0.05);
    // The green line crosses the picture that far above the trace origin (h / 4).
    DrawingView::state().runAll = 1;
    for (int i = 1; i <= 400; ++i) {
        atSeconds(i * 0.2);
        view.updateSampledData(1);
    }
    const auto image = render(view);
    int green = 0;
    for (int x = 40; x < 70; ++x)
        for (int y = 314; y <= 318; ++y) {
            const auto p = image.atBottomLeft(x, y);
            green += p[1] > 150 && p[0] < 120 && p[2] < 120;
        }
    EXPECT_GT(green, 0);
}

TEST_F(ProtocolGraphs, TracesFollowTheHemisphereMode) {
    sessionlength = 1;
    struct Mode {
        int mode;
        bool red, blue;
    };
    for (const Mode m : {Mode{0, true, true}, Mode{1, true, false}, Mode{2, false, true}}) {
        SCOPED_TRACE(m.mode);
        selectHemisphericModeX = m.mode;
        DrawingView view({{0, 0}, {800, 600}});
        DrawingView::state().runAll = 1;
        for (int i = 1; i <= 200; ++i) {
            fillStore(kStoreA, 6 + 4 * std::sin(i / 15.0));
            fillStore(kStoreB, 12 + 3 * std::cos(i / 11.0));
            atSeconds(i * 0.2);
            view.updateSampledData(1);
        }
        const auto image = render(view);
        platform::writePNG(
            image, testOutputPath("neurofeedback", "session-graph-mode" + std::to_string(m.mode) + ".png"));
        EXPECT_EQ(count(image, {255, 0, 0}) > 200, m.red);
        EXPECT_EQ(count(image, {0, 0, 255}) > 200, m.blue);
        EXPECT_GT(count(image, {0, 255, 0}), 1000);  // reference lines and status in every mode
    }
}

TEST_F(ProtocolGraphs, GainIndexChoosesTheScaleLabels) {
    struct Case {
        int gain;
        const char *lower, *upper, *axis;
    };
    const Case cases[] = {
        {5, "10 micro V\n", "20 micro V\n", "20 micro V\n"},
        {4, "6 micro V\n", "13 micro V\n", "12 micro V\n"},
        {12, "6 micro V\n", "13 micro V\n", "12 micro V\n"},  // outside: as before
        {0, "1 micro V\n", "2 micro V\n", "2 micro V\n"},
        {-1, "1 micro V\n", "2 micro V\n", "2 micro V\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gain);
        setGain1Number = c.gain;
        EXPECT_STREQ(neurofeedback::scaleLabel(0), c.lower);
        EXPECT_STREQ(neurofeedback::scaleLabel(1), c.upper);
        EXPECT_STREQ(neurofeedback::scaleLabel(2), c.axis);
    }
}

TEST_F(ProtocolGraphs, The64BandSpectrumFillsItsFirst256Entries) {
    LinearModeX = 0, LogModeX = 1;
    fftp = 512;
    fftp512Band = 1;
    DrawingView2 view({{0, 0}, {800, 600}});
    DrawingView2::state().runAll = 1;
    auto& d = DrawingView2::data();
    fillStore(kStoreA, 3.0);
    fillStore(kStoreB, 1.0);
    d.sampledDataB[256] = d.sampledDataB2[300] = -9;
    atSeconds(1);
    view.updateSampledData(1);
    EXPECT_EQ(d.sampledDataB[0], 0.0F);
    EXPECT_EQ(d.sampledDataB[1], 0.0F);
    EXPECT_GT(d.sampledDataB[100], 0.0F);
    EXPECT_GT(d.sampledDataB[100], d.sampledDataB2[100]);
    EXPECT_EQ(d.sampledDataB[252], 0.0F);   // bands 62 .. 64 are cleared
    EXPECT_EQ(d.sampledDataB[256], -9.0F);  // past the expansion: untouched
    EXPECT_EQ(d.sampledDataB2[300], -9.0F);
    // Doubling twice by interpolation: each entry between its neighbours' halves.
    EXPECT_FLOAT_EQ(d.sampledDataB[41], (d.sampledDataB[40] + d.sampledDataB[42]) / 2);
}

TEST_F(ProtocolGraphs, BandAveragesDivideByTheWholeSession) {
    sessionlength = 1;
    DrawingView2 view({{0, 0}, {800, 600}});
    auto& d = DrawingView2::data();
    for (int side = 0; side < 2; ++side)
        for (int i = 1; i <= 300; ++i) d.bandTotals[side][0][i] = 10;
    atSeconds(60);
    DrawingView2::state().runAll = 1;
    view.updateSampledData(1);
    EXPECT_EQ(DrawingView2::state().runAll, 0);
    EXPECT_FLOAT_EQ(d.bandAverages[0][0], 5.0F);
}

TEST_F(ProtocolGraphs, BandPercentagesShareTheFiveAverages) {
    sessionlength = 1;
    DrawingView2 view({{0, 0}, {800, 600}});
    auto& d = DrawingView2::data();
    const float maxima[5] = {10, 5, 5, 5, 0};
    for (int side = 0; side < 2; ++side)
        for (int b = 0; b < 5; ++b)
            for (int i = 0; i < 600; ++i) d.bandTotals[side][b][i] = maxima[b];
    atSeconds(60);
    DrawingView2::state().runAll = 1;
    view.updateSampledData(1);
    const float expected[5] = {40, 20, 20, 20, 0};
    for (int b = 0; b < 5; ++b) EXPECT_FLOAT_EQ(d.bandPercents[b], expected[b]) << b;
    // Silence everywhere: no division by zero, every share 0.
    DrawingView2 quiet({{0, 0}, {800, 600}});
    DrawingView2::state().runAll = 1;
    atSeconds(60);
    quiet.updateSampledData(1);
    for (int b = 0; b < 5; ++b) EXPECT_EQ(d.bandPercents[b], 0.0F);
    const auto image = render(quiet);
    platform::writePNG(image, testOutputPath("neurofeedback", "mirror-graph-after.png"));
}

TEST_F(ProtocolGraphs, MirrorGraphCopiesHalfTheTransformWithinItsArrays) {
    DrawingView2 view({{0, 0}, {800, 600}});
    DrawingView2::state().runAll = 1;
    auto& d = DrawingView2::data();
    struct Size {
        int fftp, bins;
    };
    for (const Size s : {Size{256, 128}, Size{4096, 2048}, Size{65536, 32768}}) {
        SCOPED_TRACE(s.fftp);
        fftp = s.fftp;
        fillStore(kStoreA, 1.0);
        d.sampledDataB[s.bins] = -7;
        atSeconds(1);
        view.updateSampledData(1);
        EXPECT_EQ(DrawingView2::copiedBins(), s.bins);
        EXPECT_EQ(d.sampledDataB[s.bins - 1], 26000.0F);
        EXPECT_EQ(d.sampledDataB[s.bins], -7.0F);  // past fftp / 2: untouched
        render(view);
    }
}

TEST_F(ProtocolGraphs, PercentModeWithSilenceDrawsAtTheCentre) {
    mirrorPercentX = 1, mirrorMicroVX = 0;
    DrawingView2 view({{0, 0}, {800, 600}});
    DrawingView2::state().runAll = 1;
    render(view);  // lays out rectWith
    atSeconds(1);
    view.updateSampledData(1);
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(DrawingView2::data().pointsL[k].x, 0.0);
        EXPECT_EQ(DrawingView2::data().pointsR[k].x, 0.0);
    }
    // With levels, the largest band of either side reaches the half plot width.
    fillStore(kStoreA, 2.0);
    fillStore(kStoreB, 1.0);
    atSeconds(1.1);
    view.updateSampledData(1);
    double widest = 0;
    for (int k = 1; k < 6; ++k) widest = std::max(widest, std::fabs(DrawingView2::data().pointsL[k].x));
    EXPECT_DOUBLE_EQ(widest, DrawingView2::data().rectWith);
}

TEST_F(ProtocolGraphs, SessionsLongerThanTheHistoriesStayInside) {
    sessionlength = 600;  // ten hours from a document: more slots than the histories hold
    DrawingView view({{0, 0}, {800, 600}});
    DrawingView2 mirror({{0, 0}, {800, 600}});
    DrawingView::state().runAll = DrawingView2::state().runAll = 1;
    for (int i = 0; i < 3; ++i) {
        atSeconds(i);
        view.updateSampledData(1);
        mirror.updateSampledData(1);
    }
    render(view);
    render(mirror);
    atSeconds(600 * 60);
    mirror.updateSampledData(1);
    EXPECT_EQ(DrawingView2::state().runAll, 0);
    render(mirror);
}

TEST_F(ProtocolGraphs, MirrorGraphPictures) {
    sessionlength = 1;
    detailedGraphModeX = 1;
    fillStore(kStoreA, 0.4);
    fillStore(kStoreB, 0.3);
    for (int i = 0; i < 128; ++i) {
        engine().putcomplexDoubleToBuffer(kStoreA, i, 2.0 + 6 * std::exp(-(i - 25) * (i - 25) / 30.0));
        engine().putcomplexDoubleToBuffer(kStoreB, i, 1.5 + 4 * std::exp(-(i - 45) * (i - 45) / 60.0));
    }
    for (int percent = 0; percent < 2; ++percent) {
        mirrorPercentX = percent, mirrorMicroVX = 1 - percent;
        DrawingView2 view({{0, 0}, {800, 600}});
        DrawingView2::state().runAll = 1;
        render(view);
        atSeconds(2);
        view.updateSampledData(1);
        const auto image = render(view);
        platform::writePNG(image, testOutputPath("neurofeedback", percent ? "mirror-graph-percent.png"
                                                                          : "mirror-graph-microV.png"));
        EXPECT_GT(count(image, {255, 0, 0}), 500);
        EXPECT_GT(count(image, {0, 0, 255}), 500);
    }
}

}  // namespace
