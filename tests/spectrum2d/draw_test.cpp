// The four surface draw modes, drawn offscreen from a fixed camera over a ramp-shaped
// surface (PNGs saved for a look), and the smooth mode's colour rule as a table.
#include <GL/gl.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "desktop/display-kit/globals.h"
#include "desktop/spectrum2d/scene_kit.h"
#include "desktop/spectrum2d/surface_strips.h"
#include "platform/gl/glut.h"
#include "platform/gl/offscreen.h"
#include "platform/quartz/canvas2d.h"
#include "tests/spectrum2d/fixture.h"
#include "tests/support/test_output.h"

// ---- colour rule -------------------------------------------------------------------------

TEST(SurfaceColorRule, Table) {
    resetWaterfall2DGlobals();
    struct Case {
        int source, textureMode;
        float h;
        int column, high;
        SurfaceColor::Kind kind;
        int entry, level;
    };
    const Case cases[] = {
        {0, 0, 0.57f, 5, 0, SurfaceColor::Ramp, 40, 0},      // offset 35 + 5.7
        {3, 0, 0.57f, 5, 1, SurfaceColor::Ramp, 40, 0},      // channels ignore Coherencehigh
        {2, 0, 2.0f, 5, 1, SurfaceColor::Ramp, 75, 0},       // coherence-high: 20 per unit
        {9, 0, 2.0f, 5, 0, SurfaceColor::Ramp, 115, 0},      // otherwise 40 per unit
        {0, 1, 0.0f, 63, 0, SurfaceColor::Blend, 0, 100},    // history column 0
        {0, 1, 10.0f, 0, 0, SurfaceColor::Blend, 118, 0},    // history column 63: 1.88 * 63
        {1, 1, 12.0f, 0, 0, SurfaceColor::Blend, 118, -20},  // the kit clamps the level
        {5, 1, 5.0f, 31, 0, SurfaceColor::Blend, 60, 100},   // coherence: 20 per unit
        {4, 2, 1.0f, 3, 0, SurfaceColor::None, 0, 0},       {0, -1, 1.0f, 3, 0, SurfaceColor::None, 0, 0},
    };
    for (const Case& c : cases) {
        const SurfaceColor got = surfaceColor2D(c.source, c.textureMode, c.h, c.column, c.high);
        EXPECT_EQ(got.kind, c.kind) << c.source << "/" << c.textureMode;
        EXPECT_EQ(got.entry, c.entry) << c.source << "/" << c.textureMode << " h " << c.h;
        EXPECT_EQ(got.level, c.level) << c.source << "/" << c.textureMode << " h " << c.h;
    }
    // Mode 1 entries rise across the 64 columns from 0 to 118; at gridZ 16 from 0 to 28.
    for (int j = 0; j < 64; ++j)
        EXPECT_EQ(surfaceColor2D(0, 1, 0, j, 0).entry, static_cast<int>(1.88f * static_cast<float>(63 - j)));
    gridZ = 16;
    EXPECT_EQ(surfaceColor2D(0, 1, 0, 0, 0).entry, 28);
    gridZ = 64;
    // A height that is no number gives no undefined conversion.
    EXPECT_EQ(surfaceColor2D(0, 0, std::numeric_limits<float>::quiet_NaN(), 0, 0).entry, 0);
}

// ---- pixels ------------------------------------------------------------------------------

namespace {
constexpr int kWidth = 320, kHeight = 200;

class DrawModeTest : public Waterfall2DTest {
  protected:
    void SetUp() override {
        Waterfall2DTest::SetUp();
        context_ = platform::gl::OffscreenContext::create(kWidth, kHeight);
        if (!context_) GTEST_SKIP() << "no offscreen OpenGL here";
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        model->mainNewaveZ();
        // A ramp: higher towards the old rows and towards high frequencies (mesh column 0).
        for (int i = 0; i < 128; ++i)
            for (int j = 0; j < 64; ++j)
                model->positZ[i][j] = 0.04f * static_cast<float>(i) + 0.05f * (63 - j);
        model->getFaceNormsZ(0);
        model->getVertNormsZ();
    }
    void TearDown() override {
        context_.reset();
        platform::gl::OffscreenContext::clearCurrent();
        Waterfall2DTest::TearDown();
    }
    // Rows 0..32 and columns 0..16 seen straight from above (or from below: the same
    // patch turned over), rows across, columns up; the light sits over the patch.
    platform::ImageRGBA draw(int mode, int textureMode, bool below, const std::string& name, int source = 0,
                             const std::function<void()>& surface = nullptr) {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-kHalfX, kHalfX, -kHalfY, kHalfY, -50, 50);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(0, 0, -20);
        if (below) glRotatef(180, 1, 0, 0);
        glTranslatef(-kCentreI, -kCentreJ, 0);
        if (mode >= 2) {
            glShadeModel(mode == 2 ? GL_FLAT : GL_SMOOTH);
            glEnable(GL_LIGHTING);
        } else {
            glDisable(GL_LIGHTING);
        }
        if (surface)
            surface();
        else
            model->drawSurfaceZ(mode, source, textureMode, 0, 1, 1, 0);
        glFinish();
        platform::ImageRGBA img = context_->readPixels();
        platform::writePNG(img, testOutputPath("spectrum2d", name + ".png"));
        return img;
    }
    // Pixel of mesh point (row i, column j) from above.
    static std::array<uint8_t, 4> at(const platform::ImageRGBA& img, double i, double j) {
        const int x = static_cast<int>((i - kCentreI + kHalfX) / (2 * kHalfX) * kWidth);
        const int y = static_cast<int>((j - kCentreJ + kHalfY) / (2 * kHalfY) * kHeight);
        return img.atBottomLeft(x, y);
    }
    static constexpr float kCentreI = 16, kCentreJ = 8, kHalfX = 17, kHalfY = 10.625f;
    static int brightness(std::array<uint8_t, 4> p) { return p[0] + p[1] + p[2]; }
    static int litPixels(const platform::ImageRGBA& img) {
        int n = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) n += brightness(img.at(x, y)) > 0;
        return n;
    }
    std::unique_ptr<platform::gl::OffscreenContext> context_;
};
}  // namespace

TEST_F(DrawModeTest, WireFrameDrawsWhiteLinesOnly) {
    const auto img = draw(0, 0, false, "mode0-wireframe");
    const auto line = at(img, 10, 5);  // on a row line and a column line
    EXPECT_EQ(line[0], 255);
    EXPECT_EQ(line[1], 255);
    EXPECT_EQ(brightness(at(img, 10.5, 5.5)), 0);   // between the lines
    EXPECT_EQ(brightness(at(img, 20.3, 20.5)), 0);  // beyond the mesh's columns
}

TEST_F(DrawModeTest, HiddenLineFillsBetweenWhiteEdges) {
    const auto img = draw(1, 0, false, "mode1-hiddenline");
    const auto fill = at(img, 10.3, 5.5);
    EXPECT_NEAR(fill[0], 204, 2);
    EXPECT_NEAR(fill[1], 51, 2);
    EXPECT_EQ(brightness(at(img, 10, 5)), 3 * 255);
    // Polygon mode and offset are left as the mode found them.
    GLint modes[2];
    glGetIntegerv(GL_POLYGON_MODE, modes);
    EXPECT_EQ(modes[0], GL_FILL);
    EXPECT_FALSE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
}

TEST_F(DrawModeTest, FlatShadedLightsEveryTriangle) {
    const auto img = draw(2, 0, false, "mode2-flat");
    const auto p = at(img, 12.3, 6.3);
    EXPECT_GT(p[0], p[1]);  // magenta, lit
    EXPECT_GT(p[2], p[1]);
    EXPECT_GT(litPixels(img), kWidth * kHeight / 2);
}

TEST_F(DrawModeTest, SmoothShadedColoursByHeightOrByColumn) {
    const auto byHeight = draw(3, 0, false, "mode3-texture0");
    const auto byColumn = draw(3, 1, false, "mode3-texture1");
    const auto plain = draw(3, 2, false, "mode3-texture2");
    // Height rises along both axes, so opposite corners take different ramp entries.
    EXPECT_NE(at(byHeight, 2, 14), at(byHeight, 30, 2));
    // By column, one column keeps its entry along the rows while the level changes.
    EXPECT_NE(at(byColumn, 2, 2), at(byColumn, 2, 14));
    EXPECT_NE(at(byHeight, 16, 8), at(byColumn, 16, 8));
    EXPECT_GT(litPixels(plain), kWidth * kHeight / 2);
}

TEST_F(DrawModeTest, BothSidesShowTheUndersideFromBelow) {
    Draw2DBothside = 1;
    const auto both = draw(3, 0, true, "mode3-below-bothsides");
    Draw2DBothside = 0;
    const auto front = draw(3, 0, true, "mode3-below-front-only");
    EXPECT_GT(litPixels(both), kWidth * kHeight / 2);
    EXPECT_EQ(litPixels(front), 0);
    // The smooth mode leaves the window's material and no additive blending.
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

// The smooth mode sends the surface as arrays; the picture is the one of sending it vertex
// by vertex with the kit's material calls, pixel for pixel, whichever colour rule, palette,
// side and surface material.
TEST_F(DrawModeTest, SmoothShadedFromArraysHasThePixelsOfTheVertexByVertexDrawing) {
    const scenekit::Profile& kit = scenekit::profile(scenekit::Scene::Waterfall2D);
    struct Case {
        int textureMode, palette, bothSides, material;
        bool below;
    };
    const Case cases[] = {
        {0, 1, 0, 3, false}, {0, 4, 1, 3, false}, {0, 1, 1, 3, true}, {1, 1, 0, 3, false},
        {1, 5, 1, 3, true},  {1, 2, 1, 2, false}, {2, 1, 1, 3, false}, {0, 1, 1, 6, false},
    };
    const int savedMaterial = setMaterialX, savedSides = Draw2DBothside;
    for (const Case& c : cases) {
        const std::string name = "smooth-t" + std::to_string(c.textureMode) + "-p" + std::to_string(c.palette) +
                                 "-s" + std::to_string(c.bothSides) + "-m" + std::to_string(c.material) +
                                 (c.below ? "-below" : "");
        SCOPED_TRACE(name);
        setMaterialX = c.material;
        Draw2DBothside = c.bothSides;
        const auto arrays = draw(3, c.textureMode, c.below, name + "-arrays", 0,
                                 [&] { model->drawSmoothShadedZ(0, c.textureMode, 0, c.palette, c.palette, 0); });
        const auto vertices = draw(3, c.textureMode, c.below, name + "-vertices", 0, [&] {
            const strips::MeshRef mesh{&model->positZ[0][0], AM2DSpectrum::kRows, AM2DSpectrum::kCols};
            const strips::NormalsRef normals{&model->vertNormsZ[0][0][0], AM2DSpectrum::kRows, AM2DSpectrum::kCols};
            const strips::SmoothPass pass{mesh, AM2DSpectrum::kRows - 1, 64, normals, c.bothSides != 0, kit.material,
                                          *kit.surfaceMaterial};
            strips::smoothShaded(pass, [&](int i, int j) {
                const SurfaceColor col = surfaceColor2D(0, c.textureMode, model->positZ[i][j], j, 0, 64);
                if (col.kind == SurfaceColor::Ramp) kit.ramp(col.entry, c.palette);
                if (col.kind == SurfaceColor::Blend) kit.blend(col.entry, col.level, c.palette);
            });
        });
        EXPECT_GT(litPixels(vertices), 0);
        EXPECT_TRUE(arrays.pixels == vertices.pixels);
    }
    setMaterialX = savedMaterial;
    Draw2DBothside = savedSides;
}

TEST_F(DrawModeTest, UnknownSourceOrModeDrawsNothing) {
    for (int mode = 0; mode <= 3; ++mode)
        EXPECT_EQ(litPixels(draw(mode, 0, false, "source30-mode" + std::to_string(mode), 30)), 0) << mode;
    EXPECT_EQ(litPixels(draw(5, 0, false, "mode5")), 0);
    EXPECT_EQ(litPixels(draw(-1, 0, false, "mode-1")), 0);
}

// ---- labels ------------------------------------------------------------------------------

// Labels of one drawing never print over each other: one that would is left out (nothing of it
// reaches the picture), the first drawn kept; blanks and a label's own shadow are not held
// back, and outside a sheet every label prints.
TEST(LabelSheet, ALabelOverAnotherIsLeftOut) {
    auto context = platform::gl::OffscreenContext::create(kWidth, kHeight);
    if (!context) GTEST_SKIP() << "no offscreen OpenGL here";
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kWidth, 0, kHeight, -1, 1);  // raster positions in pixels
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(1, 1, 1);
    void* font = GLUT_BITMAP_HELVETICA_18;
    // The pixels lit by the first label, then by both.
    auto lit = [&] {
        const platform::ImageRGBA img = context->readPixels();
        int n = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) n += img.at(x, y)[0] > 0;
        return n;
    };
    glClear(GL_COLOR_BUFFER_BIT);
    scenekit::bitmapText(font, 10, 100, "Theta");
    const int first = lit();
    ASSERT_GT(first, 0);
    const float end =
        10 + static_cast<float>(glutBitmapLength(font, reinterpret_cast<const unsigned char*>("Theta")));
    struct Case {
        const char* name;
        float x, y;
        const char* second;
        bool sheet;
        int leftOut;
    } cases[] = {
        {"over the first", 30, 104, "Delta", true, 1},
        {"touching its end", end, 100, "Alpha", true, 1},
        {"a row below", 10, 70, "Alpha", true, 0},
        {"a line just below, all but touching", 10, 85, "Delta", true, 1},
        {"its shadow", 11, 101, "Theta", true, 0},
        {"over the first, no sheet", 30, 104, "Delta", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glClear(GL_COLOR_BUFFER_BIT);
        std::optional<scenekit::LabelSheet> sheet;
        if (c.sheet) sheet.emplace();
        scenekit::bitmapText(font, 10, 100, "Theta");
        scenekit::bitmapText(font, 12, 100, "   ");  // blanks hold no place
        scenekit::bitmapText(font, c.x, c.y, c.second);
        EXPECT_EQ(sheet ? sheet->leftOut() : 0, c.leftOut);
        if (c.leftOut > 0)
            EXPECT_EQ(lit(), first);
        else
            EXPECT_GT(lit(), first);
    }
    context.reset();
    platform::gl::OffscreenContext::clearCurrent();
}
