// Graphics drawn off screen, checked at pixels; each render is saved as a PNG in the
// test's output folder for a look. The document's TIFF shows the same pixels
// on transparency and its PDF is one page of the drawing's size.
#include <cstdlib>
#include <string>

#include "desktop/editor/Xelo4Image.h"
#include "desktop/editor/Xelo4RenderingView.h"
#include "desktop/editor/Xelo4TextArea.h"
#include "desktop/editor/shapes.h"
#include "platform/quartz/drawing_export.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/test_output.h"

namespace {

using platform::Color;
using Pixel = std::array<uint8_t, 4>;

constexpr Pixel kWhite{255, 255, 255, 255};

// Renders graphics as the rendering view draws them into a frame of (0, 0, side, side).
platform::ImageRGBA render(const std::vector<GraphicPtr>& graphics, const std::string& png, int side = 160) {
    Xelo4RenderingView view(GraphicRect{0, 0, static_cast<double>(side), static_cast<double>(side)},
                            graphics);
    platform::ImageRGBA image;
    EXPECT_TRUE(view.renderContent(image));
    platform::writePNG(image, testOutputPath("editor", png));
    return image;
}

bool near(Pixel a, Pixel b, int tolerance = 3) {
    for (int k = 0; k < 4; ++k)
        if (std::abs(a[k] - b[k]) > tolerance) return false;
    return true;
}

std::shared_ptr<Xelo4Rectangle> filledRectangle(GraphicRect bounds, Color fill) {
    auto r = std::make_shared<Xelo4Rectangle>();
    r->setBounds(bounds);
    r->setFillColor(fill);
    r->setDrawsStroke(false);
    return r;
}

class Rendering : public EditorTest {};

}  // namespace

TEST_F(Rendering, TheFirstGraphicIsInFront) {
    auto front = filledRectangle({20, 20, 60, 60}, {1, 0, 0, 1});
    auto back = filledRectangle({50, 50, 60, 60}, {0, 0, 1, 1});
    auto image = render({front, back}, "overlap.png");
    EXPECT_EQ(image.at(60, 60), (Pixel{255, 0, 0, 255})) << "index 0 covers index 1";
    EXPECT_EQ(image.at(100, 100), (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(image.at(5, 5), kWhite);
    EXPECT_EQ(image.at(30, 100), kWhite);
}

TEST_F(Rendering, OvalsLeaveTheCornersOfTheirBounds) {
    auto oval = std::make_shared<Xelo4Circle>();
    oval->setBounds({10, 10, 120, 60});
    oval->setFillColor(Color{0, 0.6, 0, 1});
    oval->setStrokeLineWidth(2);
    auto image = render({oval}, "oval.png");
    EXPECT_EQ(image.at(14, 14), kWhite);
    EXPECT_EQ(image.at(126, 66), kWhite);
    EXPECT_EQ(image.at(70, 40), (Pixel{0, 153, 0, 255}));
    EXPECT_EQ(image.at(70, 10), (Pixel{0, 0, 0, 255})) << "the stroke on the top edge";
}

TEST_F(Rendering, AThickStrokeBeyondTheBoundsIsDrawnWhole) {
    auto box = std::make_shared<Xelo4Rectangle>();
    box->setBounds({50, 50, 40, 40});
    box->setStrokeLineWidth(20);
    box->setStrokeColor(Color{0.5, 0, 0.5, 1});
    auto image = render({box}, "thick-stroke.png");
    // The stroke reaches 10 units past each edge, inside the drawing bounds (12 past).
    for (auto [x, y] : {std::pair{41, 70}, {98, 70}, {70, 41}, {70, 98}, {41, 41}})
        EXPECT_TRUE(near(image.at(x, y), Pixel{128, 0, 128, 255})) << x << "," << y;
    EXPECT_EQ(image.at(38, 70), kWhite);
    EXPECT_EQ(image.at(70, 70), kWhite) << "no fill";
}

TEST_F(Rendering, AFlippedImageDrawsMirrored) {
    auto image = std::make_shared<Xelo4Image>();
    PicturePtr picture = pictureFromPixels(gradientPicture(40, 30));
    image->setImage(picture);
    image->makeNaturalSize();
    image->moveBy(10, 20);
    auto upright = render({image}, "image.png");
    image->setFlippedHorizontally(true);
    auto mirrored = render({image}, "image-mirrored.png");
    image->setFlippedHorizontally(false);
    image->setFlippedVertically(true);
    auto upsideDown = render({image}, "image-upside-down.png");
    for (auto [x, y] : {std::pair{0, 0}, {39, 0}, {5, 29}, {20, 15}}) {
        EXPECT_TRUE(near(upright.at(10 + x, 20 + y), picture->pixels.at(x, y))) << x << "," << y;
        EXPECT_TRUE(near(mirrored.at(10 + x, 20 + y), picture->pixels.at(39 - x, y))) << x << "," << y;
        EXPECT_TRUE(near(upsideDown.at(10 + x, 20 + y), picture->pixels.at(x, 29 - y))) << x << "," << y;
    }
    EXPECT_EQ(upright.at(9, 19), kWhite);
}

TEST_F(Rendering, TextAreasDrawTheirGlyphsInsideTheirBounds) {
    auto text = std::make_shared<Xelo4TextArea>();
    text->setContents(platform::AttributedString("Xelo", {"Helvetica-Bold", 28, std::nullopt}));
    text->setBounds({20, 30, 10, 15});
    text->makeNaturalSize();
    GraphicRect b = text->bounds();
    EXPECT_GT(b.width, 50);
    EXPECT_GT(b.height, 28);
    auto image = render({text}, "text.png");
    int inside = 0, outside = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            bool dark = image.at(x, y)[0] < 128;
            bool in = x >= b.x && x < b.maxX() && y >= b.y && y < b.maxY();
            (in ? inside : outside) += dark;
        }
    EXPECT_GT(inside, 100) << "the glyphs are drawn";
    EXPECT_EQ(outside, 0);
}

TEST_F(Rendering, SelectedGraphicsShowShadowedKnobs) {
    auto box = std::make_shared<Xelo4Rectangle>();
    box->setBounds({50, 50, 40, 30});
    box->setStrokeColor(Color{0, 0, 1, 1});
    platform::Canvas2D canvas(120, 120, platform::Origin::TopLeft);
    box->drawInView(canvas, nullptr, true);
    canvas.writePNG(testOutputPath("editor", "knobs.png"));
    auto image = canvas.image();
    Pixel knob{115, 115, 115, 255}, shadow{0, 0, 0, 255};
    EXPECT_EQ(image.at(47, 47), knob) << "knob 1, its square from (47, 47)";
    EXPECT_EQ(image.at(52, 52), knob);
    EXPECT_EQ(image.at(53, 53), shadow) << "one unit right of and below the knob";
    EXPECT_EQ(image.at(46, 46)[3], 0);
    EXPECT_EQ(image.at(90, 80), knob) << "knob 8";
    EXPECT_EQ(image.at(70, 80), knob) << "knob 7";
}

TEST_F(Rendering, TheDocumentsTIFFAndPDFShowTheDrawing) {
    auto front = filledRectangle({20, 20, 60, 60}, {1, 0, 0, 1});
    auto back = filledRectangle({50, 50, 60, 60}, {0, 0, 1, 1});
    Xelo4DrawDocument document;
    document.insertGraphic(back, 0);
    document.insertGraphic(front, 0);
    GraphicRect area = Xelo4DrawDocument::drawingBoundsForGraphics(document.graphics());
    EXPECT_EQ(area, (GraphicRect{16, 16, 98, 98})) << "4 units around the fills";

    DocumentError error;
    auto tiff = document.TIFFRepresentationForGraphics(document.graphics(), &error);
    ASSERT_TRUE(tiff);
    auto decoded = platform::decodeTiff(*tiff);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 98);
    EXPECT_EQ(decoded->height, 98);
    platform::ImageRGBA onTransparency(decoded->width, decoded->height);
    onTransparency.pixels = decoded->rgba;
    platform::writePNG(onTransparency, testOutputPath("editor", "document-tiff.png"));
    auto view = render(document.graphics(), "document-view.png", 140);
    int transparent = 0, drawn = 0;
    for (int y = 0; y < decoded->height; ++y)
        for (int x = 0; x < decoded->width; ++x) {
            Pixel p = onTransparency.at(x, y);
            Pixel v = view.at(x + 16, y + 16);
            if (p[3] == 0) {
                ++transparent;
                EXPECT_EQ(v, kWhite) << x << "," << y;
            } else if (p[3] == 255) {
                ++drawn;
                EXPECT_EQ(p, v) << x << "," << y;
            }
        }
    EXPECT_GT(transparent, 1000) << "the corners of the area show nothing";
    EXPECT_EQ(drawn, 60 * 60 + 60 * 60 - 30 * 30);

    platform::Data pdf = document.PDFRepresentationForGraphics(document.graphics());
    std::string text(reinterpret_cast<const char*>(pdf.bytes()), pdf.length());
    EXPECT_EQ(text.rfind("%PDF", 0), 0u);
    EXPECT_NE(text.find("/MediaBox [ 0 0 98 98 ]"), std::string::npos);
    EXPECT_NE(text.find("/Count 1"), std::string::npos);
    EXPECT_GT(pdf.length(), platform::pdfOfPage(98, 98).length()) << "more than an empty page";
}
