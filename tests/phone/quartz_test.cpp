// The drawing screens on a Cairo surface: the "Brain Rhythm" bars from the data block and
// the mesh palette, the lines, and the 0.1 s redraw while a screen is shown.
#include <gtest/gtest.h>

#include <cstring>

#include "phone/screens/BrainMesh.h"
#include "phone/screens/MainViewController.h"
#include "phone/screens/QuartzViewController.h"
#include "phone/runtime/controller.h"
#include "platform/quartz/canvas2d.h"
#include "tests/phone/fixture.h"

using namespace pulvane;

namespace {

struct Pixel {
    int r, g, b;
};

}  // namespace

class QuartzTest : public PhoneTest {
  protected:
    void SetUp() override {
        PhoneTest::SetUp();
        BrainMesh::shared().reset();
        BrainMesh::shared().reInitColorXZNb();  // palette type 5, as after the view's set-up
        std::memset(bYb, 0, sizeof bYb);
    }
    void TearDown() override {
        BrainMesh::shared().reset();
        PhoneTest::TearDown();
    }
    // The drawing on a canvas of the screen's view size.
    static platform::ImageRGBA draw(QuartzViewDelegate& drawing) {
        platform::Canvas2D canvas(320, 416, platform::Origin::TopLeft);
        QuartzView view(phone::CGRectMake(0, 0, 320, 416));
        drawing.drawView(view, canvas, view.bounds());
        return canvas.image();
    }
    static Pixel at(const platform::ImageRGBA& img, int x, int y) {
        const uint8_t* p = &img.pixels[static_cast<size_t>((y * img.width + x) * 4)];
        return {p[0], p[1], p[2]};
    }
    static bool isBackground(Pixel p) { return p.r < 3 && p.g < 4 && p.b == 255; }
    static bool isBlack(Pixel p) { return p.r + p.g + p.b == 0; }
    // The bar colour of row i: palette entry 255 − 8i.
    static Pixel barColour(int row) {
        const float* e = difambAXNb[255 - 8 * row];
        return {static_cast<int>(e[0] * 255 + 0.5), static_cast<int>(e[1] * 255 + 0.5), static_cast<int>(e[2] * 255 + 0.5)};
    }
    static void expectNear(Pixel got, Pixel want, const std::string& where) {
        EXPECT_NEAR(got.r, want.r, 2) << where;
        EXPECT_NEAR(got.g, want.g, 2) << where;
        EXPECT_NEAR(got.b, want.b, 2) << where;
    }
};

TEST_F(QuartzTest, AZeroBlockShowsOnlyTheBackgroundAndTheBands) {
    EXPECT_DOUBLE_EQ(RectDrawing::barLength(0, 0), 0.0);
    RectDrawing drawing;
    const auto img = draw(drawing);
    EXPECT_TRUE(isBackground(at(img, 20, 10)));
    EXPECT_TRUE(isBackground(at(img, 300, 400)));
    // Green band k = 0 (49..267, 17..53.8) over the black one moved by (4, 4).
    EXPECT_EQ(at(img, 100, 30).g, 255);
    EXPECT_EQ(at(img, 100, 30).r, 0);
    EXPECT_TRUE(isBlack(at(img, 269, 30)));      // the black band's right edge shows
    EXPECT_EQ(at(img, 100, 17 + 42 * 7 + 10).g, 102);  // band 7 at green 0.4
    // No bar at the rows' middle line: the band colour is untouched.
    EXPECT_EQ(at(img, 152, 24).g, 255);
    EXPECT_TRUE(platform::writePNG(img, testOutputPath("phone", "quartz-zero.png")));
}

TEST_F(QuartzTest, TheLargestByteGivesABarOf100AndTheOthersScale) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, uint8_t>> bytes;
        // Bars: row, right side?, expected length.
        std::vector<std::tuple<int, bool, double>> bars;
    };
    const Case cases[] = {
        {"byte 0 = 200 alone: the bottom-left bar", {{0, 200}}, {{31, false, 100}, {30, false, 0}, {31, true, 0}}},
        {"byte 63 = 255, byte 32 = 51", {{63, 255}, {32, 51}}, {{0, true, 100}, {31, true, 20}, {0, false, 0}}},
        {"bytes of 128 and more are lengths, never negative", {{40, 128}, {41, 255}}, {{22, true, 100}, {23, true, 128 * 100.0 / 255}}},
    };
    for (const Case& c : cases) {
        std::memset(bYb, 0, sizeof bYb);
        for (auto [k, v] : c.bytes) bYb[k] = v;
        RectDrawing drawing;
        const auto img = draw(drawing);
        for (auto [row, right, length] : c.bars) {
            const int y = 20 + 10 * row + 2;  // inside the bar, above its shadow
            const std::string where = std::string(c.name) + ", row " + std::to_string(row) + (right ? " right" : " left");
            if (length == 0) {
                const int x = right ? 161 : 149;
                EXPECT_NE(at(img, x, y).r, barColour(row).r) << where;  // no bar
                continue;
            }
            const int inside = right ? 160 + static_cast<int>(length) - 2 : 150 - static_cast<int>(length) + 1;
            const int beyond = right ? 160 + static_cast<int>(length) + 1 : 150 - static_cast<int>(length) - 2;
            expectNear(at(img, inside, y), barColour(row), where + " inside");
            EXPECT_NE(at(img, beyond, y).b, barColour(row).b) << where << " beyond";
            // The shadow: black, 4 lower and to the right, past the bar's far end on the right.
            if (right) {
                EXPECT_TRUE(isBlack(at(img, 160 + static_cast<int>(length) + 2, y + 5))) << where;
            }
        }
    }
    // The palette colours the rows: top row entry 255, bottom row entry 7 (type 5: blue rises).
    std::memset(bYb, 0, sizeof bYb);
    bYb[63] = 255;
    bYb[32] = 255;
    RectDrawing drawing;
    auto img = draw(drawing);
    expectNear(at(img, 200, 22), barColour(0), "top row");
    expectNear(at(img, 200, 20 + 310 + 2), barColour(31), "bottom row");
    EXPECT_TRUE(platform::writePNG(img, testOutputPath("phone", "quartz-bars.png")));
    // A new palette recolours the bars at the next redraw.
    BrainMesh::shared().resetColorXZNb(4);
    img = draw(drawing);
    expectNear(at(img, 200, 22), barColour(0), "top row, palette 4");
    EXPECT_EQ(barColour(0).r, 255);
}

TEST_F(QuartzTest, TheLinesScreenDrawsItsWhiteLines) {
    LineDrawing drawing;
    const auto img = draw(drawing);
    EXPECT_EQ(at(img, 160, 30).r, 255);
    EXPECT_EQ(at(img, 160, 30).b, 255);
    EXPECT_EQ(at(img, 40, 75).g, 255);    // on (10, 90) – (70, 60)
    EXPECT_EQ(at(img, 160, 135).g, 255);  // on (130, 150) – (190, 120)
    EXPECT_EQ(at(img, 100, 135).g, 0);    // between the separate segments
    EXPECT_TRUE(platform::writePNG(img, testOutputPath("phone", "quartz-lines-drawing.png")));
}

TEST_F(QuartzTest, EachShownScreenRedrawsOncePerTickAndStopsWhenLeft) {
    auto rhythm = QuartzViewController::brainRhythm();
    auto lines = QuartzViewController::lines();
    EXPECT_EQ(rhythm->title(), "Brain Rhythm");
    EXPECT_EQ(lines->title(), "Lines");
    EXPECT_NE(dynamic_cast<RectDrawing*>(rhythm->quartzViewDelegate()), nullptr);
    EXPECT_NE(dynamic_cast<LineDrawing*>(lines->quartzViewDelegate()), nullptr);

    auto nav = std::make_shared<phone::NavigationController>(std::make_shared<phone::ViewController>());
    auto window = phone::make<phone::Window>(phone::Screen::main().bounds());
    window->addSubview(nav->viewShared());
    nav->view()->setFrame(window->bounds());
    window->makeKeyAndVisible();
    // Both views have drawn once, so both hear the tick's notification.
    nav->pushViewController(lines, false);
    phone::Screen::main().paint();
    nav->popViewControllerAnimated(false);
    EXPECT_FALSE(lines->timerRunning());
    nav->pushViewController(rhythm, false);
    EXPECT_TRUE(rhythm->timerRunning());
    EXPECT_EQ(nav->navigationBar()->barStyle(), phone::BarStyle::Black);
    EXPECT_EQ(phone::Screen::main().statusBarStyle(), phone::Screen::StatusBarStyle::BlackOpaque);
    phone::Screen::main().paint();
    EXPECT_EQ(rhythm->quartzView()->frame(), rhythm->view()->bounds());  // it follows its container
    EXPECT_EQ(rhythm->view()->frame().size.height, 480 - 20 - 44);

    bYb[63] = 255;
    platform::RunLoop::main().advance(1.0 + 1e-6);
    EXPECT_EQ(rhythm->quartzView()->redrawRequests(), 10);
    EXPECT_EQ(lines->quartzView()->redrawRequests(), 0);  // its own flag: never set while hidden
    EXPECT_TRUE(phone::Screen::main().writePNG(testOutputPath("phone", "quartz-brain-rhythm.png"), 2.0));

    nav->popViewControllerAnimated(false);
    EXPECT_FALSE(rhythm->timerRunning());
    EXPECT_EQ(nav->navigationBar()->barStyle(), phone::BarStyle::Default);
    EXPECT_EQ(phone::Screen::main().statusBarStyle(), phone::Screen::StatusBarStyle::Default);
    platform::RunLoop::main().advance(1.0);
    EXPECT_EQ(rhythm->quartzView()->redrawRequests(), 10);

    nav->pushViewController(lines, false);
    platform::RunLoop::main().advance(0.3 + 1e-6);
    EXPECT_EQ(lines->quartzView()->redrawRequests(), 3);
    EXPECT_TRUE(phone::Screen::main().writePNG(testOutputPath("phone", "quartz-lines.png"), 2.0));
    nav->popViewControllerAnimated(false);
}

TEST_F(QuartzTest, TheMainMenuOffersBothDrawingScreens) {
    registerMainMenu();
    std::unique_ptr<AppDelegate> app = AppDelegate::loadMainInterface();
    auto* menu = dynamic_cast<MainViewController*>(app->navigationController->topViewController());
    ASSERT_NE(menu, nullptr);
    ASSERT_GE(menu->menuList().size(), 19u);
    auto* rhythm = dynamic_cast<QuartzViewController*>(menu->menuList()[13].viewController.get());
    auto* lines = dynamic_cast<QuartzViewController*>(menu->menuList()[18].viewController.get());
    ASSERT_NE(rhythm, nullptr);
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(rhythm->title(), "Brain Rhythm");
    EXPECT_EQ(lines->title(), "Lines");
}
