// The training bar scene drawn offscreen at 800 x 600 from flat synthetic spectra: the
// eight layouts, bar and ring sizes against their level, the marks' places, the flash and
// palette steps, and the draw modes that leave the levels alone. Pixels are checked where
// the scene's own camera puts a point; PNGs are saved for a look.
#include <GL/gl.h>
#include <GL/glu.h>

#include <string>

#include "desktop/display-kit/globals.h"
#include "desktop/document/window_state.h"
#include "desktop/neurofeedback/AMEEGSpectrum.h"
#include "platform/gl/offscreen.h"
#include "platform/quartz/canvas2d.h"
#include "tests/analysis/fixture.h"
#include "tests/support/test_output.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;

struct Point3 {
    float x, y, z;
};
struct ScreenPoint {
    int x, y;
};

class BarScene : public AnalysisTest {
  protected:
    void SetUp() override {
        AnalysisTest::SetUp();
        context_ = platform::gl::OffscreenContext::create(kWidth, kHeight);
        if (!context_) GTEST_SKIP() << "no offscreen OpenGL here";
        resetSceneGlobals();
        mainNewaveZE();
        myReshapeXnZE(kWidth, kHeight);
        setLevels(10, 10);
    }
    void TearDown() override {
        context_.reset();
        platform::gl::OffscreenContext::clearCurrent();
        resetSceneGlobals();
        AnalysisTest::TearDown();
    }
    static void resetSceneGlobals() {
        selectProtocolX = 3;  // full spectrum: the level is the largest bin of 1..40 Hz
        selectHemisphericModeX = 0;
        leftMax_value = rightMax_value = 10;
        leftMin_value = rightMin_value = 0;
        ExceedsFlashX = FailstoexceedFlashX = 0;
        offExceedsFlashX = offFailstoexceedFlashX = 0;
        DrawSpotrightX = 0;
        PColor_valueZE = FColor_valueZE = 1;
        LevelCH1 = LevelCH2 = 0;
        Level = 0;
        gridZE = 64;
        aspectZE = 1.25f;
    }
    // Flat spectra: every bin of CH1 holds `left`, every bin of CH2 `right`.
    static void setLevels(double left, double right) {
        for (int i = 0; i < kSpectrumStoreSize; ++i) {
            engine().putcomplexDoubleToBuffer(kStoreA, i, left);
            engine().putcomplexDoubleToBuffer(kStoreB, i, right);
        }
    }
    // The top camera of the view's preset 0.
    static EEGFrameArgs topCamera(int layout, int drawMode = 3) {
        EEGFrameArgs a;
        a.oneBrain = layout;
        a.sph = 90;
        a.sthet = 0;
        a.Xp = -2;
        a.Yp = -32;
        a.sd = 126.75f;
        a.displayUnnM = drawMode;
        a.textureM = 1;
        return a;
    }
    platform::ImageRGBA draw(const EEGFrameArgs& a) {
        AMEEGSpectrum::sharedAMEEGSpectrum().displayUnnZE(a);
        return context_->readPixels();
    }
    // Where a point of an element's own frame lands in the image (top row first): the
    // frame's camera, then `shift` (the layout's steps before the element). Call after a frame: the
    // projection is the last frame's.
    static ScreenPoint project(const EEGFrameArgs& a, Point3 shift, Point3 p) {
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glTranslatef(a.Xp, 0, 0);
        glTranslatef(0, a.Yp, 0);
        glTranslatef(0, 0, -a.sd);
        glRotatef(-a.sthet, 1, 0, 0);
        glRotatef(a.sph, 0, 0, 1);
        glTranslatef(-31, -31, 0);
        glTranslatef(shift.x, shift.y, shift.z);
        GLdouble model[16], projection[16];
        GLint viewport[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, model);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        glPopMatrix();
        GLdouble wx = 0, wy = 0, wz = 0;
        gluProject(p.x, p.y, p.z, model, projection, viewport, &wx, &wy, &wz);
        return {static_cast<int>(wx), kHeight - 1 - static_cast<int>(wy)};
    }
    static int brightness(const platform::ImageRGBA& img, ScreenPoint p) {
        const auto px = img.at(p.x, p.y);
        return px[0] + px[1] + px[2];
    }
    static bool lit(const platform::ImageRGBA& img, ScreenPoint p) {
        if (p.x < 0 || p.y < 0 || p.x >= img.width || p.y >= img.height) {
            ADD_FAILURE() << "point off the image: " << p.x << ", " << p.y;
            return false;
        }
        return brightness(img, p) > 12;
    }
    // Saved opaque: the scene clears to transparent black.
    static void save(platform::ImageRGBA img, const std::string& name) {
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x)
                img.pixels[static_cast<size_t>((y * img.width + x) * 4 + 3)] = 255;
        platform::writePNG(img, testOutputPath("neurofeedback", name));
    }
    std::unique_ptr<platform::gl::OffscreenContext> context_;
};

}  // namespace

// Each layout draws its elements (PNGs for a look); a layout outside 1..8 leaves the frame empty.
class Layouts : public BarScene, public ::testing::WithParamInterface<int> {};

TEST_P(Layouts, DrawTheirElements) {
    const int layout = GetParam();
    setLevels(8, 12);
    const auto img = draw(topCamera(layout));
    save(img, "scene-layout-" + std::to_string(layout) + ".png");
    int drawn = 0;
    for (int y = 0; y < kHeight; y += 4)
        for (int x = 0; x < kWidth; x += 4) drawn += lit(img, {x, y});
    EXPECT_GT(drawn, 150) << "layout " << layout;
    EXPECT_DOUBLE_EQ(LevelCH1, 8.0);
    EXPECT_DOUBLE_EQ(LevelCH2, 12.0);
}

INSTANTIATE_TEST_SUITE_P(OneToEight, Layouts, ::testing::Range(1, 9),
                         [](const auto& info) { return "Layout" + std::to_string(info.param); });

TEST_F(BarScene, LayoutsOutsideTheTableDrawNothing) {
    for (int layout : {0, 9, -1}) {
        const auto img = draw(topCamera(layout));
        int drawn = 0;
        for (int y = 0; y < kHeight; y += 4)
            for (int x = 0; x < kWidth; x += 4) drawn += lit(img, {x, y});
        EXPECT_EQ(drawn, 0) << layout;
    }
}

// Left bar (layout 5): five scene units per level unit; the reward mark at 4.56 x 10 and the
// low mark at 0, each two units long; a level of 20 or more is a 100-unit bar.
TEST_F(BarScene, BarsGrowFiveUnitsPerLevelUnitAndMarksStandAtTheirThresholds) {
    const EEGFrameArgs a = topCamera(5);
    const Point3 frame{10, 0, 30};
    auto at = [&](float x) { return project(a, frame, {x, 31, 0}); };

    setLevels(10, 0);
    auto img = draw(a);
    save(img, "scene-bar-level-10.png");
    EXPECT_EQ(Level, 0) << "the last element drawn is the low mark, sized by LevelCH2";
    EXPECT_TRUE(lit(img, at(49)));
    EXPECT_FALSE(lit(img, at(51.5f)));

    setLevels(4, 0);
    img = draw(a);
    EXPECT_TRUE(lit(img, at(19)));
    EXPECT_FALSE(lit(img, at(22)));
    EXPECT_FALSE(lit(img, at(44.5f)));
    EXPECT_TRUE(lit(img, at(46.6f))) << "reward mark at 45.6 .. 47.6";
    EXPECT_FALSE(lit(img, at(49)));

    setLevels(0, 0);
    img = draw(a);
    EXPECT_TRUE(lit(img, at(1))) << "low mark at 0 .. 2";
    EXPECT_FALSE(lit(img, at(-1.5f)));
    EXPECT_FALSE(lit(img, at(10)));

    setLevels(25, 0);
    img = draw(a);
    EXPECT_TRUE(lit(img, at(99)));
    EXPECT_FALSE(lit(img, at(102)));
}

// Right ring (layout 4): the level ring's radius is 40 x level / 20, so at level 15 it
// matches the reference ring's 30; at level 0 it is gone.
TEST_F(BarScene, TheLevelRingMatchesTheReferenceRingAtLevelFifteen) {
    const EEGFrameArgs a = topCamera(4);
    auto at = [&](float x, float y) { return project(a, {0, 0, 0}, {x, y, 0}); };
    setLevels(0, 15);
    auto img = draw(a);
    save(img, "scene-ring-level-15.png");
    EXPECT_TRUE(lit(img, at(0, -30)));
    EXPECT_FALSE(lit(img, at(10, -15))) << "inside the ring's hole";
    EXPECT_FALSE(lit(img, at(0, -42)));
    EXPECT_TRUE(lit(img, at(30, 30))) << "the reference ring about (0, 30)";

    setLevels(0, 0);
    img = draw(a);
    EXPECT_FALSE(lit(img, at(0, -30)));
    EXPECT_TRUE(lit(img, at(30, 30)));
}

TEST_F(BarScene, FlashesLightTheirMarkAndStepThePalette) {
    const EEGFrameArgs a = topCamera(5);
    auto at = [&](float x) { return project(a, {10, 0, 30}, {x, 31, 0}); };
    setLevels(0, 0);
    // The marks unlit, in the palette a flash frame steps to.
    FColor_valueZE = 2;
    const auto plain = draw(a);
    const ScreenPoint reward = at(46.6f), low = at(1);  // the frame's projection is set now
    EXPECT_EQ(FColor_valueZE, 2.0f);

    // A reward flash steps the palette once per set of marks and lights the reward mark only.
    ExceedsFlashX = 1;
    FColor_valueZE = 1;
    const auto flash = draw(a);
    save(flash, "scene-flash-reward.png");
    EXPECT_EQ(FColor_valueZE, 2.0f);
    EXPECT_EQ(DrawSpotrightX, 0) << "every set of marks ends with the light off";
    EXPECT_EQ(lightPositionZE[2], 0.0f);
    EXPECT_NE(flash.at(reward.x, reward.y), plain.at(reward.x, reward.y));
    EXPECT_EQ(flash.at(low.x, low.y), plain.at(low.x, low.y));

    // Switched off, a requested flash changes nothing.
    offExceedsFlashX = 1;
    FColor_valueZE = 2;
    const auto off = draw(a);
    EXPECT_EQ(FColor_valueZE, 2.0f);
    EXPECT_EQ(off.at(reward.x, reward.y), plain.at(reward.x, reward.y));

    // A low flash steps the palette after the reward mark and lights the low mark only.
    ExceedsFlashX = 0;
    offExceedsFlashX = 0;
    FColor_valueZE = 1;
    const auto plainBefore = draw(a);
    FailstoexceedFlashX = 1;
    FColor_valueZE = 1;
    const auto lowFlash = draw(a);
    save(lowFlash, "scene-flash-low.png");
    EXPECT_EQ(lowFlash.at(reward.x, reward.y), plainBefore.at(reward.x, reward.y));
    EXPECT_NE(lowFlash.at(low.x, low.y), plain.at(low.x, low.y));
    // The palette wraps from 5 to 0.
    FColor_valueZE = 5;
    draw(a);
    EXPECT_EQ(FColor_valueZE, 0.0f);
}

TEST_F(BarScene, PaletteAnimationStepsOncePerFrameAndFlashesAddToIt) {
    EEGFrameArgs a = topCamera(2);
    a.RunT = 1;
    a.textureM = 0;
    PColor_valueZE = 0;
    for (int frame = 1; frame <= 6; ++frame) {
        draw(a);
        EXPECT_EQ(PColor_valueZE, static_cast<float>(frame % 6)) << frame;
    }
    EXPECT_EQ(FColor_valueZE, 1.0f) << "colour mode 0 steps only its own palette";
    // Both bars have a set of marks: a requested flash adds two steps a frame.
    ExceedsFlashX = 1;
    PColor_valueZE = 0;
    draw(a);
    EXPECT_EQ(PColor_valueZE, 3.0f);
}

TEST_F(BarScene, OnlyTheSmoothShadedModeRefreshesTheLevels) {
    setLevels(7, 9);
    for (int mode : {0, 1, 2}) {
        LevelCH1 = 3;
        LevelCH2 = 4;
        const auto img = draw(topCamera(2, mode));
        save(img, "scene-draw-mode-" + std::to_string(mode) + ".png");
        EXPECT_EQ(LevelCH1, 3.0) << mode;
        EXPECT_EQ(LevelCH2, 4.0) << mode;
    }
    draw(topCamera(2, 3));
    EXPECT_EQ(LevelCH1, 7.0);
    EXPECT_EQ(LevelCH2, 9.0);

    // The right hemisphere alone leaves the left level where it was.
    selectHemisphericModeX = 2;
    setLevels(1, 2);
    draw(topCamera(6));
    EXPECT_EQ(LevelCH1, 7.0);
    EXPECT_EQ(LevelCH2, 2.0);
}

TEST_F(BarScene, ReshapeSetsTheAspectAndGridWidthsComeFromTheirTable) {
    myReshapeXnZE(800, 400);
    EXPECT_EQ(aspectZE, 2.0f);
    const int widths[] = {16, 32, 42, 64};
    for (int k = 0; k < 4; ++k) {
        setSizenZE(k);
        EXPECT_EQ(gridZE, widths[k]);
    }
    setSizenZE(7);
    EXPECT_EQ(gridZE, 64);
}
