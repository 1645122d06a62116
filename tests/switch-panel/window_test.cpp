// The switch panel's window life (wake, move, close), its speech windows, and its drawing
// area drawn into images whose pixels are checked; the PNGs stay in the test's output folder.
#include <cmath>
#include <filesystem>

#include "tests/support/test_output.h"
#include "tests/switch-panel/fixture.h"

namespace {

class SwitchPanelWindowTest : public SwitchPanelTest {};

// A drawing area of the given size with a black line on white, drawn once.
struct Drawing {
    BezierView view;
    platform::ImageRGBA image;
    explicit Drawing(double width, double height) : view(platform::NSMakeRect(0, 0, width, height)) {
        view.setLineColor(platform::Color::black());
        view.setBackgroundColor(platform::Color::white());
        view.setLineWidth(2);
    }
    void draw(const std::string& png) {
        ASSERT_TRUE(view.renderContent(image));
        platform::writePNG(image, (testOutputFolder("switch-panel") / (png + ".png")).string());
    }
    // Whether the pixel at (x, y), counted from the bottom left, is dark.
    bool ink(int x, int y) const {
        const int row = image.height - 1 - y;
        return image.pixels[static_cast<size_t>((row * image.width + x) * 4)] < 128;
    }
    // The dark pixels' extent along a row or a column through the centre.
    int span(bool horizontal, int at) const {
        int first = -1, last = -1;
        const int n = horizontal ? image.width : image.height;
        for (int i = 0; i < n; ++i)
            if (horizontal ? ink(i, at) : ink(at, i)) {
                if (first < 0) first = i;
                last = i;
            }
        return first < 0 ? 0 : last - first + 1;
    }
};

}  // namespace

TEST_F(SwitchPanelWindowTest, WakeOpensTheWindowAndStartsTheTick) {
    BezierView& p = open();
    ASSERT_NE(p.BSWindow, nullptr);
    EXPECT_TRUE(p.BSWindow->isVisible());
    EXPECT_EQ(p.BSWindow->contentRect().size.width, 639);
    EXPECT_EQ(p.BSWindow->contentRect().size.height, 650);
    EXPECT_EQ(ShowWindowBSmixer, 1);
    EXPECT_EQ(stopWindFunction.load(), 1);
    EXPECT_EQ(MainScreenwidth, 1280);
    EXPECT_FLOAT_EQ(boundsBSMixer[2], static_cast<float>(p.BSWindow->frame().size.width));
    EXPECT_NE(log.text().find(" setBSMaxVsliderSaveX= 3\n"), std::string::npos);
    EXPECT_EQ(p.getMainScreenWidth(), 1280);
    p.setTheXWindow(p.BSWindow, 0);
    EXPECT_EQ(p.BSWindow->contentRect().size.width, 789);
    ASSERT_NE(p.timer, nullptr);
    EXPECT_TRUE(p.timer->isValid());
}

TEST_F(SwitchPanelWindowTest, MovingRecordsTheFrameAndClosingStopsTheTick) {
    BezierView& p = open();
    platform::Window* w = p.BSWindow;
    w->setFrameOrigin({200, 120});
    EXPECT_FLOAT_EQ(boundsBSMixer[0], 200.0f);
    EXPECT_FLOAT_EQ(boundsBSMixer[1], 120.0f);
    EXPECT_NE(log.text().find("origin.x:200 origin.y:120 \n"), std::string::npos);
    auto storage = count(didchangeupdateDataStorageHMNotification);
    tick();
    EXPECT_EQ(*storage, 1);
    w->close();
    EXPECT_EQ(ShowWindowBSmixer, 0);
    EXPECT_TRUE(p.tornDown());
    tick(5);
    EXPECT_EQ(*storage, 1);
    EXPECT_TRUE(openSwitchPanels().empty());
    // The panel no longer listens: a box edit in the 3D view reaches no one.
    platform::NotificationCenter::defaultCenter().post(BSwindowUpdateNotification);
    EXPECT_EQ(platform::NotificationCenter::defaultCenter().observerCount(BSwindowUpdateNotification), 0u);
}

TEST_F(SwitchPanelWindowTest, SpeechWindowsOpenInOrderUntilOneFails) {
    std::vector<int> built;
    for (int n : {1, 2, 4})
        platform::InterfaceRegistry::shared().add("MainMenuSpeechBS" + std::to_string(n),
                                                  [&built, n] { built.push_back(n); });
    BezierView& p = open();
    const int beeps = platform::beepCount();
    p.SetSpeech->performClick();
    EXPECT_EQ(built, (std::vector<int>{1, 2}));
    EXPECT_EQ(MainMenuSpeechBSwindow[1], 1);
    EXPECT_EQ(MainMenuSpeechBSwindow[2], 1);
    for (int n = 3; n <= 8; ++n) EXPECT_EQ(MainMenuSpeechBSwindow[n], 0) << n;
    EXPECT_NE(log.text().find("Failed to load MainMenuSpeech.nib"), std::string::npos);
    EXPECT_EQ(platform::beepCount(), beeps + 1);
    EXPECT_NE(log.text().find("MainMenuSpeechBS8window 0\n"), std::string::npos);
    // Open ones are not loaded again.
    p.SetOpenSpeech(1);
    EXPECT_EQ(built, (std::vector<int>{1, 2}));
    for (int n : {1, 2, 4})
        platform::InterfaceRegistry::shared().remove("MainMenuSpeechBS" + std::to_string(n));
}

TEST_F(SwitchPanelWindowTest, RepositionClosesTheOpenSpeechWindowsByScript) {
    BezierView& p = open();
    MainMenuSpeechBSwindow[2] = 1;
    MainMenuSpeechBSwindow[5] = 1;
    p.SetRePositionSpeechButton->performClick();
    EXPECT_EQ(scripts->texts(), (std::vector<std::string>{
                                    "tell application \"Xelo\"\ntry\nclose the window \"Brain Switch Mixer "
                                    "Speech Synthesizer Window 2\"\nend try\nend tell",
                                    "tell application \"Xelo\"\ntry\nclose the window \"Brain Switch Mixer "
                                    "Speech Synthesizer Window 5\"\nend try\nend tell"}));
    EXPECT_EQ(MainMenuSpeechBSwindow[2], 0);
    EXPECT_EQ(MainMenuSpeechBSwindow[5], 0);
}

TEST_F(SwitchPanelWindowTest, ShapesAreCentredAndSizedByTheSmallerSide) {
    struct Case {
        int pathType;
        const char* png;
        double width, height;  // expected ink extent through the centre, in pixels
    };
    // 500 x 400: m = 400, square side (400 - 40) / sqrt 2 = 254.56, circle 360, line 360;
    // the arc of radius 180 runs from 0 to 45 degrees.
    const Case cases[] = {
        {0, "square", 254.56 + 2, 254.56 + 2},
        {1, "circle", 360 + 2, 360 + 2},
        {3, "line", 360, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.png);
        Drawing d(500, 400);
        d.view.pathType = c.pathType;
        d.draw(c.png);
        EXPECT_NEAR(d.span(true, 200), c.width, 2.0);
        EXPECT_NEAR(d.span(false, 250), c.height, 2.0);
    }
    Drawing arc(500, 400);
    arc.view.pathType = 2;
    arc.draw("arc");
    EXPECT_TRUE(arc.ink(250 + 180, 201));        // starts on the x axis
    EXPECT_TRUE(arc.ink(250 + 127, 200 + 127));  // 45 degrees up
    EXPECT_FALSE(arc.ink(250, 200 + 180));       // and stops there
    EXPECT_FALSE(arc.ink(250 - 180, 200));
    EXPECT_NEAR(arc.view.path.radius, 180.0, 1e-9);
    // A square rotated by 45 degrees stands on a corner: its diagonal is the side times sqrt 2.
    Drawing turned(500, 400);
    turned.view.setAngle(45);
    turned.draw("square-45");
    EXPECT_NEAR(turned.span(true, 200), 360 + 2, 3.0);
}

TEST_F(SwitchPanelWindowTest, DashesCapsFillZoomAndWidth) {
    // Line type 3 dashes 9, 6, 3 (then 9 again): along the line, ink and gap runs.
    Drawing dashed(500, 400);
    dashed.view.pathType = 3;
    platform::Matrix types(platform::NSMakeRect(0, 0, 100, 20), 1, 4);
    types.selectCellWithTag(3);
    dashed.view.changeLineType(&types);
    EXPECT_EQ(dashed.view.dashCount, 3);
    dashed.draw("line-dashed");
    std::vector<int> runs;
    bool inInk = dashed.ink(70, 200);
    int run = 0;
    for (int x = 70; x < 130; ++x) {
        if (dashed.ink(x, 200) == inInk) {
            ++run;
        } else {
            runs.push_back(run);
            inInk = !inInk;
            run = 1;
        }
    }
    ASSERT_GE(runs.size(), 4u);
    EXPECT_EQ((std::vector<int>{runs[0], runs[1], runs[2], runs[3]}), (std::vector<int>{9, 6, 3, 9}));
    types.selectCellWithTag(0);
    dashed.view.changeLineType(&types);
    dashed.draw("line-solid");
    EXPECT_EQ(dashed.span(true, 200), 360);

    // A round cap reaches past the line's end by half the width.
    Drawing capped(500, 400);
    capped.view.pathType = 3;
    capped.view.setLineWidth(10);
    capped.view.capStyle = 2;
    capped.draw("line-round");
    EXPECT_NEAR(capped.span(true, 200), 370, 1.0);

    // Filled circle: the centre takes the fill colour.
    Drawing filled(300, 300);
    filled.view.pathType = 1;
    filled.view.filled = true;
    filled.view.setFillColor({1, 0, 0, 1});
    filled.draw("circle-filled");
    const size_t centre = static_cast<size_t>((150 * 300 + 150) * 4);
    EXPECT_EQ(filled.image.pixels[centre], 255);
    EXPECT_EQ(filled.image.pixels[centre + 1], 0);

    // Zoom 2 doubles the frame and the drawing, the bounds stay.
    Drawing zoomed(300, 300);
    zoomed.view.setZoom(2);
    EXPECT_EQ(zoomed.view.frame().size.width, 600);
    EXPECT_EQ(zoomed.view.frame().size.height, 600);
    EXPECT_EQ(zoomed.view.drawingBounds().size.width, 300);
    zoomed.draw("square-zoom2");
    EXPECT_EQ(zoomed.image.width, 600);
    EXPECT_NEAR(zoomed.span(true, 300), 2 * ((300 - 40) / std::sqrt(2.0) + 2), 4.0);

    // Width 2.7 gives 2, and so does its read-out.
    BezierView& p = open();
    moveSlider(p.lineWidthSlider, 2.7);
    EXPECT_EQ(p.lineWidth, 2.0f);
    EXPECT_EQ(p.LineWidthField()->stringValue(), "2");
    moveSlider(p.angleSlider, 33.6);
    EXPECT_FLOAT_EQ(p.angle, 33.6f);
    EXPECT_EQ(p.angleField()->stringValue(), "33");
}
