// The 3D mesh kit without OpenGL: face and vertex normals over the grid, the face-normal
// segments, which surface a source index reads, and the texture coordinates.
#include <cmath>

#include "desktop/spectrum3d/globals.h"
#include "desktop/spectrum3d/mesh_kit.h"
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
