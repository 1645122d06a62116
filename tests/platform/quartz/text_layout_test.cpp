// Styled-text edits, the text layout, flipped canvases, PDF in memory and PNG in memory.
#include <gtest/gtest.h>

#include <string>

#include "platform/quartz/attributed_string.h"
#include "platform/quartz/canvas2d.h"
#include "platform/quartz/image_decode.h"
#include "platform/quartz/text_layout.h"

using namespace platform;

namespace {
const TextAttributes kPlain{"Helvetica", 12, std::nullopt};
const TextAttributes kBold{"Helvetica-Bold", 12, Color{1, 0, 0, 1}};

AttributedString twoRuns() {
    AttributedString s("ab", kPlain);
    s.append("cd", kBold);
    return s;
}
}  // namespace

TEST(AttributedString, EditsKeepRunsCoveringTheText) {
    struct Row {
        const char* name;
        size_t start, length;
        const char* insert;
        std::string text;
        std::vector<std::pair<size_t, bool>> runs;  // length, bold
    };
    const Row rows[] = {
        {"insert in the first run", 1, 0, "X", "aXbcd", {{3, false}, {2, true}}},
        {"insert at the boundary takes the run before", 2, 0, "X", "abXcd", {{3, false}, {2, true}}},
        {"insert at the start takes the first run", 0, 0, "X", "Xabcd", {{3, false}, {2, true}}},
        {"replacing takes the first replaced character's run", 2, 2, "XY", "abXY", {{2, false}, {2, true}}},
        {"deleting across the boundary", 1, 2, "", "ad", {{1, false}, {1, true}}},
        {"deleting a whole run", 2, 2, "", "ab", {{2, false}}},
        {"everything away", 0, 4, "", "", {}},
        {"a range past the end is clamped", 3, 99, "", "abc", {{2, false}, {1, true}}},
    };
    for (const Row& row : rows) {
        AttributedString s = twoRuns();
        s.replaceCharacters(row.start, row.length, row.insert);
        EXPECT_EQ(s.string(), row.text) << row.name;
        ASSERT_EQ(s.runs().size(), row.runs.size()) << row.name;
        size_t at = 0;
        for (size_t k = 0; k < row.runs.size(); ++k) {
            EXPECT_EQ(s.runs()[k].start, at) << row.name;
            EXPECT_EQ(s.runs()[k].length, row.runs[k].first) << row.name;
            EXPECT_EQ(s.runs()[k].attributes == kBold, row.runs[k].second) << row.name;
            at += row.runs[k].first;
        }
    }
    AttributedString s = twoRuns();
    s.replaceCharacters(1, 2, AttributedString("--", kBold));
    EXPECT_EQ(s.string(), "a--d");
    EXPECT_EQ(s.runs().size(), 2u) << "neighbouring runs of one style merge";
    EXPECT_EQ(twoRuns().substring(1, 2), ([] {
                  AttributedString p("b", kPlain);
                  p.append("c", kBold);
                  return p;
              }()));
}

TEST(TextLayout, WrapsAtTheContainerAndLaysOutOnlyWhatFits) {
    TextLayout layout;
    EXPECT_FALSE(layout.hasGlyphsInContainer());
    layout.setText(AttributedString("alpha beta gamma delta", kPlain));
    Rect wide = layout.usedRect();
    EXPECT_GT(wide.size.width, 80);
    EXPECT_GT(wide.size.height, 10);
    EXPECT_LT(wide.size.height, 20) << "one line";
    layout.setContainerSize({60, 1000});
    Rect column = layout.usedRect();
    EXPECT_LE(column.size.width, 60);
    EXPECT_GT(column.size.height, 3 * wide.size.height - 1);
    layout.setContainerSize({60, wide.size.height * 2 + 1});
    EXPECT_NEAR(layout.usedRect().size.height, 2 * wide.size.height, 0.5) << "two lines fit";
    layout.setContainerSize({60, 5});
    EXPECT_FALSE(layout.hasGlyphsInContainer()) << "not even one line fits";
}

TEST(TextLayout, PlacesTheCaretAndFindsPositions) {
    TextLayout layout;
    layout.setText(AttributedString("a\xc2\xb5z", kPlain));  // the middle character is two bytes
    EXPECT_EQ(layout.nextPosition(1), 3u);
    EXPECT_EQ(layout.previousPosition(3), 1u);
    EXPECT_EQ(layout.nextPosition(4), 4u);
    EXPECT_EQ(layout.previousPosition(0), 0u);
    Rect start = layout.caretRect(0), end = layout.caretRect(4);
    EXPECT_EQ(start.origin.x, 0);
    EXPECT_GT(end.origin.x, start.origin.x);
    EXPECT_EQ(layout.characterIndexForPoint({-5, 5}), 0u);
    EXPECT_EQ(layout.characterIndexForPoint({end.origin.x + 50, 5}), 4u);
    auto selection = layout.selectionRects(0, 4);
    ASSERT_EQ(selection.size(), 1u);
    EXPECT_NEAR(selection[0].size.width, end.origin.x, 0.5);
    EXPECT_TRUE(layout.selectionRects(2, 2).empty());
}

TEST(TextLayout, DrawsInFlippedAndUnflippedCanvases) {
    TextLayout layout;
    layout.setText(AttributedString("HHHH", {"Helvetica-Bold", 20, std::nullopt}));
    for (Origin origin : {Origin::TopLeft, Origin::BottomLeft}) {
        Canvas2D canvas(100, 60, origin);
        canvas.setFillColor(Color::black());
        // The container's top-left corner 10 units from the image's top edge, either way.
        layout.draw(canvas, {5, origin == Origin::TopLeft ? 10.0 : 50.0});
        ImageRGBA image = canvas.image();
        int top = -1, bottom = -1;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (image.at(x, y)[3] > 128) {
                    if (top < 0) top = y;
                    bottom = y;
                }
        EXPECT_GE(top, 10) << static_cast<int>(origin);
        EXPECT_LE(bottom, 10 + layout.usedRect().size.height) << static_cast<int>(origin);
        EXPECT_GT(bottom - top, 10) << "upright glyphs, not a line";
    }
}

TEST(Canvas2DFlipped, PutsTheOriginTopLeftWithImagesUpright) {
    Canvas2D canvas(40, 30, Origin::TopLeft);
    EXPECT_TRUE(canvas.isFlipped());
    canvas.setFillColor({1, 0, 0, 1});
    canvas.fillRect({{0, 0}, {10, 5}});
    ImageRGBA picture(2, 2);
    picture.pixels = {0, 255, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};  // green over blue
    canvas.drawImage({{20, 10}, {10, 10}}, picture);
    ImageRGBA image = canvas.image();
    EXPECT_EQ(image.at(2, 2), (std::array<uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_EQ(image.at(2, 25)[3], 0);
    EXPECT_EQ(image.at(25, 11)[1], 255) << "the picture's top row at the top";
    EXPECT_EQ(image.at(25, 18)[2], 255);
}

TEST(Canvas2DFlipped, MakesPDFInMemory) {
    auto pdf = Canvas2D::pdfInMemory(120, 80, Origin::TopLeft);
    ASSERT_TRUE(pdf->isValid());
    pdf->setFillColor({0, 0, 1, 1});
    pdf->fillRect({{10, 10}, {20, 20}});
    Data bytes = pdf->finishPDF();
    std::string text(reinterpret_cast<const char*>(bytes.bytes()), bytes.length());
    EXPECT_EQ(text.rfind("%PDF", 0), 0u);
    EXPECT_NE(text.find("/MediaBox [ 0 0 120 80 ]"), std::string::npos);
    EXPECT_TRUE(pdf->finishPDF().empty()) << "the bytes were handed over";
}

TEST(EncodePNG, ReadsBackExactlyEvenWhereHalfTransparent) {
    ImageRGBA image(3, 2);
    for (size_t k = 0; k < image.pixels.size(); ++k) image.pixels[k] = static_cast<uint8_t>(k * 37 + 11);
    auto png = encodePNG(image);
    ASSERT_TRUE(png);
    auto info = readImageInfo(png->span());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->type, kImageTypePNG);
    auto back = decodeImage(png->span());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixels, image.pixels);
    EXPECT_FALSE(encodePNG(ImageRGBA()));
}
