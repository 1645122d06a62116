#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/gl/glut.h"
#include "platform/gl/offscreen.h"
#include "platform/gl/opengl_view.h"
#include "platform/quartz/canvas2d.h"
#include "tests/support/test_output.h"

using namespace platform;
using namespace platform::gl;
namespace fs = std::filesystem;

namespace {
#define REQUIRE_GL() \
    if (!offscreenAvailable()) GTEST_SKIP() << "no offscreen OpenGL here"

// A lit scene: one white directional light from the viewer's upper right.
struct LitScene : OpenGLView {
    using OpenGLView::OpenGLView;
    std::function<void()> object;
    void prepareOpenGL() override {
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        GLfloat position[] = {1, 1, 2, 0};
        glLightfv(GL_LIGHT0, GL_POSITION, position);
        glEnable(GL_NORMALIZE);
    }
    void reshape() override {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(40, frame().size.width / frame().size.height, 1, 100);
        glMatrixMode(GL_MODELVIEW);
    }
    void drawRect(Rect) override {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glLoadIdentity();
        gluLookAt(0, 0, 6, 0, 0, 0, 0, 1, 0);
        GLfloat red[] = {0.9f, 0.1f, 0.1f, 1};
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, red);
        glRotated(30, 1, 1, 0);
        object();
    }
};

int litPixels(const ImageRGBA& img) {
    int n = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            auto p = img.at(x, y);
            if (p[0] > 60 && p[0] > 2 * p[1]) ++n;
        }
    return n;
}
}  // namespace

TEST(OffscreenGL, ContextReadsBackWhatWasCleared) {
    REQUIRE_GL();
    auto ctx = OffscreenContext::create(32, 16);
    ASSERT_TRUE(ctx);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 8, 4);  // bottom-left corner
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    ImageRGBA img = ctx->readPixels();
    EXPECT_EQ(img.atBottomLeft(2, 2), (std::array<uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_EQ(img.at(2, 2), (std::array<uint8_t, 4>{0, 255, 0, 255}));
    ctx->resize(64, 64);
    EXPECT_EQ(ctx->readPixels().width, 64);
    OffscreenContext::clearCurrent();
    EXPECT_FALSE(rendererName().empty());
}

TEST(OffscreenGL, LitCubeAndTorusShadeTheirFaces) {
    REQUIRE_GL();
    LitScene view(NSMakeRect(0, 0, 160, 120));
    view.object = [] { glutSolidCube(2); };
    ImageRGBA cube;
    ASSERT_TRUE(view.renderContent(cube));
    writePNG(cube, testOutputPath("gl", "cube.png"));
    EXPECT_GT(litPixels(cube), 1500);
    EXPECT_EQ(cube.at(2, 2), (std::array<uint8_t, 4>{0, 0, 0, 255}));  // background corner
    // Lighting: the faces of the cube differ in brightness.
    int lo = 255, hi = 0;
    for (int y = 30; y < 90; y += 4)
        for (int x = 50; x < 110; x += 4) {
            auto p = cube.at(x, y);
            if (p[0] > 20) lo = std::min<int>(lo, p[0]), hi = std::max<int>(hi, p[0]);
        }
    EXPECT_GT(hi - lo, 30);

    view.object = [] { glutSolidTorus(0.3, 1.2, 16, 32); };
    ImageRGBA torus;
    ASSERT_TRUE(view.renderContent(torus));
    writePNG(torus, testOutputPath("gl", "torus.png"));
    EXPECT_GT(litPixels(torus), 1000);
    // The hole in the middle shows the background.
    auto centre = torus.at(80, 60);
    EXPECT_LT(centre[0], 30);
}

// The solid torus is drawn from kept meshes in one call; it gives the pixels of its quad
// strips sent vertex by vertex, also with more than 65,536 points (256 sides and rings).
TEST(OffscreenGL, SolidTorusDrawsItsQuadStrips) {
    REQUIRE_GL();
    auto strips = [](double r, double R, int sides, int rings) {
        for (int ring = 0; ring < rings; ++ring) {
            glBegin(GL_QUAD_STRIP);
            for (int side = 0; side <= sides; ++side)
                for (int k : {ring + 1, ring}) {
                    const double theta = 2 * M_PI * k / rings, phi = 2 * M_PI * side / sides;
                    const double ct = std::cos(theta), st = std::sin(theta), cp = std::cos(phi),
                                 sp = std::sin(phi);
                    glNormal3d(ct * cp, st * cp, sp);
                    glVertex3d(ct * (R + r * cp), st * (R + r * cp), r * sp);
                }
            glEnd();
        }
    };
    for (int steps : {12, 256}) {
        SCOPED_TRACE(steps);
        LitScene view(NSMakeRect(0, 0, 160, 120));
        view.object = [&] { glutSolidTorus(0.3, 1.2, steps, steps); };
        ImageRGBA drawn, expected;
        ASSERT_TRUE(view.renderContent(drawn));
        // Twice: the second call draws from the kept mesh.
        ASSERT_TRUE(view.renderContent(drawn));
        view.object = [&] { strips(0.3, 1.2, steps, steps); };
        ASSERT_TRUE(view.renderContent(expected));
        EXPECT_GT(litPixels(drawn), 1000);
        EXPECT_EQ(drawn.pixels, expected.pixels);
    }
}

// A solid cube is drawn from a display list kept per context and size; it gives the pixels
// of its six faces sent vertex by vertex, also inside a list the caller is making (where
// it cannot keep one), for several sizes at once, and leaves the last face's normal current.
TEST(OffscreenGL, SolidCubeDrawsItsFacesSentOneByOne) {
    REQUIRE_GL();
    auto faces = [](double size) {
        const double s = size / 2;
        static const GLfloat normals[6][3] = {{1, 0, 0},  {0, 1, 0}, {-1, 0, 0},
                                              {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        static const int corners[6][4] = {{1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7},
                                          {0, 1, 5, 4}, {4, 5, 6, 7}, {0, 3, 2, 1}};
        const double v[8][3] = {{-s, -s, -s}, {s, -s, -s}, {s, s, -s}, {-s, s, -s},
                                {-s, -s, s},  {s, -s, s},  {s, s, s},  {-s, s, s}};
        for (int f = 0; f < 6; ++f) {
            glBegin(GL_QUADS);
            glNormal3fv(normals[f]);
            for (int i = 0; i < 4; ++i) glVertex3dv(v[corners[f][i]]);
            glEnd();
        }
    };
    // Cubes of three sizes side by side, overlapping in depth, as the waterfalls' marks do.
    auto row = [](const std::function<void(double)>& cube) {
        const double sizes[] = {1.3, 0.37, 0.9};
        for (int i = 0; i < 3; ++i) {
            glPushMatrix();
            glTranslated(-1.1 + 1.1 * i, 0.2 * i, -0.3 * i);
            glRotated(17.0 * i, 0, 1, 1);
            cube(sizes[i]);
            glPopMatrix();
        }
    };
    LitScene view(NSMakeRect(0, 0, 160, 120));
    ImageRGBA expected;
    view.object = [&] { row(faces); };
    ASSERT_TRUE(view.renderContent(expected));
    ASSERT_GT(litPixels(expected), 1500);

    GLuint outer = 0;
    const struct {
        const char* name;
        std::function<void()> draw;
    } ways[] = {
        {"kept lists", [&] { row(glutSolidCube); }},
        {"inside the caller's list",
         [&] {
             if (!outer) {
                 outer = glGenLists(1);
                 glNewList(outer, GL_COMPILE);
                 row(glutSolidCube);
                 glEndList();
             }
             glCallList(outer);
         }},
        {"while the caller's list is made and run",
         [&] {
             const GLuint list = glGenLists(1);
             glNewList(list, GL_COMPILE_AND_EXECUTE);
             row(glutSolidCube);
             glEndList();
             glDeleteLists(list, 1);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        GLfloat normal[3] = {};
        view.object = [&] {
            glNormal3f(1, 1, 1);
            way.draw();
            glGetFloatv(GL_CURRENT_NORMAL, normal);
        };
        ImageRGBA drawn;
        ASSERT_TRUE(view.renderContent(drawn));
        // Twice: the second frame draws from what the first kept.
        ASSERT_TRUE(view.renderContent(drawn));
        EXPECT_EQ(drawn.pixels, expected.pixels);
        EXPECT_EQ(std::vector<GLfloat>(normal, normal + 3), (std::vector<GLfloat>{0, 0, -1}));
    }
}

// A string drawn from its kept texture gives the pixels, depth and raster position of its
// characters sent to glBitmap one by one, in the states labels are drawn in, also when the
// string crosses the viewport's edge; the state it borrows is given back.
TEST(OffscreenGL, KeptStringDrawsAsItsBitmaps) {
    REQUIRE_GL();
    struct Case {
        const char* name;
        std::function<void()> state;
    };
    const Case cases[] = {
        {"plain", [] {}},
        {"depth and blend",
         [] {
             glEnable(GL_DEPTH_TEST);
             glDepthFunc(GL_LESS);
             glEnable(GL_BLEND);
             glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
             glColor4f(0.3f, 0.9f, 0.2f, 0.5f);
         }},
        {"lit scene state",
         [] {
             glEnable(GL_DEPTH_TEST);
             glEnable(GL_LIGHTING);
             glEnable(GL_LIGHT0);
             glEnable(GL_COLOR_MATERIAL);
             glEnable(GL_CULL_FACE);
             glEnable(GL_POLYGON_OFFSET_FILL);
             glPolygonOffset(1, 1);
             glEnable(GL_TEXTURE_2D);  // nothing bound: no image
             glColor3f(0.8f, 0.4f, 0.1f);
         }},
        {"narrow viewport", [] { glViewport(30, 10, 40, 30); }},
        {"after hundreds of other strings",  // the kept ones used longest ago are let go
         [] {
             glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
             glRasterPos2f(1, 1);
             for (int i = 0; i < 600; ++i) bitmapString(GLUT_BITMAP_HELVETICA_18, std::to_string(i).c_str());
             glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
         }},
    };
    const char* text = "Alpha 0.25 Hz fij";
    auto context = OffscreenContext::create(160, 60);
    ASSERT_TRUE(context);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto draw = [&](bool kept, GLfloat after[4]) {
            glPushAttrib(GL_ALL_ATTRIB_BITS);
            glViewport(0, 0, 160, 60);
            glClearColor(0.1f, 0.1f, 0.3f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            glOrtho(0, 160, 0, 60, -1, 1);
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            glColor4f(1, 1, 1, 1);
            glRectf(0, 0, 80, 60);  // depth 0.5 under part of the text
            c.state();
            // Twice: made, then from the kept texture; the second one ends off the right edge
            // and its top is above a narrow viewport.
            for (float y : {20.3f, 31.7f}) {
                glRasterPos3f(7.6f + (y > 30 ? 90 : 0), y, y > 30 ? 0.2f : -0.4f);
                if (kept)
                    bitmapString(GLUT_BITMAP_HELVETICA_18, text);
                else
                    for (const char* p = text; *p; ++p) glutBitmapCharacter(GLUT_BITMAP_HELVETICA_18, *p);
            }
            glGetFloatv(GL_CURRENT_RASTER_POSITION, after);
            glPopAttrib();
        };
        GLfloat keptAfter[4], bitmapAfter[4];
        draw(false, bitmapAfter);
        const ImageRGBA expected = context->readPixels();
        std::vector<float> expectedDepth(160 * 60), depth(160 * 60);
        glReadPixels(0, 0, 160, 60, GL_DEPTH_COMPONENT, GL_FLOAT, expectedDepth.data());
        draw(true, keptAfter);
        const ImageRGBA drawn = context->readPixels();
        glReadPixels(0, 0, 160, 60, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
        EXPECT_EQ(drawn.pixels, expected.pixels);
        EXPECT_EQ(depth, expectedDepth);
        EXPECT_EQ(std::vector<float>(keptAfter, keptAfter + 4),
                  std::vector<float>(bitmapAfter, bitmapAfter + 4));
    }
    // What the kept path borrows is given back: current colour, texture coordinates, matrices.
    glColor4f(0.25f, 0.5f, 0.75f, 1.0f);
    glTexCoord2f(0.3f, 0.6f);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 160, 0, 60, -1, 1);
    glRasterPos2f(5, 5);
    bitmapString(GLUT_BITMAP_HELVETICA_18, text);
    GLfloat color[4], coords[4], projection[16];
    GLint mode = 0;
    glGetFloatv(GL_CURRENT_COLOR, color);
    glGetFloatv(GL_CURRENT_TEXTURE_COORDS, coords);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(std::vector<float>(color, color + 4), (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(std::vector<float>(coords, coords + 4), (std::vector<float>{0.3f, 0.6f, 0.0f, 1.0f}));
    EXPECT_FLOAT_EQ(projection[0], 2.0f / 160);
    EXPECT_EQ(mode, GL_PROJECTION);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(OffscreenGL, ViewResizesAndPreparesOnce) {
    REQUIRE_GL();
    struct Counting : OpenGLView {
        using OpenGLView::OpenGLView;
        int prepared = 0, reshaped = 0;
        void prepareOpenGL() override { ++prepared; }
        void reshape() override { ++reshaped; }
        void drawRect(Rect) override {
            glClearColor(0, 0, 1, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }
    } view(NSMakeRect(0, 0, 40, 30));
    ImageRGBA img;
    ASSERT_TRUE(view.renderContent(img));
    ASSERT_TRUE(view.renderContent(img));
    view.setFrameSize({50, 20});
    ASSERT_TRUE(view.renderContent(img));
    EXPECT_EQ(view.prepared, 1);
    EXPECT_EQ(view.reshaped, 2);
    EXPECT_EQ(img.width, 50);
    EXPECT_EQ(img.height, 20);
    EXPECT_EQ(img.at(25, 10), (std::array<uint8_t, 4>{0, 0, 255, 255}));
}

TEST(BitmapFonts, EveryFontHasGlyphsWithSensibleMetrics) {
    struct Case {
        void* font;
        int pixelSize;
    } cases[] = {{GLUT_BITMAP_TIMES_ROMAN_10, 10},
                 {GLUT_BITMAP_TIMES_ROMAN_24, 24},
                 {GLUT_BITMAP_HELVETICA_10, 10},
                 {GLUT_BITMAP_HELVETICA_12, 12},
                 {GLUT_BITMAP_HELVETICA_18, 18}};
    for (const Case& c : cases) {
        SCOPED_TRACE(bitmapFontInfo(c.font)->name);
        const BitmapGlyph* m = bitmapGlyph(c.font, 'M');
        ASSERT_TRUE(m);
        EXPECT_GT(m->height, c.pixelSize / 2);
        EXPECT_LE(m->height, c.pixelSize + 2);
        EXPECT_GT(m->advance, c.pixelSize / 3);
        EXPECT_FALSE(m->bits.empty());
        EXPECT_EQ(glutBitmapWidth(c.font, ' '), static_cast<int>(bitmapGlyph(c.font, ' ')->advance));
        EXPECT_GT(glutBitmapHeight(c.font), c.pixelSize - 1);
        const unsigned char text[] = "12.5 Hz";
        int sum = 0;
        for (const unsigned char* p = text; *p; ++p) sum += glutBitmapWidth(c.font, *p);
        EXPECT_EQ(glutBitmapLength(c.font, text), sum);
    }
    EXPECT_GT(glutBitmapLength(GLUT_BITMAP_HELVETICA_18, (const unsigned char*)"Alpha"),
              glutBitmapLength(GLUT_BITMAP_HELVETICA_10, (const unsigned char*)"Alpha"));
    EXPECT_EQ(bitmapGlyph((void*)99, 'A'), nullptr);
    EXPECT_EQ(glutBitmapWidth((void*)99, 'A'), 0);
    EXPECT_EQ(bitmapGlyph(GLUT_BITMAP_HELVETICA_12, 300), nullptr);
}

TEST(BitmapFonts, StringDrawsAtTheRasterPositionAndAdvances) {
    REQUIRE_GL();
    struct Text : OpenGLView {
        using OpenGLView::OpenGLView;
        float endX = 0;
        void drawRect(Rect) override {
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            glOrtho(0, 200, 0, 60, -1, 1);
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            glColor3f(1, 1, 1);
            glRasterPos2f(10, 20);
            for (const char* p = "Theta 4-8 Hz"; *p; ++p) glutBitmapCharacter(GLUT_BITMAP_TIMES_ROMAN_24, *p);
            GLfloat pos[4];
            glGetFloatv(GL_CURRENT_RASTER_POSITION, pos);
            endX = pos[0];
        }
    } view(NSMakeRect(0, 0, 200, 60));
    ImageRGBA img;
    ASSERT_TRUE(view.renderContent(img));
    writePNG(img, testOutputPath("gl", "bitmap-text.png"));
    EXPECT_FLOAT_EQ(view.endX,
                    10 + glutBitmapLength(GLUT_BITMAP_TIMES_ROMAN_24, (const unsigned char*)"Theta 4-8 Hz"));
    int white = 0, left = 0, above = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            if (img.at(x, y)[0] < 200) continue;
            ++white;
            if (x < 10) ++left;
            if (img.height - 1 - y > 20 + 24) ++above;
        }
    EXPECT_GT(white, 150);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(above, 0);
}
