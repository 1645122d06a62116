// Face and vertex normals of the 2D meshes, and the vector functions under them.
#include <cmath>

#include "desktop/spectrum2d/mesh_kit.h"
#include "tests/spectrum2d/fixture.h"

class NormalsTest : public Waterfall2DTest {
  protected:
    void normals() {
        model->getFaceNormsZ(0);
        model->getVertNormsZ();
    }
    void expectUp(const float* n) {
        EXPECT_FLOAT_EQ(n[0], 0.0f);
        EXPECT_FLOAT_EQ(n[1], 0.0f);
        EXPECT_FLOAT_EQ(n[2], 1.0f);
    }
};

TEST_F(NormalsTest, FlatSurfacePointsUp) {
    normals();
    for (int i = 0; i < 128; ++i)
        for (int j = 0; j < 64; ++j) {
            expectUp(model->vertNormsZ[i][j]);
            if (i < 127 && j < 63) {
                expectUp(model->faceNormsZ[0][i][j]);
                expectUp(model->faceNormsZ[1][i][j]);
            }
        }
}

TEST_F(NormalsTest, RaisedPointKeepsItsNormalWhileItsNeighbourTilts) {
    model->positZ[10][20] = 1.0f;
    normals();
    const float* own = model->vertNormsZ[10][20];
    EXPECT_NEAR(own[0], 0.0f, 1e-6);
    EXPECT_NEAR(own[1], 0.0f, 1e-6);
    EXPECT_NEAR(own[2], 1.0f, 1e-6);
    const float* next = model->vertNormsZ[11][20];
    EXPECT_GT(next[0], 0.0f);
    EXPECT_GT(next[1], 0.0f);
    EXPECT_NEAR(std::sqrt(next[0] * next[0] + next[1] * next[1] + next[2] * next[2]), 1.0f, 1e-6);
    // The cell it heads slopes down towards +x and +y.
    EXPECT_GT(model->faceNormsZ[0][10][20][0], 0.0f);
    EXPECT_GT(model->faceNormsZ[0][10][20][1], 0.0f);
}

TEST_F(NormalsTest, BorderRowsSumOnlyTheTrianglesThatTouchThem) {
    // A slope along the rows gives every face the same normal; a tilt at row 126 shows
    // which faces a row-127 vertex takes.
    for (int i = 0; i < 128; ++i)
        for (int j = 0; j < 64; ++j) model->positZ[i][j] = i == 127 && j == 30 ? 2.0f : 0.0f;
    normals();
    // Row 127, column 30 touches set 1 of cell (126, 29), sets 0 and 1 of cell (126, 30).
    float sum[3] = {0, 0, 0};
    addZ(sum, sum, model->faceNormsZ[0][126][30]);
    addZ(sum, sum, model->faceNormsZ[1][126][30]);
    addZ(sum, sum, model->faceNormsZ[1][126][29]);
    normZ(sum);
    for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ(model->vertNormsZ[127][30][c], sum[c]);
    // Row 126 sums six: the raised corner pulls it, and it is still unit length.
    const float* n = model->vertNormsZ[126][30];
    EXPECT_NEAR(n[0] * n[0] + n[1] * n[1] + n[2] * n[2], 1.0f, 1e-6);
    EXPECT_LT(n[0], 0.0f);
}

TEST_F(NormalsTest, NarrowGridLeavesTheOtherColumns) {
    gridZ = 16;
    for (auto& row : model->vertNormsZ)
        for (auto& v : row) setZ(v, 7, 7, 7);
    for (auto& set : model->faceNormsZ)
        for (auto& row : set)
            for (auto& v : row) setZ(v, 7, 7, 7);
    normals();
    expectUp(model->vertNormsZ[5][15]);
    expectUp(model->faceNormsZ[1][5][14]);
    EXPECT_EQ(model->faceNormsZ[0][5][15][0], 7.0f);
    EXPECT_EQ(model->vertNormsZ[5][16][2], 7.0f);
    EXPECT_EQ(model->faceNormsZ[0][127][3][2], 7.0f);  // row 127 has no cells
}

TEST_F(NormalsTest, VectorFunctions) {
    float a[3], b[3], c[3];
    setZ(a, 1, 2, 3);
    setZ(b, 4, 5, 6);
    crossZ(c, a, b);
    EXPECT_EQ(c[0], -3.0f);
    EXPECT_EQ(c[1], 6.0f);
    EXPECT_EQ(c[2], -3.0f);
    subZ(c, b, a);
    EXPECT_EQ(c[2], 3.0f);
    copyZ(c, a);
    scalDivZ(c, 2);
    EXPECT_EQ(c[1], 1.0f);
    setZ(c, 3, 0, 4);
    normZ(c);
    EXPECT_FLOAT_EQ(c[0], 0.6f);
}

TEST_F(NormalsTest, SizeCodesAndSwitches) {
    struct Case {
        int code, grid;
    };
    for (Case c : {Case{0, 16}, Case{1, 32}, Case{2, 42}, Case{7, 42}, Case{3, 64}, Case{-1, 64}}) {
        model->setSizenZ(c.code);
        EXPECT_EQ(gridZ, c.grid) << c.code;
    }
    model->gonZ();
    EXPECT_EQ(wavingZ, 1);
    EXPECT_EQ(editingZ, 0);
    // Source indexes outside 0..9 compute nothing.
    model->faceNormsZ[0][0][0][2] = 5.0f;
    model->getFaceNormsZ(30);
    EXPECT_EQ(model->faceNormsZ[0][0][0][2], 5.0f);
}
