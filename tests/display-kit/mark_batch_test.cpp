// Peak marks and cubes gathered into one draw (platform::gl::SolidBatch through
// displaykit::peakMark): the picture of a run is the picture of its solids drawn one by one
// (but for an edge pixel a rounding may move), the run takes one draw where it can and one
// per solid where colour arrays would light it otherwise, and the state it leaves is the
// state the solids one by one leave.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "desktop/display-kit/mark_torus.h"
#include "desktop/display-kit/materials.h"
#include "platform/gl/glut.h"
#include "platform/gl/offscreen.h"
#include "platform/gl/solid_batch.h"

namespace {

using platform::gl::SolidBatch;

constexpr int kSize = 200;
constexpr int kMarks = 12;

// Diffuse and ambient per mark: a ramp of colours, ambient the same colour as the ramps
// of the waterfall kits give (alpha aside).
struct Palette {
    float diffuse[kMarks][4], ambient[kMarks][4], dimAmbient[kMarks][4];
    Palette() {
        for (int i = 0; i < kMarks; ++i) {
            const float t = static_cast<float>(i) / kMarks;
            const float c[4] = {t, 1 - t, 0.5f * t + 0.2f, 1};
            for (int k = 0; k < 4; ++k) {
                diffuse[i][k] = c[k];
                ambient[i][k] = k < 3 ? c[k] : 0.5f;
                dimAmbient[i][k] = k < 3 ? 0.5f * c[k] : 1;
            }
        }
    }
};

struct MarkRun {
    const char* what;
    int shape;           // 1 torus, else cube
    bool coloured;       // each mark brings its colours
    bool dim;            // ambient darker than diffuse: colour arrays cannot carry it
    bool colourMaterial;  // the additive look (colour material on) is in force
    bool lit;
    int draws;  // draws the batch takes
};

class MarkBatch : public ::testing::Test {
  protected:
    void SetUp() override {
        context_ = platform::gl::OffscreenContext::create(kSize, kSize);
        if (!context_) GTEST_SKIP() << "no offscreen OpenGL here";
    }
    void TearDown() override {
        context_.reset();
        platform::gl::OffscreenContext::clearCurrent();
    }
    void scene(const MarkRun& r) {
        glViewport(0, 0, kSize, kSize);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(64.0, 1.0, 1.0, 500.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(-6, -2, -30);
        glRotatef(-50, 1, 0, 0);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        if (r.lit)
            glEnable(GL_LIGHTING);
        else
            glDisable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        const GLfloat light[] = {-15, 25, 70, 1};
        glLightfv(GL_LIGHT0, GL_POSITION, light);
        displaykit::applyMaterial(r.colourMaterial ? 6 : 2);
        glColor4f(0.3f, 0.6f, 0.9f, 1);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Mark i: overlapping its neighbours along x, some beyond the view's edge.
    static void place(int i, float& x, float& y, float& z, float& size) {
        x = 1.3f * static_cast<float>(i) - (i == kMarks - 1 ? 40.0f : 0.0f);
        y = 0.25f * static_cast<float>(i % 3);
        z = 0.5f + 0.1f * static_cast<float>(i);
        size = 1.0f + 0.1f * static_cast<float>(i % 4);
    }
    SolidBatch::Colours colours(const MarkRun& r, int i) const {
        if (!r.coloured || (i % 4 == 3)) return {};  // some marks keep the colours before them
        return {palette_.diffuse[i], r.dim ? palette_.dimAmbient[i] : palette_.ambient[i]};
    }
    // The run drawn one mark at a time, as the scenes drew it.
    void oneByOne(const MarkRun& r) {
        for (int i = 0; i < kMarks; ++i) {
            float x, y, z, size;
            place(i, x, y, z, size);
            const SolidBatch::Colours c = colours(r, i);
            if (c.diffuse) {
                glMaterialfv(GL_FRONT, GL_DIFFUSE, c.diffuse);
                glMaterialfv(GL_FRONT, GL_AMBIENT, c.ambient);
            }
            glTranslatef(x, y, z);
            if (r.shape == 1)
                displaykit::solidMarkTorus(size, size / 2.0, 12);
            else
                glutSolidCube(size);
            glTranslatef(-x, -y, -z);
        }
    }
    int batched(const MarkRun& r) {
        batch_.begin();
        for (int i = 0; i < kMarks; ++i) {
            float x, y, z, size;
            place(i, x, y, z, size);
            displaykit::peakMark(batch_, r.shape, x, y, z, size, colours(r, i));
        }
        batch_.end();
        return batch_.draws();
    }
    // What a run leaves behind that later drawing sees.
    struct State {
        float diffuse[4], ambient[4], normal[3], colour[4], modelView[16];
        int colourMaterialFace, colourMaterialParameter;
        bool colourMaterial;
        int arrays;
    };
    static State state() {
        State s{};
        glGetMaterialfv(GL_FRONT, GL_DIFFUSE, s.diffuse);
        glGetMaterialfv(GL_FRONT, GL_AMBIENT, s.ambient);
        glGetFloatv(GL_CURRENT_NORMAL, s.normal);
        glGetFloatv(GL_CURRENT_COLOR, s.colour);
        glGetFloatv(GL_MODELVIEW_MATRIX, s.modelView);
        glGetIntegerv(GL_COLOR_MATERIAL_FACE, &s.colourMaterialFace);
        glGetIntegerv(GL_COLOR_MATERIAL_PARAMETER, &s.colourMaterialParameter);
        s.colourMaterial = glIsEnabled(GL_COLOR_MATERIAL) == GL_TRUE;
        s.arrays = (glIsEnabled(GL_VERTEX_ARRAY) ? 1 : 0) | (glIsEnabled(GL_NORMAL_ARRAY) ? 2 : 0) |
                   (glIsEnabled(GL_COLOR_ARRAY) ? 4 : 0);
        return s;
    }
    std::vector<uint8_t> pixels() {
        glFinish();
        return context_->readPixels().pixels;
    }
    std::unique_ptr<platform::gl::OffscreenContext> context_;
    Palette palette_;
    SolidBatch batch_;
};

TEST_F(MarkBatch, ARunHasThePixelsAndLeavesTheStateOfItsMarksOneByOne) {
    const MarkRun runs[] = {
        {"lit tori in their own colours", 1, true, false, false, true, 1},
        {"lit tori in the material in force", 1, false, false, false, true, 1},
        {"unlit tori", 1, true, false, false, false, 1},
        {"cubes in their own colours", 0, true, false, false, true, 1},
        {"ambient darker than diffuse: each by itself", 1, true, true, false, true, kMarks},
        {"under colour material: each by itself", 1, true, false, true, true, kMarks},
    };
    for (const MarkRun& r : runs) {
        scene(r);
        oneByOne(r);
        const State expected = state();
        const std::vector<uint8_t> alone = pixels();
        scene(r);
        const int draws = batched(r);
        const State got = state();
        const std::vector<uint8_t> together = pixels();

        EXPECT_EQ(draws, r.draws) << r.what;
        int covered = 0, differing = 0;
        for (size_t i = 0; i + 3 < alone.size(); i += 4) {
            covered += alone[i] || alone[i + 1] || alone[i + 2];
            for (int c = 0; c < 3; ++c)
                if (std::abs(alone[i + c] - together[i + c]) > 2) {
                    ++differing;
                    break;
                }
        }
        EXPECT_GT(covered, 500) << r.what;
        // The positions are moved on the processor: an edge pixel may round otherwise.
        EXPECT_LE(differing, covered / 200) << r.what;
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(got.diffuse[k], expected.diffuse[k]) << r.what;
            EXPECT_EQ(got.ambient[k], expected.ambient[k]) << r.what;
            EXPECT_EQ(got.colour[k], expected.colour[k]) << r.what;
        }
        for (int k = 0; k < 3; ++k) EXPECT_EQ(got.normal[k], expected.normal[k]) << r.what;
        for (int k = 0; k < 16; ++k) EXPECT_EQ(got.modelView[k], expected.modelView[k]) << r.what;
        EXPECT_EQ(got.colourMaterial, expected.colourMaterial) << r.what;
        EXPECT_EQ(got.colourMaterialFace, expected.colourMaterialFace) << r.what;
        EXPECT_EQ(got.colourMaterialParameter, expected.colourMaterialParameter) << r.what;
        EXPECT_EQ(got.arrays, expected.arrays) << r.what;
    }
}

TEST_F(MarkBatch, AnEndedRunIsDrawnBeforeWhatFollows) {
    const MarkRun r{"", 1, true, false, false, true, 1};
    scene(r);
    batched(r);
    // Drawn over everything: had the run waited, its marks would show on top.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(1, 1, 1);
    glRectf(-1, -1, 1, 1);
    const std::vector<uint8_t> px = pixels();
    int white = 0;
    for (size_t i = 0; i + 3 < px.size(); i += 4) white += px[i] == 255 && px[i + 1] == 255 && px[i + 2] == 255;
    EXPECT_EQ(white, kSize * kSize);
    // A run with nothing in it draws nothing.
    batch_.begin();
    batch_.end();
    EXPECT_EQ(batch_.draws(), 0);
}

}  // namespace
