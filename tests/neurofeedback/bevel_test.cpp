// The bevel view: picking and dragging control points, the twirl timer's angle, the image
// operations of its chain (a twirl of radius 0 changes nothing) and the relief it draws.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "desktop/neurofeedback/CIBevelView.h"
#include "platform/appkit/event.h"
#include "platform/appkit/window.h"
#include "platform/foundation/runloop.h"
#include "platform/gl/displays.h"
#include "platform/gl/offscreen.h"
#include "platform/quartz/canvas2d.h"
#include "platform/quartz/image_filters.h"
#include "tests/support/test_output.h"

using platform::Point;

namespace {

class Bevel : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::RunLoop::bindMainThread();
        platform::RunLoop::main().reset();
        platform::RunLoop::main().useVirtualClock();
    }
    void TearDown() override { platform::RunLoop::main().reset(); }
    static platform::Event click(Point p) {
        return platform::Event::mouse(platform::EventType::LeftMouseDown, p);
    }
};

TEST_F(Bevel, AClickPicksTheNearestPointWithin100PointsAndDragsIt) {
    CIBevelView view({{0, 0}, {400, 440}});
    struct Case {
        const char* name;
        Point at;
        unsigned picked;
    };
    const Case cases[] = {
        {"near point 2", {160, 250}, 2},
        // 150 points from every point: the point chosen before moves.
        {"far from all", {350, 90}, 2},
        // Points 3 (100, 320) and 4 (200, 400) at equal distance: the lower index.
        {"a tie", {150, 360}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.mouseDown(click(c.at));
        EXPECT_EQ(view.currentPoint, c.picked);
        EXPECT_EQ(CIBevelView::points()[c.picked], c.at);
    }
    // After creation the first point is the one a far click moves.
    CIBevelView fresh({{0, 0}, {400, 440}});
    fresh.mouseDown(click({390, 5}));
    EXPECT_EQ(fresh.currentPoint, 0u);
    EXPECT_EQ(CIBevelView::points()[0], (Point{390, 5}));
}

TEST_F(Bevel, TheTimerTurnsTheTwirlAngleAndBuildsThePictureOnce) {
    CIBevelView view({{0, 0}, {300, 440}});
    EXPECT_FALSE(view.image());
    platform::RunLoop::main().advance(1.0 / 30 + 1e-6);
    ASSERT_TRUE(view.image());
    EXPECT_NEAR(view.angleTime, 1.0 / 30, 1e-9);
    EXPECT_NEAR(view.twirlAngle, -0.2 * std::sin(5.0 / 30), 1e-6);
    // The picture is rebuilt only after a drag drops the line image.
    EXPECT_TRUE(view.hasLineImage());
    view.mouseDragged(platform::Event::mouse(platform::EventType::LeftMouseDragged, {120, 200}));
    EXPECT_FALSE(view.hasLineImage());
    platform::RunLoop::main().advance(1.0 / 30);
    EXPECT_TRUE(view.hasLineImage());
}

TEST_F(Bevel, ATwirlOfRadiusZeroLeavesThePictureUnchanged) {
    platform::Canvas2D canvas(64, 48);
    canvas.setFillColor({0.9, 0.2, 0.1, 1});
    canvas.fillRect({{5, 5}, {30, 20}});
    canvas.setStrokeColor({0.1, 0.3, 1, 1});
    canvas.setLineWidth(4);
    canvas.strokeLine(0, 40, 60, 2);
    const auto image = canvas.image();
    for (double angle : {0.0, 0.2, -3.0, 40.0})
        EXPECT_EQ(platform::twirlDistortion(image, {32, 24}, 0, angle).pixels, image.pixels) << angle;
    // A real radius moves pixels near the centre and none beyond it.
    const auto turned = platform::twirlDistortion(image, {32, 24}, 20, 1.5);
    EXPECT_NE(turned.pixels, image.pixels);
    EXPECT_EQ(turned.at(0, 0), image.at(0, 0));
    EXPECT_EQ(turned.at(63, 47), image.at(63, 47));
}

TEST_F(Bevel, TheHeightFieldRisesOverItsRadiusFromTheMasksEdge) {
    platform::Canvas2D mask(100, 20);
    mask.setFillColor({1, 1, 1, 1});
    mask.fillRect({{0, 0}, {100, 20}});
    mask.setFillColor({0, 0, 0, 1});
    mask.fillRect({{0, 0}, {1, 20}});  // the left column is outside
    const auto field = platform::heightFieldFromMask(mask.image(), 20);
    EXPECT_EQ(field.at(0, 10)[0], 0);
    EXPECT_GT(field.at(5, 10)[0], 0);
    EXPECT_LT(field.at(5, 10)[0], field.at(15, 10)[0]);
    EXPECT_EQ(field.at(40, 10)[0], 255);
    EXPECT_EQ(field.at(80, 10)[0], 255);
    // A level surface takes the shading image's centre; no height stays transparent.
    platform::ImageRGBA shading(3, 3);
    for (size_t i = 0; i < shading.pixels.size(); i += 4) shading.pixels[i + 3] = 255;
    shading.pixels[(1 * 3 + 1) * 4] = 200;
    const auto shaded = platform::shadedMaterial(field, shading, 160);
    EXPECT_EQ(shaded.at(80, 10)[0], 200);
    EXPECT_EQ(shaded.at(0, 10)[3], 0);
}

TEST_F(Bevel, TheReliefIsDrawnThroughOpenGL) {
    if (!platform::gl::offscreenAvailable()) GTEST_SKIP() << "no offscreen OpenGL";
    CIBevelView view({{0, 0}, {300, 440}});
    EXPECT_EQ(view.shadingImage().width, 128);  // the bundled lightball
    platform::RunLoop::main().advance(1.0 / 30 + 1e-6);
    platform::ImageRGBA image;
    ASSERT_TRUE(view.renderContent(image));
    platform::writePNG(image, testOutputPath("neurofeedback", "bevel-relief.png"));
    ASSERT_EQ(image.width, 300);
    // The curve's start (200, 20) is lit; a corner far from the curve stays clear.
    const auto on = image.atBottomLeft(200, 22);
    EXPECT_GT(on[0] + on[1] + on[2], 100);
    EXPECT_EQ(image.atBottomLeft(290, 430)[3], 0);
}

}  // namespace

namespace {

TEST_F(Bevel, AContextIsMadeAgainOnlyOnAnotherDisplay) {
    if (!platform::gl::offscreenAvailable()) GTEST_SKIP() << "no offscreen OpenGL";
    platform::gl::setDisplaySource([] {
        std::vector<platform::gl::DisplayDescription> displays(2);
        displays[0] = {7, 1, {{0, 0}, {1280, 800}}, {}};
        displays[1] = {9, 2, {{1280, 0}, {1280, 800}}, {}};
        return std::optional(displays);
    });
    platform::Window window({{100, 100}, {320, 460}});
    auto* view = static_cast<CIBevelView*>(
        window.contentView().addSubview(std::make_unique<CIBevelView>(platform::Rect{{0, 0}, {300, 440}})));
    platform::ImageRGBA image;
    ASSERT_TRUE(view->renderContent(image));
    EXPECT_EQ(view->contextDisplay(), 7u);
    EXPECT_EQ(view->contextsMade(), 1);
    window.setFrameOrigin({600, 200});  // same display
    ASSERT_TRUE(view->renderContent(image));
    EXPECT_EQ(view->contextsMade(), 1);
    window.setFrameOrigin({1500, 200});  // the other one
    ASSERT_TRUE(view->renderContent(image));
    EXPECT_EQ(view->contextDisplay(), 9u);
    EXPECT_EQ(view->contextsMade(), 2);
    view->setContextOptions();
    ASSERT_TRUE(view->renderContent(image));
    EXPECT_EQ(view->contextsMade(), 3);
    platform::gl::setDisplaySource({});
}

}  // namespace
