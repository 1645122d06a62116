// The brain mesh's model: start patterns, the simulation step, grid sizes, the data modes
// and their every-second-call pace, the palettes, and the tilt of the scene.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "phone/screens/BrainMesh.h"
#include "tests/phone/fixture.h"

using namespace pulvane;

class MeshTest : public PhoneTest {
  protected:
    void SetUp() override {
        PhoneTest::SetUp();
        mesh().reset();
    }
    void TearDown() override {
        mesh().reset();
        PhoneTest::TearDown();
    }
    static BrainMesh& mesh() { return BrainMesh::shared(); }
    // The mesh as the view's first frame leaves it, in a data mode.
    static void dataMode(int mode) {
        mesh().startUp();
        mesh().inputImageOutputN(mode);
    }
    static double rowSum(const float (*g)[64], int row) {
        double s = 0;
        for (int j = 0; j < 64; ++j) s += g[row][j];
        return s;
    }
};

TEST_F(MeshTest, StartUpBringsGrid32Step0008Pattern5AndPalette5) {
    EXPECT_EQ(griddb, 64);
    EXPECT_FLOAT_EQ(dtdb, 0.004f);
    mesh().startUp();
    EXPECT_EQ(griddb, 32);
    EXPECT_FLOAT_EQ(dtdb, 0.008f);
    EXPECT_EQ(inputImageOutputX, 5);
    EXPECT_EQ(mesh().resetdnModedb, 5);
    EXPECT_EQ(mesh().wavingdb, 1);
    // Pattern 5: A = 8 inside the central square 10 < i, j < 21.
    EXPECT_FLOAT_EQ(positdb[15][15], 8.0f);
    EXPECT_FLOAT_EQ(positdb[10][15], 0.0f);
    EXPECT_FLOAT_EQ(positdb[11][20], 8.0f);
    // The current palette is the last type built (5); its first entry is (1, 1.0, 0).
    EXPECT_FLOAT_EQ(difambAXNb[0][0], 1.0f);
    EXPECT_FLOAT_EQ(difambAXNb[0][1], static_cast<float>(0.7 + 189 * 0.0015873016f));
    EXPECT_FLOAT_EQ(difmatAXN1b[0][2], 0.0f);
    EXPECT_FLOAT_EQ(difmatAXN1b[36][2], 36 * 0.027777778f);
    EXPECT_EQ(texCoordsdb[31][0][1], 1.0f);
    EXPECT_EQ(texCoordsdb[0][31][0], 1.0f);
}

TEST_F(MeshTest, PatternOneRaisesTheCentreAndTheStepSpreadsItsForceWithWeakerDiagonals) {
    mesh().startUp();
    mesh().resetdnb(1);
    for (int i = 0; i < 32; ++i)
        for (int j = 0; j < 32; ++j) EXPECT_EQ(positdb[i][j], i == 16 && j == 16 ? 48.0f : 0.0f) << i << "," << j;
    mesh().wavednb(0);
    const float direct = forcedb[16][15];
    EXPECT_FLOAT_EQ(direct, 96.0f);  // from its own stencil and the centre's
    for (auto [i, j] : {std::pair{15, 16}, {16, 17}, {17, 16}}) EXPECT_FLOAT_EQ(forcedb[i][j], direct);
    for (auto [i, j] : {std::pair{15, 15}, {17, 17}, {15, 17}, {17, 15}})
        EXPECT_NEAR(forcedb[i][j] / direct, 1 / 1.414213562, 1e-6);
    EXPECT_FLOAT_EQ(forcedb[16][16], -4 * direct - 4 * forcedb[15][15]);
    EXPECT_FLOAT_EQ(forcedb[16][14], 0.0f);
    // velocity += dtdb × force, height += velocity.
    EXPECT_FLOAT_EQ(velocdb[16][15], 0.008f * 96);
    EXPECT_FLOAT_EQ(positdb[16][15], 0.008f * 96);
    EXPECT_FLOAT_EQ(positdbB[16][15], 0.0f);
}

TEST_F(MeshTest, PointsNearTheBorderGetForceOnlyFromInteriorNeighbours) {
    mesh().startUp();
    mesh().resetdnb(0);
    positdb[1][5] = 10;  // outside the stencils' range, next to interior row 2
    mesh().getforcedb();
    // From (2, 5) directly and from (2, 4), (2, 6) diagonally; (1, 5) pulls nothing itself.
    const float diagonal = static_cast<float>(10 / 1.414213562);
    EXPECT_FLOAT_EQ(forcedb[1][5], -10 - 2 * diagonal);
    EXPECT_FLOAT_EQ(forcedb[2][5], 10.0f);
    EXPECT_FLOAT_EQ(forcedb[2][4], diagonal);
    EXPECT_FLOAT_EQ(forcedb[1][4], 0.0f);
    EXPECT_FLOAT_EQ(forcedb[0][5], 0.0f);
}

TEST_F(MeshTest, EveryPatternOnGrid32WithItsBorderAtZero) {
    struct Case {
        int mode;
        int i, j;
        float height;
    };
    const Case cases[] = {
        {1, 16, 16, 48},  {1, 16, 17, 0},   {2, 15, 16, 5},  {2, 15, 15, 5},  {2, 14, 15, 0},
        {3, 1, 5, 8},      {3, 2, 5, 0},     {3, 1, 0, 0},     {4, 5, 5, 8},    {4, 15, 15, 0},  {4, 10, 15, 8},
        {5, 15, 15, 8},    {5, 21, 15, 0},   {6, 30, 30, 5},   {6, 10, 10, 0},  {6, 31, 1, 0},   {7, 25, 25, 8},
        {7, 24, 25, 0},    {7, 31, 31, 0},   {8, 16, 16, static_cast<float>(2 * 32 / 6.0)},
        {9, 8, 8, static_cast<float>(2 * 32 / 6.0)}, {9, 16, 16, static_cast<float>((std::sin(3.141592653589793) * 2) * 32 / 6)},
    };
    mesh().startUp();
    for (const Case& c : cases) {
        mesh().resetdnb(c.mode);
        EXPECT_FLOAT_EQ(positdb[c.i][c.j], c.height) << "mode " << c.mode << " at " << c.i << "," << c.j;
        for (int k = 0; k < 32; ++k) {
            EXPECT_EQ(positdb[0][k], 0.0f);
            EXPECT_EQ(positdb[31][k], 0.0f);
            EXPECT_EQ(positdb[k][0], 0.0f);
            EXPECT_EQ(positdb[k][31], 0.0f);
        }
    }
}

TEST_F(MeshTest, ResetWithModeZeroKeepsTheStoredPatternAndTenKeepsTheHeights) {
    mesh().startUp();
    mesh().resetdnb(7);
    mesh().wavednb(0);
    mesh().resetdnb(0);
    EXPECT_EQ(mesh().resetdnModedb, 7);
    EXPECT_FLOAT_EQ(positdb[25][25], 8.0f);
    EXPECT_FLOAT_EQ(velocdb[25][25], 0.0f);

    positdb[5][5] = 3;
    positdb[0][5] = 3;
    velocdb[5][5] = 1;
    mesh().resetdnb(12);  // above 10: heights kept, velocity and border reset
    EXPECT_FLOAT_EQ(positdb[5][5], 3.0f);
    EXPECT_FLOAT_EQ(positdb[0][5], 0.0f);
    EXPECT_FLOAT_EQ(velocdb[5][5], 0.0f);
}

TEST_F(MeshTest, ShrinkingTheGridResetsGrowingItDoesNot) {
    mesh().resetdnb(3);  // pattern 3 stored on the grid of 64 (A = 16 on row 1)
    EXPECT_FLOAT_EQ(positdb[1][10], 16.0f);
    positdb[5][5] = 2;
    mesh().setdSizedb(1);  // 64 -> 32: reset with pattern 3 at A = 8
    EXPECT_EQ(griddb, 32);
    EXPECT_FLOAT_EQ(positdb[1][10], 8.0f);
    EXPECT_FLOAT_EQ(positdb[5][5], 0.0f);
    positdb[5][5] = 2;
    mesh().setdSizedb(3);  // 32 -> 64: no reset
    EXPECT_EQ(griddb, 64);
    EXPECT_FLOAT_EQ(positdb[5][5], 2.0f);
    mesh().setdSizedb(7);  // unknown: unchanged
    EXPECT_EQ(griddb, 64);
    EXPECT_FLOAT_EQ(texCoordsdb[63][63][0], 1.0f);

    struct Speed {
        int n;
        float dt;
    };
    for (const Speed s : {Speed{0, 0.001f}, {1, 0.004f}, {2, 0.008f}, {3, 0.008f}, {-1, 0.008f}}) {
        mesh().setSpeeddnb(s.n);
        EXPECT_FLOAT_EQ(dtdb, s.dt) << s.n;
    }
}

TEST_F(MeshTest, DataUpdatesScrollOnEverySecondCallNewestRowLast) {
    dataMode(10);
    EXPECT_EQ(ppoint, 0);
    const uint8_t values[3] = {10, 20, 30};
    int scrolls = 0;
    for (int call = 1; call <= 6; ++call) {
        bYb[4] = values[scrolls < 3 ? scrolls : 2];
        const float before = positdb[31][4];
        const double beforeSum = rowSum(positdb, 30);
        mesh().wavednb(0);
        if (call % 2 == 1) {
            EXPECT_EQ(positdb[31][4], before) << "call " << call;  // the odd calls change nothing
            EXPECT_EQ(rowSum(positdb, 30), beforeSum);
        } else {
            ++scrolls;
        }
    }
    EXPECT_EQ(griddb, 32);
    // Three scrolls with 10, 20, 30: rows 29..31 hold 2 × value × 0.1.
    EXPECT_FLOAT_EQ(positdb[29][4], 2.0f);
    EXPECT_FLOAT_EQ(positdb[30][4], 4.0f);
    EXPECT_FLOAT_EQ(positdb[31][4], 6.0f);
    EXPECT_FLOAT_EQ(positdbB[31][4], 0.0f);
}

TEST_F(MeshTest, DataModesTurnBytesIntoHeights) {
    struct Case {
        const char* name;
        int mode;
        std::vector<std::pair<int, uint8_t>> bytes;
        std::vector<std::pair<int, float>> heights;  // value index 0..63 -> height of row 31
    };
    const Case cases[] = {
        {"twice the byte", 10, {{0, 255}, {40, 1}}, {{0, 51.0f}, {40, 0.2f}, {1, 0}}},
        {"each half against its own largest byte", 11, {{3, 100}, {4, 50}}, {{3, 5.0f}, {4, 2.5f}, {40, 0}}},
        {"a zero half divides by 0.1 and stays 0", 11, {{40, 7}}, {{40, 5.0f}, {0, 0}}},
        {"decibels of ten times the byte", 12, {{0, 0}, {1, 1}, {2, 255}, {33, 1}},
         {{0, 0}, {1, 2.0f}, {2, static_cast<float>(20 * std::log10(2550.0) * 0.1)}, {33, 2.0f}}},
    };
    for (const Case& c : cases) {
        mesh().reset();
        std::memset(bYb, 0, sizeof bYb);
        for (auto [k, b] : c.bytes) bYb[k] = b;
        dataMode(c.mode);
        mesh().wavednb(0);
        mesh().wavednb(0);
        for (auto [k, h] : c.heights) {
            const float got = k < 32 ? positdb[31][k] : positdbB[31][k - 32];
            EXPECT_NEAR(got, h, 1e-5) << c.name << ", value " << k;
        }
    }
    EXPECT_NEAR(static_cast<float>(20 * std::log10(2550.0) * 0.1), 6.81, 0.005);
}

TEST_F(MeshTest, TheSoundSpectrumModeGivesZerosForSilenceAndMirrorsItsHalf) {
    dataMode(13);
    mesh().wavednb(0);
    mesh().wavednb(0);
    EXPECT_EQ(rowSum(positdb, 31), 0.0);
    EXPECT_EQ(rowSum(positdbB, 31), 0.0);

    // A steady level: all of it in bin 0 (the transform's magnitudes are |X| / n).
    for (float& p : AudioPeakBuffer) p = 0.5f;
    mesh().wavednb(0);
    mesh().wavednb(0);
    // 64 samples of 1.575 × 5: |X0| / 64 = 7.875; × 20 × 0.1.
    EXPECT_NEAR(positdb[31][0], 7.875 * 2, 1e-4);
    EXPECT_NEAR(positdb[31][1], 0.0, 1e-4);
    EXPECT_FLOAT_EQ(positdbB[31][0], positdb[31][0]);
    EXPECT_EQ(fftp, 64);
}

TEST_F(MeshTest, AModeOfFourteenOrMoreChangesNothing) {
    dataMode(12);
    positdb[31][3] = 1.5f;
    for (int mode : {14, 200, -3}) {
        inputImageOutputX = mode;
        const int calls = ppoint;
        for (int n = 0; n < 4; ++n) mesh().wavednb(0);
        EXPECT_EQ(ppoint, calls) << mode;
        EXPECT_FLOAT_EQ(positdb[31][3], 1.5f) << mode;
        EXPECT_FLOAT_EQ(positdb[30][3], 0.0f) << mode;
    }
}

TEST_F(MeshTest, PalettesAndBrightnessTablesByType) {
    struct Entry {
        int type, index;
        float r, g, b;
    };
    const Entry entries[] = {
        {0, 128, 1, 1, 1},
        {1, 36, 0, 0, 36 * 0.027777778f},
        {1, 93, 0, 56 * 0.01754386f, 0},
        {1, 255, 1, 1, 44 * 0.01754386f},
        {2, 200, 0, 41 * 0.015384615f, 1},
        {3, 159, static_cast<float>(0.9 + 96 * 0.0014925373f), 0, 0},
        {3, 240, 15 * 0.03f, 1, 1},
        {4, 0, 0, 0.99609375f, 0.896484375f},
        {4, 255, 1, 0, 0},
        {4, 230, 5 * 0.055555556f, 25.0f / 256, 25 * 0.003515625f},
        {5, 224, 1, 31 * 0.010606061f, 0.3f},
        {5, 255, 1, 0, static_cast<float>(0.3 + 31 * 0.012280702f)},
    };
    for (const Entry& e : entries) {
        mesh().resetColorXZNb(e.type);
        EXPECT_FLOAT_EQ(difambAXNb[e.index][0], e.r) << e.type << "/" << e.index;
        EXPECT_FLOAT_EQ(difambAXNb[e.index][1], e.g) << e.type << "/" << e.index;
        EXPECT_FLOAT_EQ(difambAXNb[e.index][2], e.b) << e.type << "/" << e.index;
        EXPECT_FLOAT_EQ(difmatAXNb[e.index][3], 1.0f);
        EXPECT_FLOAT_EQ(difambAXNb[e.index][3], 0.0f);  // the ambient copy's alpha is never set
    }
    // The offsets are added in double to the float product: the single-rounding result differs.
    mesh().resetColorXZNb(3);
    EXPECT_EQ(difambAXNb[159][0], static_cast<float>(0.9 + static_cast<double>(96 * 0.0014925373f)));
    // An unknown type leaves the palette.
    mesh().resetColorXZNb(9);
    EXPECT_FLOAT_EQ(difambAXNb[240][0], 15 * 0.03f);

    // Brightness: type 0 white at every level; type 4 the palette × L/50; type 1 its own ramp.
    mesh().resetBColorXNb(0);
    EXPECT_FLOAT_EQ(difmatFAXNb[10][0][1], 1.0f);
    mesh().resetColorXZNb(4);
    EXPECT_FLOAT_EQ(difmatFAXNb[0][100][1], 2 * 0.99609375f);
    EXPECT_FLOAT_EQ(difmatFAXNb[0][25][2], 0.5f * 0.896484375f);
    mesh().resetBColorXNb(1);
    EXPECT_FLOAT_EQ(difmatFAXNb[30][50][2], 1.0f);
    EXPECT_FLOAT_EQ(difmatFAXNb[200][100][1], 1.0f);
    EXPECT_FLOAT_EQ(difmatFAXNb[255][50][0], 0.5f);
}

TEST_F(MeshTest, ModeChangesStoreTheModeAndReset) {
    mesh().startUp();
    mesh().inputImageOutputN(2);
    EXPECT_EQ(mesh().inputImageOutput, 2);
    EXPECT_EQ(inputImageOutputX, 2);
    EXPECT_EQ(mesh().resetdnModedb, 2);
    EXPECT_FLOAT_EQ(positdb[15][16], 5.0f);
    mesh().stopdnb();
    EXPECT_EQ(mesh().wavingdb, 0);
    mesh().godnb();
    EXPECT_EQ(mesh().wavingdb, 1);
}

TEST_F(MeshTest, TheTiltTurnsTheReadingOntoXAndAnUprightPhoneGetsNone) {
    float m[16];
    // Flat on its back: a = (0, 0, -1), u = (0, 1, 0).
    ASSERT_TRUE(tiltMatrix({0, 0, -1}, m));
    const float flat[16] = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(m[i], flat[i], 1e-6) << i;
    // A tilted reading: the columns are unit length and a, u orthogonal.
    ASSERT_TRUE(tiltMatrix({0.3, -0.5, -0.8}, m));
    for (int col = 0; col < 3; ++col) {
        double len = 0;
        for (int r = 0; r < 3; ++r) len += m[col * 4 + r] * m[col * 4 + r];
        EXPECT_NEAR(len, 1.0, 1e-5) << col;
    }
    EXPECT_NEAR(m[0] * m[4] + m[1] * m[5] + m[2] * m[6], 0.0, 1e-6);
    // Too short a reading, or upright (z = 0, which divided by zero), or no number: no tilt.
    for (const std::array<double, 3> g : {std::array<double, 3>{0, 0.05, 0.05}, {0, -1, 0}, {0.7, 0.7, 0},
                                          {NAN, 0, 1}, {0, INFINITY, 1}})
        EXPECT_FALSE(tiltMatrix(g, m)) << g[0] << "," << g[1] << "," << g[2];
}
