// The 3D view's text overlays: every text byte for byte from set tables, then drawn over
// an empty scene offscreen (widths 800 and 801, the two-brain labels, the column of a
// coherence row), with pixels checked where the text boxes go. PNGs are saved for a look.
#include "desktop/analysis/globals.h"
#include "desktop/display-kit/globals.h"
#include "desktop/spectrum3d/view_rules.h"
#include "platform/gl/offscreen.h"
#include "platform/quartz/canvas2d.h"
#include "tests/spectrum3d/view_fixture.h"
#include "tests/support/test_output.h"

namespace {

void setCount(BSCountRecord& r, float level, float hz) {
    r.level = level;
    r.hz = hz;
}

}  // namespace

TEST_F(View3DTest, ValueAndDefinitionTextsByteForByte) {
    AM3DSpectrumGLView view;
    setCount(peakSWfftCount[1][3][0], 7.9f, 10.5f);
    setCount(peakSWfftCount[1][3][1], -0.5f, 2.25f);
    setCount(peakSWfftCount[1][3][2], 64.0f, 30.0f);
    view.updateBSString(1);
    EXPECT_EQ(view.overlayText("BS3"), "BS3 1:(7, 10.500), 2:(0, 2.250), 3:(64, 30.000)");
    EXPECT_EQ(view.overlayText("BS0"), "BS0 1:(0, 0.000), 2:(0, 0.000), 3:(0, 0.000)");
    EXPECT_EQ(view.overlayText("BS9"), "peak1:(count,Hz), peak2:(count,Hz), peak3:(count,Hz)");
    setCount(peakSWcoherenceCount[6][8][0], 12.0f, 39.0f);
    view.updateBSCString(6);
    EXPECT_EQ(view.overlayText("BS8"), "BS8 1:(12, 39.000), 2:(0, 0.000), 3:(0, 0.000)");

    // Definitions: channels as they are, pairs times ten with their own BS0 line and header.
    brainSWX[1][bsw::PLX + 1].setF(1.5f);
    brainSWX[1][bsw::PHX + 1].setF(3.25f);
    brainSWX[1][bsw::FLX + 1].setF(2.0f);
    brainSWX[1][bsw::FHX + 1].setF(4.0f);
    view.setDemoNumber(3);
    view.updateBSNString(1);
    EXPECT_EQ(view.overlayText("BSN0"), "BS0  :(0.7, 10.0, 0.0, 60.0)");
    EXPECT_EQ(view.overlayText("BSN2"), "BS2 :(1.5, 3.2, 2.0, 4.0)");
    EXPECT_EQ(view.overlayText("BSN9"), "BS   :( L-H \xC2\xB5V,      L-H Hz)");
    brainSWX[6][bsw::PLX + 1].setF(9.5f);
    brainSWX[6][bsw::PHX + 1].setF(10.0f);
    brainSWX[6][bsw::FLX + 1].setF(2.0f);
    brainSWX[6][bsw::FHX + 1].setF(4.0f);
    view.setDemoNumber(8);
    view.updateBSNString(6);
    EXPECT_EQ(view.overlayText("BSN0"), "BS0  :(95.0, 100.0, 0.0, 60.0)");
    EXPECT_EQ(view.overlayText("BSN2"), "BS2 :(95.0, 100.0, 2.0, 4.0)");
    EXPECT_EQ(view.overlayText("BSN9"), "BS   :( L-H coherence,  L-H Hz)");

    // Squares-only definitions: best band and epoch; BS0 is never rewritten here.
    brainSWX[6][bsw::BrainSWCMode + 1].setI(12);
    setCount(peakSWcoherenceCount[6][2][0], 3.7f, 3.5f);
    view.updateonlyBSNString(6);
    EXPECT_EQ(view.overlayText("BSN2"), "BS2 :   (3, 3.500): (95.0, 100.0, 2.0, 4.0: 64)");
    EXPECT_EQ(view.overlayText("BSN0"), "BS0  :(95.0, 100.0, 0.0, 60.0)");
    EXPECT_EQ(view.overlayText("BSN9"), "BS   :   (count,Hz): ( L-H coherence, L-H Hz: Epock)");
    brainSWX[1][bsw::BrainSWCMode + 1].setI(3);
    view.updateonlyBSNString(1);
    EXPECT_EQ(view.overlayText("BSN2"), "BS2 :   (0, 0.000): (1.5, 3.2, 2.0, 4.0: 48)");
    EXPECT_EQ(view.overlayText("BSN9"), "BS   :   (count,Hz): ( L-H \xC2\xB5V,   L-H Hz: Epock)");
    for (int code : {-1, 12, 99}) EXPECT_EQ(view3d::epochRowsOfCode(code), 64);
    EXPECT_EQ(view3d::epochRowsOfCode(11), 1);
}

TEST_F(View3DTest, PeakLinesLabelsAndLegend) {
    AM3DSpectrumGLView view;
    const float gains[4] = {1, 0.5f, 2, 1};
    for (int c = 0; c < 4; ++c) {
        displayGainX[c] = gains[c];
        for (int p = 0; p < 3; ++p) {
            PeakfftPowerFV[c][0][p].value = 10.0f - p;
            PeakfftPowerFV[c][0][p].hz = 5.0f * (p + 1);
        }
    }
    view.updatePeak4String();
    EXPECT_EQ(view.overlayText("peak1"),
              "CH 2 peak power (\xC2\xB5V,Hz) 1:(20.0, 5.0), 2:(18.0, 10.0), 3:(16.0, 15.0)");
    EXPECT_EQ(view.overlayText("peak2"),
              "CH 3 peak power (\xC2\xB5V,Hz) 1:(5.0, 5.0), 2:(4.5, 10.0), 3:(4.0, 15.0)");
    view.updatePeak0String(3);
    EXPECT_EQ(view.overlayText("peak0").substr(0, 4), "CH 4");
    view.updateBrainString();
    EXPECT_EQ(view.overlayText("Coherence24"), "Coherence CH 2 & CH 4");
    EXPECT_EQ(view.overlayText("SMR"), "L: BetaLow/SMR:13..15Hz");
    EXPECT_EQ(view.overlayText("AllBand"),
              "E:Eye(0..1), D:Delta(2..4), T:Theta(5..7), A:Alpha(8..12), L:BetaLow/SMR(13..15), "
              "M:BetaMiddle(16..20), H:BetaHigh(21..30), G:Gamma(31..40) Hz");
    for (auto& g : displayGainX) g = 1;
}

// ---- drawn ------------------------------------------------------------------------------------

class OverlayDrawTest : public View3DTest {
  protected:
    void SetUp() override {
        View3DTest::SetUp();
        if (!platform::gl::offscreenAvailable()) GTEST_SKIP() << "no offscreen OpenGL here";
        for (int c = 0; c < 4; ++c) {
            displayGainX[c] = 1;
            for (int p = 0; p < 3; ++p)
                PeakfftPowerFV[c][0][p].value = 3.0f, PeakfftPowerFV[c][0][p].hz = 9.0f;
        }
    }
    void TearDown() override {
        view.reset();
        inputScale = 1.0;
        platform::gl::OffscreenContext::clearCurrent();
        View3DTest::TearDown();
    }
    // A view of width w on selection n, drawn until its glide has landed.
    platform::ImageRGBA draw(int w, int n, const std::string& name, bool bsInfo = false) {
        view = std::make_unique<AM3DSpectrumGLView>(platform::NSMakeRect(0, 0, w, 600));
        view->setBackgroundColor({0, 0, 0, 1});
        view->setBSinfo(bsInfo ? 1 : 0);
        platform::ImageRGBA img;
        EXPECT_TRUE(view->renderContent(img));
        inputScale = 0;  // no model over the empty scene
        view->setDemoNumber(n);
        for (int i = 0; i < 11; ++i) EXPECT_TRUE(view->renderContent(img));
        platform::writePNG(img, testOutputPath("spectrum3d", name + ".png"));
        return img;
    }
    // Pixels within the box at (x, y) from the top-left, w x h, brighter than the black clear.
    static int lit(const platform::ImageRGBA& img, int x, int y, int w, int h) {
        int n = 0;
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) {
                const auto p = img.at(i, j);
                n += p[0] + p[1] + p[2] > 60;
            }
        return n;
    }
    std::unique_ptr<AM3DSpectrumGLView> view;
};

TEST_F(OverlayDrawTest, PeakLinesAndLegendOnlyAbove800Points) {
    const platform::ImageRGBA narrow = draw(800, 0, "overlay-800");
    const platform::ImageRGBA wide = draw(801, 0, "overlay-801");
    // peak0 at (10, 10), the legend at the right from half the height + 30.
    EXPECT_EQ(lit(narrow, 10, 10, 120, 12), 0);
    EXPECT_GT(lit(wide, 10, 10, 120, 12), 50);
    EXPECT_EQ(lit(narrow, 800 - 133, 330, 100, 60), 0);
    EXPECT_GT(lit(wide, 801 - 133, 330, 100, 60), 50);
    // "Left", "Right" and "Coherence" along the bottom at both widths.
    for (const platform::ImageRGBA* img : {&narrow, &wide}) {
        EXPECT_GT(lit(*img, 800 / 4 - 20, 580, 30, 15), 10);
        EXPECT_GT(lit(*img, 800 / 2 - 20, 580, 50, 15), 10);
    }
}

TEST_F(OverlayDrawTest, TwoBrainLabelsOnlyInTheLabelWindow) {
    const platform::ImageRGBA shown = draw(801, 13, "overlay-two-brain");
    // "Left CH 1" at (W/10*4 - 30, H/10*7); preset 0 of layout 3 sits in the label window.
    EXPECT_GT(lit(shown, 801 * 4 / 10 - 30, 420, 40, 12), 10);
    view->sphi = 100;
    platform::ImageRGBA turned;
    ASSERT_TRUE(view->renderContent(turned));
    EXPECT_EQ(lit(turned, 801 * 4 / 10 - 30, 420, 40, 12), 0);
}

TEST_F(OverlayDrawTest, SingleSourceColumnsAndACoherenceRowColumn) {
    platform::ImageRGBA columns = draw(800, 2, "overlay-ch1-info", true);
    setCount(peakSWfftCount[0][1][0], 5.0f, 1.0f);  // the selection cleared the tables
    ASSERT_TRUE(view->renderContent(columns));
    const view3d::OverlayLayout L = view3d::overlayLayout(800, 600);
    // The camera line and value column on the right, the definitions on the left.
    EXPECT_GT(lit(columns, static_cast<int>(L.x0), static_cast<int>(L.y0), 150, 12), 50);
    EXPECT_GT(lit(columns, 10, static_cast<int>(L.y0) + 20, 120, 12), 50);
    EXPECT_EQ(view->overlayText("BS1"), "BS1 1:(5, 1.000), 2:(0, 0.000), 3:(0, 0.000)");
    // The single-channel peak line at (W - 400, 10).
    EXPECT_GT(lit(columns, 400, 10, 100, 12), 30);

    // Squares only on the pair display: rows 0, 1 and the coherence row 4, whose column
    // starts at half the height, one sixth of the right column's x.
    view = std::make_unique<AM3DSpectrumGLView>(platform::NSMakeRect(0, 0, 800, 600));
    view->setBackgroundColor({0, 0, 0, 1});
    view->setBSinfo(1);
    platform::ImageRGBA img;
    ASSERT_TRUE(view->renderContent(img));
    inputScale = 0;
    view->setViewShowMainX(0);
    for (int i = 0; i < 11; ++i) ASSERT_TRUE(view->renderContent(img));
    platform::writePNG(img, testOutputPath("spectrum3d", "overlay-squares-only.png"));
    EXPECT_GT(lit(img, static_cast<int>(L.x0 / 6), 300, 150, 12), 50);
    EXPECT_EQ(view->overlayText("BSN9"), "BS   :   (count,Hz): ( L-H coherence, L-H Hz: Epock)");
}
