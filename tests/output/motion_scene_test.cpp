// The motion status scene drawn offscreen: its state over a count of frames, the mouse
// and keys, and the pixels of the background, the light marker and the Stop solid for
// each motion. The frames are saved as PNGs for a look.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "desktop/display-kit/color_ramps.h"
#include "desktop/output-windows/motion_scene.h"
#include "desktop/output/VUdedadazeveAppController.h"
#include "desktop/output/globals.h"
#include "platform/appkit/event.h"
#include "platform/foundation/log.h"
#include "platform/foundation/runloop.h"
#include "platform/gl/offscreen.h"
#include "platform/quartz/canvas2d.h"
#include "tests/support/test_output.h"

namespace {

constexpr int kW = 432, kH = 300;

// Where a point of the overlay (no turn) lands: row from the top, column.
struct Pixel {
    int x, y;
};
Pixel project(float x, float y, float z) {
    const double f = 1 / std::tan(20 * M_PI / 180), aspect = double(kW) / kH;
    const double cx = x, cy = y - 8, cz = z - 60;
    const double nx = f / aspect * cx / -cz, ny = f * cy / -cz;
    return {int((nx + 1) / 2 * kW), kH - 1 - int((ny + 1) / 2 * kH)};
}

class Scene : public ::testing::Test {
  protected:
    void SetUp() override {
        (void)platform::isMainThread();
#if defined(__SANITIZE_THREAD__)
        // Mesa's software renderer hands work between its own threads in ways the thread
        // sanitizer cannot see and reports inside the driver; the scene runs on one thread.
        GTEST_SKIP() << "not under the thread sanitizer";
#endif
        if (!platform::gl::offscreenAvailable()) GTEST_SKIP() << "no offscreen OpenGL here";
        FrontState = BackState = LeftState = RightState = FlyState = StopSate = 0;
        moveModeSelect = 5;
        ButtonON = 0;
        motionSceneState() = MotionSceneState{};
        installMotionFloor();
        setMotionWait([](int) {});
        view = std::make_unique<VUdedadazeveGLView>(platform::NSMakeRect(0, 0, kW, kH));
    }
    void TearDown() override {
        VUdedadazeveAppController::waitForPresses();
        view.reset();
        platform::gl::OffscreenContext::clearCurrent();
        setMotionWait(nullptr);
        motionFloorHooks() = {};
        FrontState = BackState = LeftState = RightState = FlyState = StopSate = 0;
        moveModeSelect = 5;
        ButtonON = 0;
    }
    platform::ImageRGBA frame() {
        platform::ImageRGBA img;
        EXPECT_TRUE(view->renderContent(img));
        return img;
    }
    static std::array<int, 3> at(const platform::ImageRGBA& img, Pixel p) {
        const size_t i = (size_t(p.y) * size_t(img.width) + size_t(p.x)) * 4;
        return {img.pixels[i], img.pixels[i + 1], img.pixels[i + 2]};
    }
    std::unique_ptr<VUdedadazeveGLView> view;
};

}  // namespace

TEST_F(Scene, FlashShrinksTheMarkerAndSlowsTheCirclingLight) {
    frame();  // set-up
    moveModeSelect = 3;
    ButtonON = 10;
    motionSceneState().lightAngle = 0;
    for (int k = 10; k >= 0; --k) {
        const float before = motionSceneState().lightAngle;
        frame();
        EXPECT_NEAR(view->lastMarkerRadius(), 1.0f + float(k) / 10, 1e-6) << k;
        EXPECT_NEAR(motionSceneState().lightAngle - before, k > 0 ? float(k) / 20 : 0.1f, 1e-5) << k;
    }
    EXPECT_EQ(ButtonON, 0);
}

TEST_F(Scene, FrontSwingsTheLightAndJumpsBack) {
    frame();
    moveModeSelect = 2;
    motionSceneState().lightAngle = 0;
    for (int k = 1; k <= 12; ++k) {
        frame();
        EXPECT_NEAR(motionSceneState().lightAngle, 0.8f * float(k), 1e-4) << k;
    }
    frame();
    EXPECT_EQ(motionSceneState().lightAngle, -30) << "past 10 it starts again at -30";
}

TEST_F(Scene, AClickWithoutDragDoesNotTurn) {
    frame();
    EXPECT_EQ(view->angle, -220);
    EXPECT_EQ(view->angle2, 30);
    view->mouseDown(platform::Event::mouse(platform::EventType::LeftMouseDown, {100, 100}));
    frame();
    frame();
    EXPECT_EQ(view->angle, -220);
    EXPECT_EQ(view->angle2, 30);
    view->mouseDragged(platform::Event::mouse(platform::EventType::LeftMouseDragged, {140, 80}));
    frame();
    EXPECT_EQ(view->angle, -210);
    EXPECT_EQ(view->angle2, 35);
    view->mouseUp(platform::Event::mouse(platform::EventType::LeftMouseUp, {140, 80}));
    frame();
    EXPECT_EQ(view->angle, -210);
}

TEST_F(Scene, OnlyAKeyDownPressesAMotion) {
    view->keyDown(platform::Event::key(platform::EventType::KeyDown, 43));
    view->keyUp(platform::Event::key(platform::EventType::KeyUp, 43));
    view->keyDown(platform::Event::key(platform::EventType::KeyDown, 12));  // no motion
    VUdedadazeveAppController::waitForPresses();
    EXPECT_EQ(FlyState, 1) << "comma pressed Fly once";
    view->keyDown(platform::Event::key(platform::EventType::KeyDown, 47));
    VUdedadazeveAppController::waitForPresses();
    EXPECT_EQ(StopSate, 1);
}

TEST_F(Scene, FramesOfEachMotion) {
    struct Case {
        const char* name;
        int mode;
        std::atomic<int>* state;
    };
    const Case cases[] = {{"none", 5, nullptr},      {"fly", 0, &FlyState},     {"left", 1, &LeftState},
                          {"front", 2, &FrontState}, {"right", 3, &RightState}, {"back", 4, &BackState},
                          {"stop", 5, &StopSate}};
    frame();
    for (const Case& c : cases) {
        FrontState = BackState = LeftState = RightState = FlyState = StopSate = 0;
        if (c.state) *c.state = 1;
        moveModeSelect = c.mode;
        motionSceneState().lightAngle = 0;
        const platform::ImageRGBA img = frame();
        platform::writePNG(img, testOutputPath("output", std::string("motion-scene-") + c.name + ".png"));
        EXPECT_EQ(at(img, {2, 2}), (std::array<int, 3>{0, 0, 0})) << c.name << ": the background";
        // The light marker in the motion's colour, turned with the scene (pitch 30, yaw
        // -220); the circling lights of Left and Right are elsewhere.
        if (c.mode != 1 && c.mode != 3) {
            const auto marker = at(img, project(0, 17.32f, 10));
            for (int ch = 0; ch < 3; ++ch)
                EXPECT_NEAR(marker[size_t(ch)], motionColour(c.mode)[ch] * 255, 1.0)
                    << c.name << ": the marker";
        }
        // Each motion's solid in its colour while it is on, white otherwise.
        for (int k = 0; k < 5; ++k) {
            const auto solid = at(img, project(27, 27.0f - 5.0f * float(k), 0));
            const bool on = c.state != nullptr && c.state != &StopSate && c.mode == k;
            for (int ch = 0; ch < 3; ++ch)
                EXPECT_NEAR(solid[size_t(ch)], on ? motionColour(k)[ch] * 255 : 255, 1.0)
                    << c.name << " solid " << k << " channel " << ch;
        }
        const auto stop = at(img, project(27, 2, 0));
        if (c.state == &StopSate)
            EXPECT_EQ(stop, (std::array<int, 3>{255, 0, 0})) << "Stop on: its sphere turns red";
        else
            EXPECT_EQ(stop, (std::array<int, 3>{255, 255, 255})) << c.name << ": Stop off is white";
    }
}

TEST_F(Scene, AMissingFloorImageStillRenders) {
    platform::LogCapture log;
    view->floorImagePath = "/nonexistent/spheremap.rgb";
    const platform::ImageRGBA img = frame();
    EXPECT_FALSE(view->floorTextured());
    platform::writePNG(img, testOutputPath("output", "motion-scene-untextured.png"));
    const auto object = at(img, project(0, 10.39f, 6));
    EXPECT_NE(object, (std::array<int, 3>{0, 0, 0})) << "the object is drawn";
    if (!std::filesystem::exists(motionFloorImagePath())) return;  // the floor image is not built
    view.reset();
    view = std::make_unique<VUdedadazeveGLView>(platform::NSMakeRect(0, 0, kW, kH));
    frame();
    EXPECT_TRUE(view->floorTextured()) << "the built floor image loads";
}

// In the smooth draw mode the floor takes its materials from the wave mesh's colour kit, as
// the wave mesh does (its colour material follows the current colour for the diffuse part):
// the material it leaves lights the object drawn after it, so the palette shows there. The
// textured floor, the scene's own, sets no material: its palette changes nothing.
TEST_F(Scene, TheSmoothFloorTakesItsMaterialsFromTheWaveMeshKit) {
    reInitColorXZN();
    frame();  // set-up
    auto draw = [&](int mode, float palette) {
        setDisplayW(mode);
        MotionFloor& floor = motionFloor();
        {
            std::lock_guard lock(floor.mutex);
            floor.mesh.stopdn();
            floor.textureMode = 1;  // by column and height: the blend tables
            floor.FColor = palette;
        }
        motionSceneState().lightAngle = 0;
        return frame();
    };
    const platform::ImageRGBA smooth2 = draw(3, 2), smooth4 = draw(3, 4);
    const platform::ImageRGBA textured2 = draw(4, 2), textured4 = draw(4, 4);
    platform::writePNG(smooth2, testOutputPath("output", "motion-scene-smooth-palette2.png"));
    platform::writePNG(smooth4, testOutputPath("output", "motion-scene-smooth-palette4.png"));
    // The object's faces in the middle of the picture.
    auto differing = [](const platform::ImageRGBA& a, const platform::ImageRGBA& b) {
        int n = 0;
        for (int y = kH * 2 / 5; y < kH * 3 / 5; ++y)
            for (int x = kW * 2 / 5; x < kW * 3 / 5; ++x) n += at(a, {x, y}) != at(b, {x, y});
        return n;
    };
    const int objectPixels = (kH * 3 / 5 - kH * 2 / 5) * (kW * 3 / 5 - kW * 2 / 5);
    EXPECT_GT(differing(smooth2, smooth4), objectPixels / 4) << "the palette's material lights the object";
    EXPECT_EQ(differing(textured2, textured4), 0) << "the textured floor reads no palette";
    EXPECT_NE(smooth2.pixels, textured2.pixels);
    EXPECT_EQ(at(smooth2, {2, 2}), at(smooth4, {2, 2})) << "the background stays";
    MotionFloor& floor = motionFloor();
    std::lock_guard lock(floor.mutex);
    floor.mesh.setDisplayd(4);
    floor.textureMode = 0;
    floor.FColor = 0;
    floor.mesh.godn();
}
