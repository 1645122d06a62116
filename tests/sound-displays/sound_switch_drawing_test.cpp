// The sound editor's preview shape drawn into images whose ink is measured: the four shapes
// of a 400 x 300 view, dashes, the whole-number line width and the zoom. The PNGs stay in
// the test's output folder for a look.
#include <cmath>

#include "tests/sound-displays/sound_switch_fixture.h"
#include "tests/support/test_output.h"

namespace {

class SoundEditorDrawingTest : public SoundSwitchTest {};

struct Drawing {
    BezierViewSound view;
    platform::ImageRGBA image;
    Drawing(double width, double height) : view(platform::NSMakeRect(0, 0, width, height)) {
        view.setLineColor(platform::Color::black());
        view.setBackgroundColor(platform::Color::white());
        view.setLineWidth(2);
    }
    void draw(const std::string& png) {
        ASSERT_TRUE(view.renderContent(image));
        platform::writePNG(image,
                           (testOutputFolder("sound-displays") / ("sound-editor-" + png + ".png")).string());
    }
    bool ink(int x, int y) const {
        const int row = image.height - 1 - y;
        return image.pixels[static_cast<size_t>((row * image.width + x) * 4)] < 128;
    }
    // The dark pixels' extent along a row or a column, and their middle.
    std::pair<int, double> span(bool horizontal, int at) const {
        int first = -1, last = -1;
        const int n = horizontal ? image.width : image.height;
        for (int i = 0; i < n; ++i)
            if (horizontal ? ink(i, at) : ink(at, i)) {
                if (first < 0) first = i;
                last = i;
            }
        if (first < 0) return {0, 0};
        return {last - first + 1, (first + last + 1) / 2.0};
    }
};

}  // namespace

TEST_F(SoundEditorDrawingTest, ShapesOfA400By300ViewAreSizedByItsShorterSideAndCentred) {
    struct Case {
        int pathType;
        const char* png;
        double width, height;  // ink through the centre, line width 2 included
    };
    // s = 300: square side 260 / sqrt 2 = 183.85, circle 260, line 260.
    const Case cases[] = {
        {0, "square", 183.85 + 2, 183.85 + 2},
        {1, "circle", 262, 262},
        {3, "line", 260, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.png);
        Drawing d(400, 300);
        d.view.pathType = c.pathType;
        d.draw(c.png);
        const auto across = d.span(true, 150), down = d.span(false, 200);
        EXPECT_NEAR(across.first, c.width, 2.0);
        EXPECT_NEAR(down.first, c.height, 2.0);
        EXPECT_NEAR(across.second, 200, 1.0);
        EXPECT_NEAR(down.second, 150, 1.0);
    }
    Drawing arc(400, 300);
    arc.view.pathType = 2;
    arc.draw("arc");
    EXPECT_NEAR(arc.view.path.radius, 130.0, 1e-9);
    EXPECT_TRUE(arc.ink(200 + 130, 151));        // from the x axis
    EXPECT_TRUE(arc.ink(200 + 112, 150 + 65));   // through 30 degrees
    EXPECT_FALSE(arc.ink(200 + 65, 150 + 112));  // and not to 60
    // A type outside 0..3 draws the last shape again, with the current attributes.
    arc.view.pathType = 7;
    arc.view.setLineWidth(6);
    arc.draw("arc-again");
    EXPECT_EQ(arc.view.path.shape, BezierPath::Shape::arc);
    EXPECT_EQ(arc.view.path.lineWidth, 6);
}

TEST_F(SoundEditorDrawingTest, DashesWidthAndZoomFromTheWindowsControls) {
    BezierView& p = open();
    // Tag 2 dashes 8, 3, 8; tag 0 draws solid but keeps the dash lengths.
    platform::Matrix* types = p.lineTypeMatrix;
    types->selectCellAtRow(0, 2);
    p.changeLineType(types);
    EXPECT_EQ(p.dashCount, 3);
    Drawing dashed(400, 300);
    dashed.view.pathType = 3;
    dashed.view.changeLineType(types);
    dashed.draw("line-dashed");
    EXPECT_FALSE(dashed.ink(70 + 9, 150));  // the first gap after 8 units of ink
    EXPECT_TRUE(dashed.ink(70 + 3, 150));
    types->selectCellAtRow(0, 0);
    dashed.view.changeLineType(types);
    EXPECT_EQ(dashed.view.dashCount, 0);
    EXPECT_EQ(dashed.view.dashArray[0], 8.0f);
    dashed.draw("line-solid");
    EXPECT_EQ(dashed.span(true, 150).first, 260);

    moveSlider(p.lineWidthSlider, 2.7);
    EXPECT_EQ(p.lineWidth, 2.0f);
    EXPECT_EQ(p.LineWidthField()->stringValue(), "2");

    Drawing zoomed(300, 200);
    zoomed.view.setZoom(2);
    EXPECT_EQ(zoomed.view.frame().size, (platform::Size{600, 400}));
    EXPECT_EQ(zoomed.view.drawingBounds().size, (platform::Size{300, 200}));
    zoomed.draw("square-zoom2");
    EXPECT_NEAR(zoomed.span(true, 200).first, 2 * ((200 - 40) / std::sqrt(2.0) + 2), 4.0);
    zoomed.view.setZoom(1);
    EXPECT_EQ(zoomed.view.frame().size, (platform::Size{300, 200}));
}
