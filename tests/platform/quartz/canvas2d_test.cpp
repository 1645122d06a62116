#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/quartz/canvas2d.h"
#include "tests/support/test_output.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {
bool near(std::array<uint8_t, 4> p, int r, int g, int b, int tolerance = 8) {
    return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance &&
           std::abs(p[2] - b) <= tolerance;
}
// Pixels of a colour within a rectangle of image rows/columns.
int countDark(const ImageRGBA& img, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            auto p = img.at(x, y);
            if (p[3] > 128 && p[0] < 100 && p[1] < 100 && p[2] < 100) ++n;
        }
    return n;
}
}  // namespace

TEST(Canvas2D, DrawsWithTheOriginBottomLeft) {
    Canvas2D c(200, 100);
    c.setFillColor(Color::white());
    c.fillRect(NSMakeRect(0, 0, 200, 100));
    c.setRGBFillColor(1, 0, 0, 1);
    c.fillRect(NSMakeRect(0, 0, 50, 20));  // bottom left
    c.setRGBStrokeColor(0, 0, 1, 1);
    c.setLineWidth(4);
    c.strokeLine(100, 90, 190, 90);  // near the top
    c.setRGBFillColor(0, 0.5, 0, 0.5);
    c.fillEllipseInRect(NSMakeRect(120, 20, 40, 40));
    c.clearRect(NSMakeRect(190, 0, 10, 10));
    ImageRGBA img = c.image();
    ASSERT_EQ(img.width, 200);
    EXPECT_TRUE(near(img.atBottomLeft(10, 10), 255, 0, 0));
    EXPECT_TRUE(near(img.at(10, 10), 255, 255, 255));
    EXPECT_TRUE(near(img.atBottomLeft(150, 90), 0, 0, 255));
    EXPECT_TRUE(near(img.atBottomLeft(140, 40), 128, 191, 128, 12));  // half green over white
    EXPECT_TRUE(near(img.atBottomLeft(121, 21), 255, 255, 255));      // outside the circle
    EXPECT_EQ(img.atBottomLeft(195, 5)[3], 0);
    EXPECT_TRUE(c.writePNG((testOutputFolder("quartz") / "shapes.png").string()));
}

TEST(Canvas2D, StateTransformsAndClipRestore) {
    Canvas2D c(100, 100);
    c.saveGState();
    c.translate(50, 50);
    c.rotate(M_PI / 2);
    c.setRGBFillColor(0, 0, 1, 1);
    c.fillRect(NSMakeRect(0, 0, 40, 10));  // rotated: now from (40..50, 50..90)
    c.restoreGState();
    c.saveGState();
    c.beginPath();
    c.addRect(NSMakeRect(0, 0, 10, 10));
    c.clip();
    c.setRGBFillColor(1, 0, 0, 1);
    c.fillRect(NSMakeRect(0, 0, 100, 100));
    c.restoreGState();
    ImageRGBA img = c.image();
    EXPECT_TRUE(near(img.atBottomLeft(45, 80), 0, 0, 255));
    EXPECT_EQ(img.atBottomLeft(60, 60)[3], 0);
    EXPECT_TRUE(near(img.atBottomLeft(5, 5), 255, 0, 0));
    EXPECT_EQ(img.atBottomLeft(20, 20)[3], 0);
    EXPECT_EQ(c.image().at(0, 0)[3], 0);
}

TEST(Canvas2D, TextSitsOnItsBaselineUpright) {
    Canvas2D c(240, 60);
    c.setFillColor(Color::white());
    c.fillRect(NSMakeRect(0, 0, 240, 60));
    c.setFillColor(Color::black());
    c.selectFont("Helvetica-Bold", 24);
    Size size = c.textSize("Alpha 10 Hz");
    EXPECT_GT(size.width, 80);
    EXPECT_GT(size.height, 20);
    c.showTextAtPoint(10, 20, "Alpha 10 Hz");
    ImageRGBA img = c.image();
    c.writePNG((testOutputFolder("quartz") / "text.png").string());
    int rowsFromTop20to40 = countDark(img, 0, 20, 240, 40);  // above the baseline (y 20..40 from bottom)
    int belowBaseline = countDark(img, 0, 45, 240, 60);      // descender area only
    EXPECT_GT(rowsFromTop20to40, 200);
    EXPECT_LT(belowBaseline, rowsFromTop20to40 / 5);
    // Upright: the capital A's apex is above its wide base.
    int apex = countDark(img, 10, 18, 30, 24), base = countDark(img, 10, 34, 30, 40);
    EXPECT_LT(apex, base);
}

TEST(Canvas2D, ImagesRoundTripThroughPngAndDrawUpright) {
    ImageRGBA src(4, 2);
    for (int x = 0; x < 4; ++x) {
        src.row(0)[x * 4 + 0] = 255;  // top row red
        src.row(0)[x * 4 + 3] = 255;
        src.row(1)[x * 4 + 2] = 255;  // bottom row blue, half transparent
        src.row(1)[x * 4 + 3] = 128;
    }
    std::string path = (testOutputFolder("quartz") / "roundtrip.png").string();
    ASSERT_TRUE(writePNG(src, path));
    auto back = readPNG(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->at(1, 0), (std::array<uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_EQ(back->at(1, 1), (std::array<uint8_t, 4>{0, 0, 255, 128}));
    EXPECT_FALSE(readPNG((testOutputFolder("quartz") / "missing.png").string()));

    Canvas2D c(40, 20);
    c.drawImage(NSMakeRect(0, 0, 40, 20), src);
    ImageRGBA img = c.image();
    EXPECT_TRUE(near(img.atBottomLeft(20, 15), 255, 0, 0));
    EXPECT_TRUE(near(img.atBottomLeft(20, 3), 0, 0, 255));
}

TEST(Canvas2D, PdfPageIsWritten) {
    fs::path path = testOutputFolder("quartz") / "drawing.pdf";
    fs::remove(path);
    {
        auto pdf = Canvas2D::pdf(path.string(), 300, 200);
        ASSERT_TRUE(pdf->isValid());
        pdf->setRGBFillColor(0, 0, 1, 1);
        pdf->fillRect(NSMakeRect(10, 10, 100, 50));
        pdf->selectFont("Times", 12);
        pdf->showTextAtPoint(10, 100, "BS1");
        pdf->finish();
    }
    std::ifstream in(path, std::ios::binary);
    std::string head(5, '\0');
    in.read(head.data(), 5);
    EXPECT_EQ(head, "%PDF-");
}

TEST(QuartzView, RendersItsDrawingAtItsSize) {
    struct Bars : QuartzView {
        using QuartzView::QuartzView;
        void drawRect(Canvas2D& c, Rect dirty) override {
            c.setFillColor(Color::black());
            c.fillRect(dirty);
            c.setRGBFillColor(0, 1, 0, 1);
            c.fillRect(NSMakeRect(0, 0, 10, dirty.size.height * 0.5));
        }
    } view(NSMakeRect(5, 5, 60, 40));
    ASSERT_TRUE(view.drawsContent());
    ImageRGBA img;
    ASSERT_TRUE(view.renderContent(img));
    EXPECT_FALSE(view.needsDisplay());
    EXPECT_EQ(img.width, 60);
    EXPECT_EQ(img.height, 40);
    EXPECT_TRUE(near(img.atBottomLeft(5, 5), 0, 255, 0));
    EXPECT_TRUE(near(img.atBottomLeft(5, 30), 0, 0, 0));
}
