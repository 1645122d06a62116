// The spring-mass wave mesh: one step against heights worked out by hand, the reset
// patterns at chosen nodes with their borders at 0, sizes, speeds and texture coordinates.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "desktop/scenes/AMnewave.h"

TEST(WaveMesh, OneStepOfAPeakOnFifteenNodes) {
    AMnewave m(15, 0.001f, 2);  // a peak of 1.5 n = 22.5 at (7, 7)
    ASSERT_FLOAT_EQ(m.posit[7][7], 22.5f);
    m.wavedn();
    EXPECT_FLOAT_EQ(m.posit[7][7], 22.5f) << "not waving: no step";
    m.godn();
    EXPECT_TRUE(m.waving());
    EXPECT_FALSE(m.editing());
    m.wavedn();
    // Every pair of inner neighbours is counted from both sides: the peak loses twice the
    // pull of its four edge and four diagonal neighbours.
    const float d = 22.5f, diagonal = 22.5f / 1.414213562f;
    const float peakForce = -2 * (4 * d + 4 * diagonal);
    EXPECT_NEAR(m.force[7][7], peakForce, 1e-4);
    EXPECT_NEAR(m.posit[7][7], 22.5f + 0.001f * peakForce, 1e-5);
    EXPECT_NEAR(m.posit[7][8], 0.001f * 2 * d, 1e-6);
    EXPECT_NEAR(m.posit[6][6], 0.001f * 2 * diagonal, 1e-6);
    EXPECT_FLOAT_EQ(m.posit[7][10], 0) << "two nodes away: untouched in one step";
    // A second step moves by the velocity the first one left.
    const float v = m.veloc[7][7];
    m.wavedn();
    EXPECT_NEAR(m.posit[7][7] - (22.5f + 0.001f * peakForce), v + 0.001f * m.force[7][7], 1e-4);
}

TEST(WaveMesh, ResetPatternsAtChosenNodes) {
    const float pi = std::numbers::pi_v<float>;
    struct Case {
        int pattern, i, j;
        float height;
    };
    // n = 15: n/6 = 2, n/4 = 3, n/3 = 5, 2n/3 = 10, 3n/4 = 11.
    const Case cases[] = {
        {1, 7, 7, 0},
        {2, 7, 7, 22.5f},
        {2, 7, 6, 0},
        {3, 6, 7, 2},
        {3, 7, 7, 2},
        {3, 7, 8, 0},
        {3, 5, 7, 0},
        {4, 1, 5, 3},
        {4, 2, 5, 0},
        {5, 7, 7, 0},
        {5, 3, 3, 3},
        {6, 7, 7, 3},
        {6, 5, 7, 0},
        {7, 7, 7, 2},
        {7, 13, 13, 2},
        {7, 3, 3, 0},
        {8, 12, 12, 3},
        {8, 11, 12, 0},
        {9, 4, 9, (std::sin(pi * 4 / 15) + std::sin(pi * 9 / 15)) * 2},
        {10, 4, 9, (std::sin(2 * pi * 4 / 15) + std::sin(2 * pi * 9 / 15)) * 2},
    };
    AMnewave m(15, 0.001f, 1);
    for (const Case& c : cases) {
        m.godn();
        m.veloc[3][3] = 5;
        m.resetdn(c.pattern);
        EXPECT_FALSE(m.waving()) << c.pattern;
        EXPECT_EQ(m.veloc[3][3], 0) << c.pattern;
        EXPECT_FLOAT_EQ(m.posit[c.i][c.j], c.height)
            << "pattern " << c.pattern << " at " << c.i << "," << c.j;
        for (int k = 0; k < 15; ++k) {
            EXPECT_EQ(m.posit[0][k], 0);
            EXPECT_EQ(m.posit[14][k], 0);
            EXPECT_EQ(m.posit[k][0], 0);
            EXPECT_EQ(m.posit[k][14], 0);
        }
    }
    m.resetdn(0);
    EXPECT_EQ(m.pattern(), 10) << "0 keeps the pattern";
}

TEST(WaveMesh, SizesSpeedsAndTextureCoordinates) {
    AMnewave m(17, 0.004f, 7);
    EXPECT_EQ(m.nodes(), 17);
    EXPECT_FLOAT_EQ(m.posit[15][15], 17 / 6);
    m.setdSized(2);
    EXPECT_EQ(m.nodes(), 42);
    EXPECT_FLOAT_EQ(m.texCoords[41][20][0], 20.0f / 41);
    EXPECT_FLOAT_EQ(m.texCoords[41][20][1], 1.0f);
    m.posit[5][5] = 9;
    m.setdSized(0);
    EXPECT_EQ(m.nodes(), 15);
    EXPECT_EQ(m.posit[5][5], 0) << "a smaller grid takes its pattern again";
    EXPECT_FLOAT_EQ(m.posit[13][13], 2);
    m.setdSized(7);
    EXPECT_EQ(m.nodes(), 15);
    m.setSpeeddn(2);
    EXPECT_FLOAT_EQ(m.timeStep(), 0.008f);
    m.setSpeeddn(3);
    EXPECT_FLOAT_EQ(m.timeStep(), 0.008f);
    m.getFaceNormsd();
    m.getVertNormsd();
    EXPECT_FLOAT_EQ(m.vertNorms[1][1][2], 1) << "a flat corner points up";
    EXPECT_GT(m.vertNorms[12][12][2], 0);
}
