// The 3D mesh kit: face and vertex normals over the grid, the face-normal segments (and
// which of them are drawn), which surface a source index reads, and the texture
// coordinates.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "desktop/spectrum3d/globals.h"
#include "desktop/spectrum3d/mesh_kit.h"
#include "platform/gl/offscreen.h"
#include "tests/spectrum3d/fixture.h"

namespace {

using NormalsTest = Waterfall3DTest;

float length(const float* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

}  // namespace

TEST_F(NormalsTest, CornerPointSumsTheOneTriangleThatTouchesIt) {
    for (int i = 0; i < 64; ++i)
        for (int j = 0; j < 64; ++j) model->posit[i][j] = 0.05f * i * j;
    model->getFaceNorms(0);
    model->getVertNorms();
    for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(model->vertNorms[63][63][k], model->faceNorms[1][62][62][k]);
    // Cells 0..62 in both directions are computed, nothing beyond.
    EXPECT_GT(length(model->faceNorms[0][62][62]), 0.99f);
    EXPECT_EQ(length(model->faceNorms[0][63][0]), 0.0f);
    EXPECT_EQ(length(model->faceNorms[0][0][63]), 0.0f);
}

TEST_F(NormalsTest, FlatMapsUseTheFlatSheetAndUnitSegmentsPointUp) {
    for (auto& row : model->posit0)
        for (float& h : row) h = 0.1f;
    model->posit[10][10] = 5.0f;  // the maps' colours come from CH1, not their geometry
    for (int s : {20, 21}) {
        model->getFaceNorms(s);
        model->getFaceNormSegs(s);
        for (int t = 0; t < 2; ++t)
            for (int i : {0, 31, 62})
                for (int j : {0, 40, 62}) {
                    EXPECT_FLOAT_EQ(model->faceNorms[t][i][j][2], 1.0f);
                    const float* a = model->faceNormSegs[t][0][i][j];
                    const float* b = model->faceNormSegs[t][1][i][j];
                    const float d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
                    EXPECT_NEAR(length(d), 1.0f, 1e-6);
                    EXPECT_NEAR(d[2], 1.0f, 1e-6);
                    EXPECT_NEAR(a[2], 0.1f, 1e-6);
                }
    }
    // Centroids of cell (0, 0): (1/3, 1/3) and (2/3, 2/3).
    EXPECT_NEAR(model->faceNormSegs[0][0][0][0][0], 1.0f / 3, 1e-6);
    EXPECT_NEAR(model->faceNormSegs[1][0][0][0][1], 2.0f / 3, 1e-6);
}

TEST_F(NormalsTest, SegmentsOfASlopeAreUnitLengthAndRise) {
    for (int i = 0; i < 64; ++i)
        for (int j = 0; j < 64; ++j) model->positB[i][j] = std::sin(i * 0.3f) + 0.2f * j;
    model->getFaceNorms(1);
    model->getFaceNormSegs(1);
    for (int t = 0; t < 2; ++t)
        for (int i = 0; i < 63; i += 7)
            for (int j = 0; j < 63; j += 9) {
                const float* a = model->faceNormSegs[t][0][i][j];
                const float* b = model->faceNormSegs[t][1][i][j];
                const float d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
                EXPECT_NEAR(length(d), 1.0f, 1e-5);
                EXPECT_GT(d[2], 0.0f);
            }
}

TEST_F(NormalsTest, CompanionSourcesReadTheCompanionSurfaces) {
    model->positXC[20][20] = 4.0f;  // companion of source 2
    model->getFaceNorms(12);
    EXPECT_LT(model->faceNorms[0][20][19][2], 0.99f);
    model->getFaceNorms(2);  // the history of source 2 is flat
    EXPECT_FLOAT_EQ(model->faceNorms[0][20][19][2], 1.0f);
    EXPECT_EQ(model->surface(12), &model->positXC);
    EXPECT_EQ(model->surface(9), &model->positJ);
    EXPECT_EQ(model->surface(25), &model->posit0);
    EXPECT_EQ(model->surface(-1), nullptr);
}

TEST_F(NormalsTest, SmallerGridsComputeTheirOwnCells) {
    for (auto& row : model->texCoords)
        for (auto& c : row) c[0] = c[1] = 7.0f;
    model->setSizen(0);
    EXPECT_EQ(grid.load(), 16);
    EXPECT_FLOAT_EQ(model->texCoords[3][15][0], 1.0f);
    EXPECT_FLOAT_EQ(model->texCoords[3][15][1], 3.0f / 15);
    EXPECT_FLOAT_EQ(model->texCoords[16][0][0], 7.0f);  // beyond the grid: untouched
    model->positD[5][5] = 3.0f;
    model->getFaceNorms(3);
    model->getVertNorms();
    EXPECT_LT(model->vertNorms[5][6][2], 0.99f);
    EXPECT_EQ(length(model->faceNorms[0][15][0]), 0.0f);
    model->setSizen(3);
    EXPECT_FLOAT_EQ(model->texCoords[63][0][1], 1.0f);
    EXPECT_FLOAT_EQ(model->texCoords[0][21][0], 21.0f / 63);
}

TEST_F(NormalsTest, SwitchesAndTheViewWidth) {
    setOther(1);
    EXPECT_EQ(drawFaceNorms, 1);
    setOther(2);
    EXPECT_EQ(drawFaceNorms, 1);
    setOther(1);
    EXPECT_EQ(drawFaceNorms, 0);
    myReshapeXn(801, 600);
    EXPECT_EQ(xsize, 801);
    model->gon();
    EXPECT_EQ(waving, 1);
    model->posit[1][1] = 2.0f;
    model->resetn(1);
    EXPECT_EQ(waving, 0);
    EXPECT_EQ(model->posit[1][1], 0.0f);
}

// After a smaller grid is chosen, only its own cells' segments are drawn: the larger grid's
// last row and column, never recomputed, stay out of the picture.
TEST_F(NormalsTest, OnlyTheGridsOwnSegmentsAreDrawn) {
    auto context = platform::gl::OffscreenContext::create(64, 64);
    if (!context) GTEST_SKIP() << "no offscreen OpenGL here";
    for (int i = 0; i < 64; ++i)
        for (int j = 0; j < 64; ++j) model->posit[i][j] = 0.1f * std::sin(0.2f * i) + 0.05f * j;
    model->getFaceNorms(0);
    model->getFaceNormSegs(0);
    model->setSizen(0);  // 16 x 16: cells 0..14
    for (auto& row : model->posit) std::fill(std::begin(row), std::end(row), 0.0f);
    model->getFaceNorms(0);
    model->getFaceNormSegs(0);

    // Window coordinates equal the scene's x and y; the lines come back as feedback.
    glViewport(0, 0, 64, 64);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 64, 0, 64, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    std::vector<GLfloat> feedback(64 * 64 * 2 * 8);
    glFeedbackBuffer(static_cast<GLsizei>(feedback.size()), GL_3D, feedback.data());
    glRenderMode(GL_FEEDBACK);
    model->drawFaceNormals();
    const GLint used = glRenderMode(GL_RENDER);
    ASSERT_GE(used, 0);
    int lines = 0;
    for (GLint k = 0; k + 6 < used; k += 7) {
        ASSERT_TRUE(feedback[k] == GL_LINE_TOKEN || feedback[k] == GL_LINE_RESET_TOKEN) << k;
        ++lines;
        for (int v : {1, 4}) {
            EXPECT_LT(feedback[k + v], 15.0f) << "x of line " << lines;
            EXPECT_LT(feedback[k + v + 1], 15.0f) << "y of line " << lines;
        }
    }
    EXPECT_EQ(lines, 2 * 15 * 15);
    context.reset();
    platform::gl::OffscreenContext::clearCurrent();
}
