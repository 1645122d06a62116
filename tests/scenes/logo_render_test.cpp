// The letter logo drawn offscreen: the assembled logo's O and L in the lit material on each
// background, the scattered start, the fixed 4:3 frustum stretched in a wide view, the
// state a frame shows, two windows sharing one fly-in, and a zero spin axis. The frames are
// saved as PNGs in the test's output folder. Skips without OpenGL.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "desktop/scenes/AMPirowlogoGLView.h"
#include "platform/appkit/interface.h"
#include "platform/gl/offscreen.h"
#include "platform/quartz/canvas2d.h"
#include "tests/scenes/logo_fixture.h"
#include "tests/support/test_output.h"

namespace {

class LogoRender : public LogoTest {
  protected:
    void SetUp() override {
        LogoTest::SetUp();
        if (!platform::gl::offscreenAvailable()) GTEST_SKIP() << "no offscreen OpenGL";
    }
    static platform::ImageRGBA frame(AMPirowlogoGLView& view, float progress) {
        progressa = progress;
        speeda = 0;
        platform::ImageRGBA image;
        EXPECT_TRUE(view.renderContent(image));
        return image;
    }
    static void save(const platform::ImageRGBA& image, const std::string& name) {
        EXPECT_TRUE(platform::writePNG(image, testOutputPath("scenes", name)));
    }
};

// Where a point of the assembled logo lands at progress 0: the camera looks along -z from
// (0, 1.5, 2) with the scene moved by (0, -8, -45), through a frustum of half-width 0.1333 and
// half-height 0.1 at 0.2. Column and row from the top.
struct Spot {
    int x, y;
};
Spot project(double x, double y, double z, int width, int height) {
    const double ex = x, ey = y - 9.5, depth = 47 - z;
    const double nx = 0.2 * ex / depth / 0.1333, ny = 0.2 * ey / depth / 0.1;
    return {static_cast<int>(std::lround((nx + 1) / 2 * width)), static_cast<int>(std::lround((1 - ny) / 2 * height))};
}

// The material (0.425, 0.57, 0.664) lit by ambient and diffuse light: its three channels in
// the material's proportions and bright enough.
void expectLitMaterial(const platform::ImageRGBA& image, Spot s, const char* what) {
    const auto p = image.at(s.x, s.y);
    const double r = p[0], g = p[1], b = p[2];
    EXPECT_GT(b, 90) << what << " at " << s.x << "," << s.y;
    EXPECT_NEAR(r / b, 0.425 / 0.664, 0.08) << what << " " << r << " " << g << " " << b;
    EXPECT_NEAR(g / b, 0.57 / 0.664, 0.08) << what << " " << r << " " << g << " " << b;
}

int backgroundShare(const platform::ImageRGBA& image, const float* rgb) {
    int n = 0;
    for (int y = 0; y < image.height; y += 3)
        for (int x = 0; x < image.width; x += 3) {
            const auto p = image.at(x, y);
            n += p[0] == rgb[0] * 255 && p[1] == rgb[1] * 255 && p[2] == rgb[2] * 255;
        }
    return 100 * n / (((image.height + 2) / 3) * ((image.width + 2) / 3));
}

}  // namespace

TEST_F(LogoRender, AssembledAndScatteredOnEveryBackground) {
    AMPirowlogoGLView view(platform::NSMakeRect(0, 0, 400, 300));
    std::srand(11);
    static const char* kNames[] = {"black", "red", "green", "blue"};
    for (int row = 0; row < 4; ++row) {
        view.setColor(row);
        const platform::ImageRGBA assembled = frame(view, 0);
        save(assembled, std::string("logo-assembled-") + kNames[row] + ".png");
        const float* bg = rgba_colorsLogo[row];
        const auto corner = assembled.at(5, 5);
        EXPECT_EQ(corner[0], bg[0] * 255) << kNames[row];
        EXPECT_EQ(corner[1], bg[1] * 255) << kNames[row];
        EXPECT_EQ(corner[2], bg[2] * 255) << kNames[row];
        EXPECT_EQ(corner[3], 255) << "the view is opaque";
        // The O's right side and the L's upright, on their flat fronts.
        expectLitMaterial(assembled, project(-14.8 + 3.8, 4.3 + 4.6, 0.6, 400, 300), "O");
        expectLitMaterial(assembled, project(17.5, 4.3 + 5, 0.9, 400, 300), "L");
        EXPECT_EQ(progressa, 0.0f) << "at rest the step leaves the logo assembled";

        const platform::ImageRGBA scattered = frame(view, 1);
        save(scattered, std::string("logo-scattered-") + kNames[row] + ".png");
        EXPECT_GT(backgroundShare(scattered, bg), 50) << "the parts fly in from far around";
        EXPECT_NE(scattered.pixels, assembled.pixels);
        EXPECT_EQ(progressa, 0.99f);
    }
}

TEST_F(LogoRender, TheFrustumKeepsItsShapeInAWideView) {
    AMPirowlogoGLView view(platform::NSMakeRect(0, 0, 600, 300));
    const platform::ImageRGBA wide = frame(view, 0);
    save(wide, "logo-assembled-600x300.png");
    EXPECT_EQ(wwa, 600);
    EXPECT_EQ(hha, 300);
    // Stretched sideways: the O and L sit 1.5 times as far from the middle as at 400 wide.
    expectLitMaterial(wide, project(-14.8 + 3.8, 4.3 + 4.6, 0.6, 600, 300), "O");
    expectLitMaterial(wide, project(17.5, 4.3 + 5, 0.9, 600, 300), "L");
    const Spot narrowL = project(17.5, 4.3 + 5, 0.9, 400, 300);
    const auto p = wide.at(narrowL.x + 100, narrowL.y);
    EXPECT_LT(p[0] + p[1] + p[2], 30) << "where the L would be in a 4:3 picture";
}

TEST_F(LogoRender, AFrameShowsTheStateBeforeItsStep) {
    AMPirowlogoGLView view(platform::NSMakeRect(0, 0, 400, 300));
    platform::ImageRGBA image;
    frame(view, 0.25f);
    EXPECT_EQ(progressa, 0.24f) << "one step after the frame";
    // The camera's turn of this frame is still in the model-view matrix: -720 x 0.25 is half
    // a turn, the step's 0.24 would be 7.2 degrees short of it.
    ASSERT_TRUE(view.makeCurrentContext());
    double m[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    platform::gl::OffscreenContext::clearCurrent();
    EXPECT_NEAR(m[0], -1, 1e-4);
    EXPECT_NEAR(m[8], 0, 1e-4);
}

TEST_F(LogoRender, TwoWindowsShareOneFlyIn) {
    ASSERT_TRUE(platform::loadNibNamed("AMPirowlogo"));
    ASSERT_TRUE(platform::loadNibNamed("AMPirowlogo"));
    AMPirowlogoGLView* views[] = {openLetterLogoWindow(0)->_glView, openLetterLogoWindow(1)->_glView};
    int frames = 0;
    platform::ImageRGBA image;
    while (progressa > 0 && frames < 1000) ASSERT_TRUE(views[frames++ % 2]->renderContent(image));
    EXPECT_EQ(frames, 237) << "each draw advances the shared fly-in";
    // A third window opened afterwards shows the assembled logo at once.
    ASSERT_TRUE(platform::loadNibNamed("AMPirowlogo"));
    ASSERT_TRUE(openLetterLogoWindow(2)->_glView->renderContent(image));
    save(image, "logo-third-window.png");
    AMPirowlogoGLView probe(platform::NSMakeRect(0, 0, 640, 480));
    const platform::ImageRGBA assembled = frame(probe, 0);
    EXPECT_EQ(image.pixels, assembled.pixels);
}

TEST_F(LogoRender, AZeroSpinAxisLeavesItsPartUnturned) {
    AMPirowlogoGLView view(platform::NSMakeRect(0, 0, 400, 300));
    frame(view, 0);  // the first draw's set-up scatters anew
    for (int k = 0; k < 7; ++k) {
        ROTAXIS[k][0] = ROTAXIS[k][1] = ROTAXIS[k][2] = 0;
        TRANS[k][0] = TRANS[k][1] = TRANS[k][2] = 0;
        ROT[k] = 1000;
    }
    const platform::ImageRGBA zeroAxis = frame(view, 0.5f);
    save(zeroAxis, "logo-zero-axis.png");
    ASSERT_TRUE(view.makeCurrentContext());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    platform::gl::OffscreenContext::clearCurrent();
    for (float& r : ROT) r = 0;
    const platform::ImageRGBA unturned = frame(view, 0.5f);
    EXPECT_EQ(zeroAxis.pixels, unturned.pixels);
    EXPECT_LT(backgroundShare(zeroAxis, rgba_colorsLogo[0]), 100) << "the logo is drawn";
}
