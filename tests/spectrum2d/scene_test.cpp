// The 2D scene drawn offscreen at 800 x 600 from synthetic histories with known peaks:
// pair view, one channel, one coherence pair, elements switched one at a time, the level
// panel and a stereo frame. Pixels are checked at screen positions computed from the
// scene's own camera; PNGs are saved for a look.
#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "desktop/acquisition/globals.h"
#include "desktop/brainstate/globals.h"
#include "desktop/document/window_state.h"
#include "platform/gl/offscreen.h"
#include "platform/quartz/canvas2d.h"
#include "tests/spectrum2d/fixture.h"
#include "tests/support/scene_camera.h"
#include "tests/support/scene_pixels.h"
#include "tests/support/test_output.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr float kClear[4] = {0.543744f, 0.652981f, 0.897959f, 1.0f};

// The front camera of the pair and the single layouts.
DisplayArgs2D frontCamera(int selection) {
    DisplayArgs2D a;
    a.oneBrain = selection;
    const bool pair = selection <= 2;
    a.sph = 90;
    a.sthet = pair ? 44.5f : 56.25f;
    a.Xposi = pair ? -2.0f : 2.0f;
    a.Yposi = pair ? -3.0f : -2.0f;
    a.sdept = pair ? 123.75f : 80.75f;
    a.displayUnn = 3;
    a.PColor = 1;
    a.FColor = 1;
    return a;
}

using scenepixels::Pixel;

class SceneTest : public Waterfall2DTest {
  protected:
    void SetUp() override {
        Waterfall2DTest::SetUp();
        context_ = platform::gl::OffscreenContext::create(kWidth, kHeight);
        if (!context_) GTEST_SKIP() << "no offscreen OpenGL here";
        setRecX = 0;
        setPauseX = 0;
        ploop = 0;
        SampleSpeed = 120;
        selectXCHNXY = 2;
        setPeakModeX = 0;
        ShowText = 1;
        ShowPeakLine = 0;
        ShowHorizontalLine = 1;
        setHorizontalLineModeX = 1;
        izzzy = izz = 64.0f;
        for (auto& row : displayMode2DX)
            for (int& f : row) f = 0;
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        model->mainNewaveZ();
        // A gentle ridge across the frequencies, higher in the middle bins.
        input.mag = [](int, int bin) { return 1.0 + 0.5 * std::sin(bin / 8.0); };
        input.coh = [](int, double, int bin) { return 20.0 + bin; };
    }
    void TearDown() override {
        context_.reset();
        platform::gl::OffscreenContext::clearCurrent();
        setRecX = 1;
        selectXCHNXY = 0;
        ShowHorizontalLine = 1;
        setHorizontalLineModeX = 1;
        for (auto& row : displayMode2DX)
            for (int& f : row) f = 0;
        Waterfall2DTest::TearDown();
    }
    // Fills the history with `steps` rows in mono passes.
    void fill(int selection, int steps = 40) {
        FirstOne2D = 3;
        for (int i = 0; i < steps; ++i) model->getpositionZ(selection, 0, 0, 0);
    }
    platform::ImageRGBA render(const DisplayArgs2D& a, const std::string& name) {
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(kClear[0], kClear[1], kClear[2], kClear[3]);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        myReshapeXnZ(kWidth, kHeight);
        FirstOne2D = 3;
        model->displayUnnZ(a);
        glFinish();
        platform::ImageRGBA img = context_->readPixels();
        if (!name.empty()) platform::writePNG(img, testOutputPath("spectrum2d", name + ".png"));
        return img;
    }
    // Screen position of a point of surface `which` (0 first, 1 second of a pair, -1 single).
    static Pixel project(const DisplayArgs2D& a, int which, double x, double y, double z) {
        scenecamera::loadViewCamera(a);
        glTranslatef(-31, -31, 0);
        if (which == 0) glTranslatef(0, 34, 0);
        if (which == 1) glTranslatef(0, -40, 0);
        return scenecamera::projectOnImage(x, y, z, kWidth, kHeight);
    }
    static int difference(const platform::ImageRGBA& a, const platform::ImageRGBA& b, Pixel p) {
        return scenepixels::difference(a, b, p);
    }
    static int changedAround(const platform::ImageRGBA& a, const platform::ImageRGBA& b, Pixel p, int dx,
                             int dy) {
        return scenepixels::changedAround(a, b, p, dx, dy);
    }
    static bool isBackground(const platform::ImageRGBA& img, Pixel p) {
        const auto c = img.at(p.x, p.y);
        return std::abs(c[0] - 139) + std::abs(c[1] - 167) + std::abs(c[2] - 229) < 6;
    }
    std::unique_ptr<platform::gl::OffscreenContext> context_;
};

}  // namespace

TEST_F(SceneTest, PairChannelAndCoherenceViews) {
    for (auto& row : displayMode2DX)
        for (int c : {0, 1, 4, 5, 9, 11}) row[c] = 1;
    struct Case {
        int selection;
        const char* name;
        int which;
    };
    for (Case c :
         {Case{1, "scene-pair-ch1-ch2", 0}, Case{3, "scene-ch1", -1}, Case{7, "scene-coherence-1-2", -1}}) {
        selectXCHNXY = c.selection - 1;
        fill(c.selection);
        const DisplayArgs2D a = frontCamera(c.selection);
        const auto img = render(a, c.name);
        // The surface's middle is drawn, the far corner of the view is background.
        EXPECT_FALSE(isBackground(img, project(a, c.which, 20, 32, 0.5))) << c.name;
        EXPECT_TRUE(isBackground(img, {kWidth - 3, 2})) << c.name;
        if (c.which == 0) {
            EXPECT_FALSE(isBackground(img, project(a, 1, 20, 32, 0.5))) << c.name;
        }
    }
}

TEST_F(SceneTest, ElementsOneAtATime) {
    fill(3);
    const DisplayArgs2D a = frontCamera(3);
    render(a, "");  // the level panel's light placement holds from the second frame on
    const auto none = render(a, "scene-elements-none");
    struct Case {
        int column;
        const char* name;
        double x, y, z;
    };
    const Case cases[] = {
        {0, "scene-element-rulers", 0, 64, 20},  // ruler cube at the first bin, level 20
        {2, "scene-element-frames", 100, -0.25, 20},
        {5, "scene-element-timecubes", 64, 0, 20},  // a large time cube
        {6, "scene-element-floor5", 64, 32, 5},
        {7, "scene-element-floor10", 64, 32, 10},
    };
    for (const Case& c : cases) {
        displayMode2DX[2][c.column] = 1;
        const auto on = render(a, c.name);
        displayMode2DX[2][c.column] = 0;
        EXPECT_GT(changedAround(none, on, project(a, -1, c.x, c.y, c.z), 1, 1), 0) << c.name;
    }
}

TEST_F(SceneTest, PeakMarksAlongTheHistory) {
    fill(3);
    for (int r = 0; r < 128; ++r) PeakfftPower[0][r][0] = PeakRecord{3.0f, 10.0f, 20, r, 3.0f};
    const DisplayArgs2D a = frontCamera(3);
    render(a, "");  // the level panel's light placement holds from the second frame on
    const auto off = render(a, "");
    setPeakModeX = 1;
    const auto on = render(a, "scene-peak-marks");
    setPeakModeX = 0;
    const Pixel mark = project(a, -1, 64, 63 - 20, 3);
    EXPECT_GT(changedAround(off, on, mark, 1, 1), 0);
    // Away from the marks nothing changed.
    EXPECT_EQ(changedAround(off, on, project(a, -1, 64, 10, 1), 1, 1), 0);
}

TEST_F(SceneTest, LevelPanelLightsThePeakStripAndWritesItsCaption) {
    input.mag = [](int, int) { return 0.0; };  // no bars over the strips
    fill(1);
    const DisplayArgs2D a = frontCamera(1);
    PeakfftPower[0][0][0] = PeakRecord{30.0f, 10.0f, 20, 0, 30.0f};  // Alpha
    const auto alpha = render(a, "scene-panel-alpha");
    PeakfftPower[0][0][0] = PeakRecord{30.0f, 2.0f, 20, 0, 30.0f};  // Delta
    const auto delta = render(a, "scene-panel-delta");
    const double alphaX = -31 + (7.5 + 4.2 / 2) * 0.75, deltaX = -31 + (1.5 + 1.5 / 2) * 0.75;
    EXPECT_GT(difference(alpha, delta, project(a, 0, alphaX, 30, -0.2)), 30);
    EXPECT_GT(difference(alpha, delta, project(a, 0, deltaX, 30, -0.2)), 30);
    EXPECT_EQ(peakFB, 1);
    // Relative and real-time captions differ where the caption is written.
    setHorizontalLineModeX = 0;
    const auto realTime = render(a, "scene-panel-realtime");
    EXPECT_GT(changedAround(delta, realTime, project(a, 0, -32.3, 3, 0), 80, 12), 10);
    ShowHorizontalLine = 0;
    const auto hidden = render(a, "");
    EXPECT_GT(difference(delta, hidden, project(a, 0, alphaX, 30, -0.2)), 30);
}

TEST_F(SceneTest, StereoFrameStepsOnceAndShiftsTheEyes) {
    const DisplayArgs2D a = frontCamera(3);
    fill(3);
    input.magnitudeReads = 0;
    glClearColor(kClear[0], kClear[1], kClear[2], kClear[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    myReshapeXnZ(kWidth, kHeight);
    for (int eye : {1, 0}) {
        glViewport(eye == 1 ? 0 : kWidth / 2, 0, kWidth / 2, kHeight);
        FirstOne2D = eye;
        model->displayUnnZ(a);
    }
    glFinish();
    const auto img = context_->readPixels();
    platform::writePNG(img, testOutputPath("spectrum2d", "scene-stereo.png"));
    EXPECT_EQ(input.magnitudeReads, 64);  // one step, on the left eye
    // The halves differ by the eyes' separation: not a copy of each other.
    int differing = 0;
    for (int y = 0; y < kHeight; y += 4)
        for (int x = 0; x < kWidth / 2; x += 4) differing += img.at(x, y) != img.at(x + kWidth / 2, y);
    EXPECT_GT(differing, 50);
}
