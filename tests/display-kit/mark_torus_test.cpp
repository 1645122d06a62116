// The peak marks' torus: how many steps a circle of a given size on screen takes, the size
// on screen of a sphere under given matrices, and the drawn mark itself (a large mark is
// the full torus pixel for pixel; a small one covers what the full torus covers).
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "desktop/display-kit/mark_torus.h"
#include "platform/gl/glut.h"
#include "platform/gl/offscreen.h"

using namespace displaykit;

namespace {

TEST(MarkTorus, CircleStepsKeepEveryChordWithinItsPixelsUpToTheMost) {
    // Tiny and unknown sizes.
    EXPECT_EQ(circleSteps(0.0, 12), 3);
    EXPECT_EQ(circleSteps(kMarkChordPixels, 12), 3);
    EXPECT_EQ(circleSteps(-4.0, 12), 3);
    EXPECT_EQ(circleSteps(std::numeric_limits<double>::infinity(), 12), 12);
    EXPECT_EQ(circleSteps(std::nan(""), 12), 12);
    EXPECT_EQ(circleSteps(1e6, 12), 12);
    // A most of three or less is kept whatever the size.
    EXPECT_EQ(circleSteps(1e6, 3), 3);
    EXPECT_EQ(circleSteps(0.1, 2), 2);
    int previous = 3;
    for (double r = 0.1; r < 60.0; r *= 1.07) {
        const int n = circleSteps(r, 12);
        ASSERT_GE(n, 3) << r;
        ASSERT_LE(n, 12) << r;
        ASSERT_GE(n, previous) << "steps never fall as the circle grows, r " << r;
        previous = n;
        // Within the chord error, or at the most.
        if (n < 12) {
            EXPECT_LE(r * (1.0 - std::cos(M_PI / n)), kMarkChordPixels + 1e-9) << r;
        }
        // And no finer than that needs: one step fewer would miss it.
        if (n > 3) {
            EXPECT_GT(r * (1.0 - std::cos(M_PI / (n - 1))), kMarkChordPixels) << r;
        }
    }
    // The full twelve from about 15 pixels on.
    EXPECT_EQ(circleSteps(15.0, 12), 12);
    EXPECT_LT(circleSteps(10.0, 12), 12);
}

struct Frame {
    float mv[16], projection[16];
    int viewport[4];
};

// A gluPerspective projection of 90 degrees (one eye unit per unit of depth to the edge)
// in a square viewport of 200 pixels; the model view moves the origin `depth` ahead and
// scales by `scale`.
Frame perspectiveFrame(float depth, float scale) {
    Frame f{};
    for (int i = 0; i < 16; ++i) f.mv[i] = f.projection[i] = 0;
    f.mv[0] = f.mv[5] = f.mv[10] = scale;
    f.mv[14] = -depth;
    f.mv[15] = 1;
    const float zNear = 1, zFar = 100;
    f.projection[0] = f.projection[5] = 1;
    f.projection[10] = (zFar + zNear) / (zNear - zFar);
    f.projection[11] = -1;
    f.projection[14] = 2 * zFar * zNear / (zNear - zFar);
    f.viewport[2] = f.viewport[3] = 200;
    return f;
}

TEST(MarkTorus, ProjectedRadiusOfASphere) {
    struct Case {
        const char* what;
        float depth, scale;
        double radius, pixels;
    };
    // 100 pixels per eye unit at depth 1; measured at the sphere's nearest depth.
    const Case cases[] = {
        {"ten ahead", 10, 1, 1, 100.0 / 9.0},
        {"twice as far", 20, 1, 1, 100.0 / 19.0},
        {"scaled up by the model view", 10, 2, 1, 200.0 / 8.0},
        {"a larger sphere", 10, 1, 3, 300.0 / 7.0},
    };
    for (const Case& c : cases) {
        const Frame f = perspectiveFrame(c.depth, c.scale);
        EXPECT_NEAR(projectedRadius(f.mv, f.projection, f.viewport, c.radius), c.pixels, 1e-4) << c.what;
    }
    // A sphere that reaches the eye's plane, or lies behind it, has no finite size.
    Frame f = perspectiveFrame(1, 1);
    EXPECT_TRUE(std::isinf(projectedRadius(f.mv, f.projection, f.viewport, 2)));
    f = perspectiveFrame(-10, 1);
    EXPECT_TRUE(std::isinf(projectedRadius(f.mv, f.projection, f.viewport, 1)));
    // An orthographic view: 100 pixels per unit whatever the depth.
    Frame o = perspectiveFrame(50, 1);
    o.projection[11] = 0;
    o.projection[15] = 1;
    o.projection[10] = -0.01f;
    o.projection[14] = 0;
    EXPECT_NEAR(projectedRadius(o.mv, o.projection, o.viewport, 0.5), 50.0, 1e-4);
}

class MarkTorusPicture : public ::testing::Test {
  protected:
    static constexpr int kSize = 200;
    void SetUp() override {
        context_ = platform::gl::OffscreenContext::create(kSize, kSize);
        if (!context_) GTEST_SKIP() << "no offscreen OpenGL here";
        glViewport(0, 0, kSize, kSize);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(64.0, 1.0, 1.0, 500.0);
        glMatrixMode(GL_MODELVIEW);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        const GLfloat light[] = {-15, 25, 70, 1};
        glLightfv(GL_LIGHT0, GL_POSITION, light);
    }
    void TearDown() override {
        context_.reset();
        platform::gl::OffscreenContext::clearCurrent();
    }
    // The picture of one torus of tube 2 and ring 1, `depth` ahead and tilted.
    template <class Draw>
    std::vector<uint8_t> picture(float depth, Draw&& draw) {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glLoadIdentity();
        glTranslatef(0, 0, -depth);
        glRotatef(-50, 1, 0, 0);
        draw();
        glFinish();
        return context_->readPixels().pixels;
    }
    static int covered(const std::vector<uint8_t>& rgba) {
        int n = 0;
        for (size_t i = 0; i + 3 < rgba.size(); i += 4) n += rgba[i] || rgba[i + 1] || rgba[i + 2];
        return n;
    }
    std::unique_ptr<platform::gl::OffscreenContext> context_;
};

TEST_F(MarkTorusPicture, LargeMarkIsTheFullTorusAndSmallOneCoversTheSamePixels) {
    auto mark = [] { solidMarkTorus(2.0, 1.0, 12); };
    auto full = [] { glutSolidTorus(2.0, 1.0, 12, 12); };
    // About 80 pixels across: every step shows, so nothing changes.
    const auto nearMark = picture(12, mark), nearFull = picture(12, full);
    EXPECT_GT(covered(nearFull), 2000);
    EXPECT_EQ(nearMark, nearFull);
    // About 8 pixels across: fewer steps, the same outline within a pixel's worth.
    const auto farMark = picture(120, mark), farFull = picture(120, full);
    const int a = covered(farMark), b = covered(farFull);
    EXPECT_GT(b, 20);
    EXPECT_NEAR(a, b, 0.15 * b);
}

}  // namespace
