// The brain-note canvas's backdrop through the bar-graph singleton: bars with frames and the
// spectrum history, the colour strip and the spectrogram, on a flipped canvas as the
// brain-note canvas draws them.
#include <cmath>

#include "desktop/acquisition/globals.h"
#include "desktop/analysis/AMFFT.h"
#include "desktop/analysis/globals.h"
#include "desktop/display-kit/color_ramps.h"
#include "desktop/graphs/AM2DBarGraphView.h"
#include "platform/quartz/canvas2d.h"
#include "tests/graphs/fixture.h"
#include "tests/support/test_output.h"

using platform::Canvas2D;

namespace {

class Backdrop : public GraphsTest {
  protected:
    void SetUp() override {
        GraphsTest::SetUp();
        SampleSpeed = 128;
        resetBColor2DBar(2);
        canvas = std::make_unique<Canvas2D>(1100, 600);
        canvas->setShouldAntialias(false);
        canvas->setFillColor(platform::Color::white());
        canvas->fillRect({{0, 0}, {1100, 600}});
        // The brain-note canvas is flipped: y grows downward from its top.
        canvas->translate(0, 600);
        canvas->scale(1, -1);
    }
    void drawAll(int code) {
        auto& v = AM2DBarGraphView::sharedAM2DBarGraphView();
        v.draw2DBarX(*canvas, {{40, 0}, {450, 300}}, 0, 0.7f, 0.5f, code);
        v.draw2DBarY(*canvas, {{40, 0}, {450, 350}}, 0, 0.7f, 0.5f, code);
        v.draw2DBarZ(*canvas, {{40, 0}, {450, 540}}, 0, 0.7f, 0.5f, code);
    }
    // The colour of blend entry (index, level) of the bar-graph kit.
    static Rgba blend(int index, int level) {
        const float* e = displaykit::colorRampKit(displaykit::RampKit::Bar2D).blend(0, index, level).data();
        return rgba({std::min(e[0], 1.0f), std::min(e[1], 1.0f), std::min(e[2], 1.0f), e[3]});
    }
    // A pixel in the canvas's own (flipped) coordinates.
    Rgba at(double x, double y) const {
        auto p = canvas->image().at(static_cast<int>(x), static_cast<int>(y));
        return {p[0], p[1], p[2], p[3]};
    }
    std::unique_ptr<Canvas2D> canvas;
};

}  // namespace

TEST_F(Backdrop, SixtyBinsUpTo30HzWithTheirHistoryAndSpectrogram) {
    AMFFT::sharedAMFFT().putcomplexDoubleToBuffer(kStoreB, 3, 1.5);
    drawAll(2);
    canvas->writePNG(testOutputPath("graphs", "backdrop-ch2.png"));
    EXPECT_DOUBLE_EQ(backdropHistory(2, 0, 3), 15.0);
    EXPECT_DOUBLE_EQ(backdropHistory(2, 1, 3), 15.0);
    EXPECT_DOUBLE_EQ(backdropHistory(2, 2, 3), 0.0);
    // n = 60: bin 3 at x = 40 + 410 × 3 / 60 = 60.5, a bar 4 wide of 21 value units:
    // 300 / 400 × 21 / 1.0 = 15.75 above the base line.
    EXPECT_EQ(at(60, 290), blend(12, 100));
    EXPECT_NE(at(60, 282), blend(12, 100));
    // The strip: every bin 20 value units (15) above 350.
    EXPECT_EQ(at(60, 340), blend(12, 100));
    EXPECT_EQ(at(443, 340), blend(static_cast<int>(256.0f / 60 * 59), 100));
    // The spectrogram: rows 0 and 1 of bin 3 at full brightness (level 150 held to 100),
    // row 2 at level 0; each row 5 high.
    EXPECT_EQ(at(60, 537), blend(12, 100));
    EXPECT_EQ(at(60, 532), blend(12, 100));
    EXPECT_EQ(at(60, 527), blend(12, 0));
    // The frames of a channel: red sides.
    EXPECT_EQ(at(37, 150), (Rgba{255, 0, 0, 255}));
    // A second drawing shifts the history by one row.
    drawAll(2);
    EXPECT_DOUBLE_EQ(backdropHistory(2, 2, 3), 15.0);
    EXPECT_DOUBLE_EQ(backdropHistory(2, 3, 3), 0.0);
    // Other codes keep their own histories.
    EXPECT_DOUBLE_EQ(backdropHistory(1, 0, 3), 0.0);
}

TEST_F(Backdrop, TheRangeStaysThirtyHertzWhateverTheRateAndWidthFollowsTheLineStyle) {
    SampleSpeed = 256;
    AMFFT& fft = AMFFT::sharedAMFFT();
    for (int i = 0; i < 128; ++i) fft.putcomplexDoubleToBuffer(kStoreA, i, 2.0);
    AM2DBarGraphView::sharedAM2DBarGraphView().draw2DBarX(*canvas, {{40, 0}, {450, 300}}, 1, 0.7f, 0.5f, 1);
    // n = 30: bins 0..29 written, bin 30 not.
    EXPECT_DOUBLE_EQ(backdropHistory(1, 0, 29), 20.0);
    EXPECT_DOUBLE_EQ(backdropHistory(1, 0, 30), 0.0);
    // LineA 1: bars (450 - 40) / 30 wide, touching: no white between bins 10 and 11.
    for (double x = 40 + 410.0 * 10 / 30; x < 40 + 410.0 * 11 / 30; x += 1)
        EXPECT_NE(at(x, 295), rgba(platform::Color::white())) << x;
}

TEST_F(Backdrop, CoherenceCodesStoreTenTimesThePercentageAndShowTheirOwnHistory) {
    AMFFT& fft = AMFFT::sharedAMFFT();
    for (int i = 0; i < 128; ++i) {
        fft.putcomplexDoubleToBuffer(kStoreAX, i, 3.0 + i);
        fft.putcomplexDoubleToBuffer(kStoreBX, i, 2.0 + i);
    }
    const double p = fft.CoherenceM(256, 7);
    drawAll(5);
    canvas->writePNG(testOutputPath("graphs", "backdrop-ch1-ch2.png"));
    EXPECT_NEAR(backdropHistory(5, 0, 7), 10 * p, 1e-3);
    if (10 * p >= 10) {
        // Bin 7 of the spectrogram lights up as its history says (it stayed black before).
        const int level = std::min(100, static_cast<int>(10 * backdropHistory(5, 0, 7)));
        EXPECT_EQ(at(40 + 410.0 * 7 / 60 + 1, 537), blend(static_cast<int>(256.0f / 60 * 7), level));
    }
}

TEST_F(Backdrop, NoCodeOrNoRateDrawsNothingAndUnknownCodesOnlyTheirFrames) {
    const auto blank = canvas->image();
    for (int code : {0, -1}) drawAll(code);
    SampleSpeed = 0;
    drawAll(2);
    EXPECT_EQ(canvas->image().pixels, blank.pixels);
    SampleSpeed = 128;
    AM2DBarGraphView::sharedAM2DBarGraphView().draw2DBarX(*canvas, {{40, 0}, {450, 300}}, 0, 0.7f, 0.5f, 11);
    EXPECT_EQ(at(37, 250), (Rgba{255, 0, 0, 255}));  // the pairs' layout starts at 188
    EXPECT_NE(at(37, 150), (Rgba{255, 0, 0, 255}));
    EXPECT_DOUBLE_EQ(backdropHistory(11, 0, 3), 0.0);
}
