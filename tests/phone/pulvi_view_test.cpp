// The OpenGL ES view of the brain mesh, drawn offscreen: what a frame holds in each colour
// mode, the height byte, the rotations and the timer, the double tap, the teardown, the
// window by display mode, and the screen that starts and ends it. PNGs of the frames are
// saved per colour mode, in a wave mode and a data mode.
#include <gtest/gtest.h>

#include <GLES/gl.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "phone/screens/BrainMesh.h"
#include "phone/screens/MainViewController.h"
#include "phone/screens/PulviView.h"
#include "phone/screens/PulviXViewController.h"
#include "phone/runtime/controller.h"
#include "platform/gl/offscreen_gles.h"
#include "platform/quartz/canvas2d.h"
#include "tests/phone/fixture.h"

using namespace pulvane;

namespace {

// A delegate that only clears and resets the camera: the heights stay as the test set them.
class StillDelegate : public PulviViewDelegate {
  public:
    explicit StillDelegate(bool answersSetup = true) : answersSetup_(answersSetup) {}
    bool respondsToSetupView() const override { return answersSetup_; }
    void setupView(PulviView&) override {
        ++setups;
        glEnable(GL_DEPTH_TEST);
        glShadeModel(GL_SMOOTH);
    }
    void drawView(PulviView&) override {
        ++frames;
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glLoadIdentity();
    }
    int setups = 0, frames = 0;

  private:
    bool answersSetup_;
};

struct Rgb {
    int r, g, b;
};

}  // namespace

class PulviViewTest : public PhoneTest {
  protected:
    void SetUp() override {
        PhoneTest::SetUp();
        BrainMesh::shared().reset();
        resetMainScreenValues();
        XRotationMa = YRotationMa = 0;
    }
    void TearDown() override {
        BrainMesh::shared().reset();
        resetMainScreenValues();
        XRotationMa = YRotationMa = 0;
        PhoneTest::TearDown();
    }
    // A view of 240 × 360 pixels (the projection's 2 × 3 units at 120 pixels a unit).
    static std::shared_ptr<PulviView> makeView(PulviViewDelegate* delegate) {
        auto view = PulviView::create(phone::CGRectMake(0, 0, 240, 360));
        if (view) view->setDelegate(delegate);
        return view;
    }
    // The pixel showing model point (x, y) when no transform applies but the view's own.
    static Rgb at(const PulviView& view, double x, double y) {
        const auto& img = view.presentedImage();
        const int px = static_cast<int>((x + 1) / 2 * img.width);
        const int py = static_cast<int>((1 - (y + 1.5) / 3) * img.height);
        const uint8_t* p = &img.pixels[static_cast<size_t>((py * img.width + px) * 4)];
        return {p[0], p[1], p[2]};
    }
    static int litPixels(const platform::ImageRGBA& img) {
        int n = 0;
        for (size_t i = 0; i < img.pixels.size(); i += 4)
            if (img.pixels[i] || img.pixels[i + 1] || img.pixels[i + 2]) ++n;
        return n;
    }
};

TEST_F(PulviViewTest, TheHeightByteWrapsBelowTheOffsetAndStopsAt255) {
    struct Case {
        float h, a;
        int byte;
    };
    for (const Case c : {Case{9, 5, 1}, {1025, 5, 255}, {2000, 5, 255}, {0, 5, 255}, {5, 5, 0}, {-3, 5, 254},
                         {12.9f, 5, 1}, {0, 10, 254}, {0, 13, 253}, {NAN, 5, 255}, {-1e30f, 5, 0}})
        EXPECT_EQ(heightByte(c.h, c.a), c.byte) << c.h << " over " << c.a;
}

TEST_F(PulviViewTest, AStripHoldsSixVerticesACellWithTheColourRules) {
    float v[kStripVertices * 3];
    uint8_t col[kStripVertices * 4];
    static float flat[64][64];
    const MeshRule mesh1{true, false, {ByteSource::Height, ByteSource::Column, ByteSource::Row}, false};
    // The last strip: rows 31 and 32; cell 31 reaches column 32 (8 × 32 is limited to 255).
    buildStrip(flat, 31, 1.0f / 32, mesh1, 5, 10, v, col);
    const int corners[6][2] = {{31, 31}, {31, 32}, {32, 31}, {31, 32}, {32, 32}, {32, 31}};
    for (int n = 0; n < 6; ++n) {
        const int index = 31 * 6 + n, r = corners[n][0], c = corners[n][1];
        EXPECT_FLOAT_EQ(v[index * 3 + 0], 0.5f - r / 32.0f) << n;
        EXPECT_FLOAT_EQ(v[index * 3 + 1], 0.5f - c / 32.0f) << n;
        EXPECT_FLOAT_EQ(v[index * 3 + 2], 0.0f);
        EXPECT_EQ(col[index * 4 + 0], 255);
        EXPECT_EQ(col[index * 4 + 1], std::min(8 * c, 255)) << n;
        EXPECT_EQ(col[index * 4 + 2], std::min(8 * r, 255)) << n;
        EXPECT_EQ(col[index * 4 + 3], 255);
    }
    // Below the plane and K for n: z = −0.1 − h/10, bytes (K·r, K·c, Hc).
    flat[3][4] = 90;
    const MeshRule mesh2{false, true, {ByteSource::Row, ByteSource::Column, ByteSource::Height}, true};
    buildStrip(flat, 3, 1.0f / 21.333334f, mesh2, 10, 20, v, col);
    EXPECT_FLOAT_EQ(v[(4 * 6) * 3 + 2], static_cast<float>(-0.1 - static_cast<double>(90.0f / 10)));
    EXPECT_EQ(col[(4 * 6) * 4 + 0], 60);
    EXPECT_EQ(col[(4 * 6) * 4 + 1], 80);
    EXPECT_EQ(col[(4 * 6) * 4 + 2], 20);
    flat[3][4] = 0;
    // Data modes take the second grid for the rules that say so.
    inputImageOutputX = 12;
    EXPECT_EQ(meshGrid(mesh1), positdbB);
    EXPECT_EQ(meshGrid(mesh2), positdb);
    inputImageOutputX = 9;
    EXPECT_EQ(meshGrid(mesh1), positdb);
}

TEST_F(PulviViewTest, FlatHeightsInColourModeZeroShowMeshOneInFront) {
    StillDelegate still;
    auto view = makeView(&still);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(OpenGLESon, 1);
    EXPECT_EQ(view->backingWidth(), 240);
    EXPECT_EQ(view->backingHeight(), 360);
    EXPECT_DOUBLE_EQ(view->animationInterval(), 1.0 / 60);
    view->drawView();
    EXPECT_EQ(view->lastColorMode(), 0);
    EXPECT_EQ(still.setups, 1);
    EXPECT_EQ(still.frames, 1);
    // Mesh 1 is moved by (0.2, 0.2, 0.4): lattice (r, c) lies at (0.7 − r/32, 0.7 − c/32),
    // coloured (255, 8c, 8r).
    for (auto [r, c] : {std::pair{8.5, 4.5}, {16.5, 8.5}, {24.5, 20.5}, {4.5, 28.5}}) {
        const Rgb p = at(*view, 0.7 - r / 32, 0.7 - c / 32);
        EXPECT_EQ(p.r, 255) << r << "," << c;
        EXPECT_NEAR(p.g, 8 * c, 6) << r << "," << c;
        EXPECT_NEAR(p.b, 8 * r, 6) << r << "," << c;
    }
    // Outside every mesh and the plate the frame is black.
    const Rgb corner = at(*view, 0.95, 1.45);
    EXPECT_EQ(corner.r + corner.g + corner.b, 0);
    EXPECT_TRUE(platform::writePNG(view->presentedImage(), testOutputPath("phone", "pulvi-flat-mode0.png")));
}

TEST_F(PulviViewTest, TheColourModeIsTruncatedAndOutsideZeroToThreeNothingIsDrawn) {
    StillDelegate still;
    auto view = makeView(&still);
    ASSERT_NE(view, nullptr);
    struct Case {
        float mode;
        int drawn;
    };
    int frames = 0;
    for (const Case c : {Case{2.7f, 2}, {0.0f, 0}, {1.0f, 1}, {3.99f, 3}, {-0.5f, 0}, {4.0f, -1}, {-1.0f, -1},
                         {NAN, -1}, {1e30f, -1}}) {
        OpenGLEScolorMode = c.mode;
        view->drawView();
        EXPECT_EQ(view->lastColorMode(), c.drawn) << c.mode;
        if (c.drawn >= 0) ++frames;
        EXPECT_EQ(view->presentedFrames(), frames) << c.mode;
    }
}

TEST_F(PulviViewTest, ADelegateWithoutSetUpStartsDrawingAtOnce) {
    StillDelegate still(false);
    auto view = makeView(&still);
    ASSERT_NE(view, nullptr);
    view->drawView();
    view->drawView();
    EXPECT_EQ(still.setups, 0);
    EXPECT_EQ(still.frames, 2);
}

TEST_F(PulviViewTest, TheTimerDrawsAtItsIntervalAndTheDragSpinsSixtyDegreesASecond) {
    StillDelegate still;
    auto view = makeView(&still);
    ASSERT_NE(view, nullptr);
    view->setAnimationInterval(1.0 / 30);  // before the start: only stored
    EXPECT_EQ(view->animationTimer(), nullptr);
    XRotationMout = 2;
    view->startAnimation();
    ASSERT_NE(view->animationTimer(), nullptr);
    platform::RunLoop::main().advance(1.0 + 1e-6);
    EXPECT_EQ(still.frames, 30);
    EXPECT_FLOAT_EQ(XRotationMa, 60.0f);
    EXPECT_FLOAT_EQ(YRotationMa, 0.0f);
    // A new interval while running restarts the timer at that pace.
    view->setAnimationInterval(1.0 / 60);
    platform::RunLoop::main().advance(0.5 + 1e-6);
    EXPECT_EQ(still.frames, 60);
    view->stopAnimation();
    platform::RunLoop::main().advance(1.0);
    EXPECT_EQ(still.frames, 60);
}

TEST_F(PulviViewTest, AnUprightPhoneStillDrawsTheMesh) {
    // Held upright (gz = 0) the tilt once filled the model-view matrix with infinities and
    // NaN and nothing showed; now no tilt is applied, as for a reading below 0.1.
    std::array<double, 3> reading{0, -1, 0};
    BrainMesh::shared().accel = &reading;
    auto view = makeView(&BrainMesh::shared());
    ASSERT_NE(view, nullptr);
    view->drawView();
    const int upright = litPixels(view->presentedImage());
    reading = {0, 0, 0};
    view->drawView();
    const int untilted = litPixels(view->presentedImage());
    EXPECT_GT(upright, 2000);
    EXPECT_NEAR(upright, untilted, untilted / 10);
    reading = {0.2, -0.6, -0.77};
    view->drawView();
    EXPECT_GT(litPixels(view->presentedImage()), 2000);
    BrainMesh::shared().accel = nullptr;
}

TEST_F(PulviViewTest, DoubleTapsStepTheMeshModesSkippingTen) {
    StillDelegate still;
    auto view = makeView(&still);
    ASSERT_NE(view, nullptr);
    BrainMesh::shared().startUp();
    phone::Touch t;
    t.view = view.get();
    t.tapCount = 1;
    view->touchesBegan(t);
    EXPECT_EQ(view->inputImageOutput(), 0);  // single taps do nothing
    t.tapCount = 2;
    struct Step {
        int from, to;
    };
    for (const Step s : {Step{0, 1}, {8, 9}, {9, 11}, {12, 13}, {13, 0}}) {
        view->setInputImageOutput(s.from);
        view->touchesBegan(t);
        EXPECT_EQ(view->inputImageOutput(), s.to) << s.from;
        EXPECT_EQ(inputImageOutputX, s.to) << s.from;
        EXPECT_EQ(BrainMesh::shared().inputImageOutput, s.to);
    }
}

TEST_F(PulviViewTest, TheTeardownNotificationStopsTheTimerAndLetsTheContextGo) {
    StillDelegate still;
    auto view = makeView(&still);
    ASSERT_NE(view, nullptr);
    view->startAnimation();
    platform::RunLoop::main().advance(0.1);
    const int frames = still.frames;
    EXPECT_GT(frames, 0);
    platform::NotificationCenter::defaultCenter().post("needdeallocNotification");
    EXPECT_EQ(view->animationTimer(), nullptr);
    EXPECT_FALSE(view->hasContext());
    EXPECT_FALSE(platform::gl::OffscreenGLESContext::create()->isCurrent());
    platform::RunLoop::main().advance(0.5);
    view->drawView();  // no context: nothing
    EXPECT_EQ(still.frames, frames);
    platform::NotificationCenter::defaultCenter().post("needdeallocNotification");  // heard no more
}

TEST_F(PulviViewTest, AViewWithoutPixelsIsNotMadeAndSaysWhy) {
    EXPECT_EQ(PulviView::create(phone::CGRectMake(0, 0, 0, 0)), nullptr);
}

TEST_F(PulviViewTest, TheWindowFollowsTheDisplayMode) {
    struct Case {
        int mode, wifi;
        phone::Rect frame;
    };
    const Case cases[] = {
        {0, 1, phone::CGRectMake(0, 52, 320, 480 / 1.36)},
        {0, 0, phone::CGRectMake(0, 30, 320, 480 / 1.3)},
        {1, 1, phone::CGRectMake(-2, 157, 326, 480 / 2.8)},
    };
    AppDelegate delegate;
    for (const Case& c : cases) {
        openMode = c.mode;
        useWifiONX = c.wifi;
        applicationRunPulvi(delegate);
        ASSERT_NE(delegate.window3, nullptr);
        EXPECT_EQ(delegate.window3->frame(), c.frame) << c.mode << "/" << c.wifi;
        EXPECT_TRUE(delegate.window3->isVisible());
        PulviView* view = pulviViewOf(delegate);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->frame(), c.frame);
        EXPECT_DOUBLE_EQ(view->animationInterval(), 1.0 / 30);
        EXPECT_EQ(view->delegate(), &BrainMesh::shared());
        platform::RunLoop::main().advance(0.1);
        EXPECT_GE(view->presentedFrames(), 2);
        EXPECT_EQ(griddb, 32);  // the mesh's set-up ran on the first frame
        ExapplicationRunPulvi(delegate);
        EXPECT_EQ(delegate.window3, nullptr);
    }
    openMode = 2;
    applicationRunPulvi(delegate);
    EXPECT_EQ(delegate.window3, nullptr);
    EXPECT_TRUE(pulviWindowFrame(2, true).size.width == 0);
}

TEST_F(PulviViewTest, TheBrainRhythmScreenStartsTheWindowOnceUntilTheMenuClearsIt) {
    registerBrainMesh();
    std::unique_ptr<AppDelegate> app = AppDelegate::loadMainInterface();
    AppDelegate& delegate = *app;
    openMode = 0;
    useWifiONX = 0;
    auto screen = std::make_shared<PulviXViewController>();
    EXPECT_EQ(screen->title(), "Brain Rhythm");
    auto nav = std::make_shared<phone::NavigationController>(std::make_shared<phone::ViewController>());
    auto window = phone::make<phone::Window>(phone::Screen::main().bounds());
    window->addSubview(nav->viewShared());
    window->makeKeyAndVisible();
    nav->pushViewController(screen, false);
    ASSERT_NE(delegate.window3, nullptr);
    EXPECT_EQ(loadViewApplicationRunPulvi, 1);
    EXPECT_EQ(nav->navigationBar()->barStyle(), phone::BarStyle::Black);
    EXPECT_EQ(BrainMesh::shared().wavingdb, 1);
    platform::RunLoop::main().advance(0.5);
    PulviView* view = pulviViewOf(delegate);
    ASSERT_NE(view, nullptr);
    EXPECT_GT(view->presentedFrames(), 10);
    EXPECT_TRUE(phone::Screen::main().writePNG(testOutputPath("phone", "pulvix-screen.png"), 2.0));

    nav->popViewControllerAnimated(false);
    EXPECT_EQ(delegate.window3, nullptr);
    EXPECT_EQ(nav->navigationBar()->barStyle(), phone::BarStyle::Default);
    // The view is loaded once; a second screen shows nothing new until the flag is cleared.
    auto again = std::make_shared<PulviXViewController>();
    nav->pushViewController(again, false);
    EXPECT_EQ(delegate.window3, nullptr);
    nav->popViewControllerAnimated(false);
    loadViewApplicationRunPulvi = 0;
    auto third = std::make_shared<PulviXViewController>();
    nav->pushViewController(third, false);
    EXPECT_NE(delegate.window3, nullptr);
    nav->popViewControllerAnimated(false);
}

TEST_F(PulviViewTest, FramesOfEveryColourModeInAWaveAndADataMode) {
    openMode = 0;
    useWifiONX = 1;
    auto view = PulviView::create(pulviWindowFrame(0, true));
    ASSERT_NE(view, nullptr);
    view->setDelegate(&BrainMesh::shared());
    for (int k = 0; k < 64; ++k) bYb[k] = static_cast<uint8_t>((k * 37) % 256);
    for (const char* kind : {"wave", "data"}) {
        for (int mode = 0; mode < 4; ++mode) {
            BrainMesh::shared().reset();
            view->setDelegate(&BrainMesh::shared());  // the set-up again
            OpenGLEScolorMode = static_cast<float>(mode);
            audioPeakZ = 0.3f;
            view->drawView();  // set-up: pattern 5
            BrainMesh::shared().inputImageOutputN(std::strcmp(kind, "wave") == 0 ? 8 : 10);
            for (int f = 0; f < 40; ++f) {
                if (kind[0] == 'd') bYb[(f * 7) % 64] = static_cast<uint8_t>(f * 6);
                view->drawView();
            }
            EXPECT_EQ(view->lastColorMode(), mode);
            EXPECT_GT(litPixels(view->presentedImage()), 2000) << kind << " " << mode;
            char name[64];
            std::snprintf(name, sizeof name, "pulvi-%s-mode%d.png", kind, mode);
            EXPECT_TRUE(platform::writePNG(view->presentedImage(), testOutputPath("phone", name)));
        }
    }
}
