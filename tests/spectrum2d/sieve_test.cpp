// The triangle sieve of the surfaces sent as arrays: which triangles can leave pixels under
// a given projection and culling, and the sieve read from the OpenGL state.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>

#include "desktop/spectrum2d/surface_strips.h"
#include "platform/gl/offscreen.h"

namespace {

// An orthographic view of x and y in -10..10 on a 200 x 200 viewport: 10 pixels a unit;
// z = 20 puts a vertex behind the eye (w of the perspective case below).
constexpr double kOrtho[16] = {0.1, 0, 0, 0, 0, 0.1, 0, 0, 0, 0, -0.01, 0, 0, 0, 0, 1};
// A perspective view looking down -z from the origin: w = -z.
constexpr double kPerspective[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, -1, 0, 0, -2, 0};

TEST(TriangleSieve, LeavesOutOnlyFacesSurelyCulledOrBeyondTheViewport) {
    struct Case {
        const char* what;
        const double* mvp;
        int culled;
        float a[3], b[3], c[3];
        bool shows;
    };
    const Case cases[] = {
        {"counter-clockwise, drawn", kOrtho, 1, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, true},
        {"clockwise, culled", kOrtho, 1, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, false},
        {"clockwise where clockwise faces are drawn", kOrtho, -1, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, true},
        {"counter-clockwise where clockwise faces are drawn", kOrtho, -1, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, false},
        {"clockwise, nothing culled", kOrtho, 0, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, true},
        // A hair's breadth from edge-on (a thousandth of a pixel across): either way.
        {"edge-on, clockwise by a hair", kOrtho, 1, {0, 0, 0}, {1, 0.0001f, 0}, {2, 0, 0}, true},
        {"edge-on, counter-clockwise by a hair", kOrtho, -1, {0, 0, 0}, {2, 0, 0}, {1, 0.0001f, 0}, true},
        {"beyond the right edge", kOrtho, 0, {10.2f, 0, 0}, {11, 0, 0}, {10.5f, 1, 0}, false},
        {"beyond the bottom edge", kOrtho, 1, {0, -11, 0}, {1, -11, 0}, {0, -10.2f, 0}, false},
        {"across the right edge", kOrtho, 1, {9.5f, 0, 0}, {11, 0, 0}, {10, 1, 0}, true},
        {"just past the edge, within a pixel", kOrtho, 1, {10.05f, 0, 0}, {11, 0, 0}, {10.5f, 1, 0}, true},
        {"corners on two sides", kOrtho, 1, {-12, 0, 0}, {12, 0, 0}, {0, 12, 0}, true},
        {"a vertex behind the eye", kPerspective, 1, {0, 0, -5}, {0, 1, 5}, {1, 0, -5}, true},
        {"in front, clockwise, culled", kPerspective, 1, {0, 0, -5}, {0, 1, -5}, {1, 0, -5}, false},
        {"in front, beyond the left edge", kPerspective, 0, {-30, 0, -5}, {-20, 0, -5}, {-25, 1, -5}, false},
    };
    for (const Case& c : cases) {
        double mvp[16];
        for (int i = 0; i < 16; ++i) mvp[i] = c.mvp[i];
        strips::TriangleSieve sieve(mvp, 100, 100, c.culled);
        const float positions[9] = {c.a[0], c.a[1], c.a[2], c.b[0], c.b[1], c.b[2], c.c[0], c.c[1], c.c[2]};
        sieve.place(positions, 3);
        EXPECT_EQ(sieve.shows(0, 1, 2), c.shows) << c.what;
    }
}

TEST(TriangleSieve, ReadsCullingFrontFaceMatricesAndViewportFromOpenGL) {
    auto context = platform::gl::OffscreenContext::create(200, 100);
    if (!context) GTEST_SKIP() << "no offscreen OpenGL here";
    glViewport(0, 0, 200, 100);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-10, 10, -10, 10, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(5, 0, 0);
    // x 4..6 lies at 9..11 once moved: across the right edge; 6..8 beyond it.
    const float across[9] = {4, 0, 0, 6, 0, 0, 5, 1, 0}, beyond[9] = {6, 0, 0, 8, 0, 0, 7, 1, 0};
    const float clockwise[9] = {0, 0, 0, 0, 1, 0, 1, 0, 0};
    struct Case {
        const char* what;
        bool cull;
        GLenum mode, front;
        const float* triangle;
        bool shows;
    };
    const Case cases[] = {
        {"no culling", false, GL_BACK, GL_CCW, clockwise, true},
        {"back faces culled", true, GL_BACK, GL_CCW, clockwise, false},
        {"front faces culled", true, GL_FRONT, GL_CCW, clockwise, true},
        {"back faces culled, clockwise in front", true, GL_BACK, GL_CW, clockwise, true},
        {"both culled: left to the renderer", true, GL_FRONT_AND_BACK, GL_CCW, clockwise, true},
        {"across the edge after the model view's move", false, GL_BACK, GL_CCW, across, true},
        {"beyond the edge after the model view's move", false, GL_BACK, GL_CCW, beyond, false},
    };
    for (const Case& c : cases) {
        if (c.cull)
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
        glCullFace(c.mode);
        glFrontFace(c.front);
        strips::TriangleSieve sieve = strips::TriangleSieve::current();
        sieve.place(c.triangle, 3);
        EXPECT_EQ(sieve.shows(0, 1, 2), c.shows) << c.what;
    }
    context.reset();
    platform::gl::OffscreenContext::clearCurrent();
}

}  // namespace
