// Lit strips, one per palette of the 3D and 2D kits, drawn offscreen through the
// material lookups and saved as a PNG for a look; a few pixels are checked.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>

#include "desktop/display-kit/color_ramps.h"
#include "desktop/display-kit/materials.h"
#include "platform/gl/offscreen.h"
#include "platform/quartz/canvas2d.h"
#include "tests/support/test_output.h"

using namespace displaykit;

namespace {
constexpr int kStrip = 20, kGap = 4, kWidth = 256;
constexpr int kStrips = 2 * kPalettes;

void drawStrips() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kWidth, 0, kStrips * (kStrip + kGap), -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0.2f, 0.2f, 0.2f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // One white light straight at the strips, nothing else lighting them.
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    const GLfloat direction[] = {0, 0, 1, 0}, white[] = {1, 1, 1, 1}, none[] = {0, 0, 0, 1};
    glLightfv(GL_LIGHT0, GL_POSITION, direction);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glLightfv(GL_LIGHT0, GL_AMBIENT, none);
    glLightfv(GL_LIGHT0, GL_SPECULAR, none);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
    reInitColorX();
    reInitColorXZZ();
    setMaterial(1);
    for (int s = 0; s < kStrips; ++s) {
        int palette = s % kPalettes + 1;
        bool twoD = s >= kPalettes;
        // Top to bottom: 3D palettes 1..5, then 2D palettes 1..5.
        float y0 = static_cast<float>((kStrips - 1 - s) * (kStrip + kGap) + kGap);
        for (int i = 0; i < kWidth; ++i) {
            if (twoD)
                rampColorCNXZ(i - 1, palette);
            else
                rampColorCNX(i - 1, palette);
            glBegin(GL_QUADS);
            glNormal3f(0, 0, 1);
            glVertex2f(static_cast<float>(i), y0);
            glVertex2f(static_cast<float>(i + 1), y0);
            glVertex2f(static_cast<float>(i + 1), y0 + kStrip);
            glVertex2f(static_cast<float>(i), y0 + kStrip);
            glEnd();
        }
    }
}

// Pixel of index i in strip s (top row first).
std::array<uint8_t, 4> stripPixel(const platform::ImageRGBA& img, int s, int i) {
    return img.at(i, s * (kStrip + kGap) + kStrip / 2);
}
uint8_t level(float c) { return static_cast<uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255)); }

}  // namespace

TEST(RampStrips, LitStripsShowEveryPalette) {
    auto context = platform::gl::OffscreenContext::create(kWidth, kStrips * (kStrip + kGap));
    if (!context) GTEST_SKIP() << "no offscreen OpenGL here";
    drawStrips();
    platform::ImageRGBA img = context->readPixels();
    context.reset();
    platform::gl::OffscreenContext::clearCurrent();
    platform::writePNG(img, testOutputPath("display-kit", "ramp-strips.png"));

    struct Probe {
        int strip, index;
    };
    const Probe probes[] = {{0, 36},  {0, 255}, {2, 225}, {3, 0},  {4, 100},
                            {7, 240}, {8, 0},   {8, 255}, {9, 200}};
    for (Probe p : probes) {
        bool twoD = p.strip >= kPalettes;
        const ColorRampKit& kit = colorRampKit(twoD ? RampKit::XZ : RampKit::X);
        const RampColor& c = const_cast<ColorRampKit&>(kit).diffuse(p.strip % kPalettes + 1)[p.index];
        auto px = stripPixel(img, p.strip, p.index);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(px[k], level(c[k]), 2)
                << "strip " << p.strip << " index " << p.index << " component " << k;
    }
    // The 2D palette 4 starts black where the 3D one starts green-blue.
    EXPECT_LT(stripPixel(img, 8, 0)[1], 3);
    EXPECT_GT(stripPixel(img, 3, 0)[1], 250);
}
