// The letter logo's tables without OpenGL: ring outlines at the points worked out by hand,
// tube radii, neighbours across the arc's opening, the strips' open and closed rings, the
// placing of the parts and the scatter's order and ranges.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "desktop/scenes/AMdef_logo.h"
#include "desktop/scenes/globals.h"

namespace {

using Ring = float[8][3];

// The outline point of a ring entry: halfway between its edges 0 and 4, which lie the tube
// radius either side of it in the plane.
struct Flat {
    double x, y;
};
Flat outlinePoint(const Ring* V, int i) { return {(V[i][0][0] + V[i][4][0]) / 2, (V[i][0][1] + V[i][4][1]) / 2}; }
double tubeRadius(const Ring* V, int i) { return std::hypot(V[i][0][0] - V[i][4][0], V[i][0][1] - V[i][4][1]) / 2; }

class LogoGeometry : public ::testing::Test {
  protected:
    void SetUp() override { def_logo(); }
};

}  // namespace

TEST_F(LogoGeometry, RingPointsWhereTheOutlinesPutThem) {
    // O point 0 (0 degrees): the in-plane normal along x.
    EXPECT_NEAR(outlinePoint(char_O, 0).x, 3.8, 1e-5);
    EXPECT_NEAR(outlinePoint(char_O, 0).y, 4.6, 1e-5);
    const float edge0[3] = {4.4f, 4.6f, 0}, edge2[3] = {3.8f, 4.6f, 0.6f};
    for (int a = 0; a < 3; ++a) {
        EXPECT_NEAR(char_O[0][0][a], edge0[a], 1e-5) << a;
        EXPECT_NEAR(char_O[0][2][a], edge2[a], 1e-5) << a;
    }
    struct Case {
        const Ring* V;
        int point;
        double x, y;
    };
    const Case cases[] = {{char_O, 6, 0, 9.2},    // the top, lifted twice
                          {char_P, 0, 2.15, 2.8}, {char_P, 12, 0, 0.7},  // the small ring's bottom
                          {char_G, 0, 3.8, 4.6}};
    for (const Case& c : cases) {
        EXPECT_NEAR(outlinePoint(c.V, c.point).x, c.x, 1e-5) << c.point;
        EXPECT_NEAR(outlinePoint(c.V, c.point).y, c.y, 1e-5) << c.point;
    }
    // Front and back flat at +-zc, the arc's at 0.8.
    EXPECT_FLOAT_EQ(char_O[3][1][2], 0.6f);
    EXPECT_FLOAT_EQ(char_O[3][6][2], -0.6f);
    EXPECT_FLOAT_EQ(char_El[10][2][2], 0.8f);
    EXPECT_NEAR(char_El[10][1][2], std::sin(M_PI / 4), 1e-6) << "sin 45 degrees is inside the arc's 0.8";
    // accCOS and accSIN hold the facet angles.
    for (int j = 0; j < 8; ++j) {
        EXPECT_NEAR(accCOS[j], std::cos(j * M_PI / 4), 1e-7) << j;
        EXPECT_NEAR(accSIN[j], std::sin(j * M_PI / 4), 1e-7) << j;
    }
}

TEST_F(LogoGeometry, TubeRadiiSwellAlongTheArcAndTaperAtTheGsEnd) {
    EXPECT_NEAR(tubeRadius(char_El, 0), 0.4, 1e-5);
    EXPECT_NEAR(tubeRadius(char_El, 48), 0.4, 1e-5);
    EXPECT_NEAR(tubeRadius(char_El, 24), 2.9, 1e-5);
    EXPECT_GT(tubeRadius(char_El, 12), 0.4);
    for (int i = 0; i < 24; ++i) {
        const double expected = i <= 18 ? 0.9 : 0.9 - 0.1125 * (i - 18);
        EXPECT_NEAR(tubeRadius(char_G, i), expected, 1e-5) << i;
        EXPECT_NEAR(tubeRadius(char_O, i), 0.6, 1e-5) << i;
    }
    EXPECT_NEAR(tubeRadius(char_P, 5), 0.5, 1e-5);
    // The arc runs from 45 degrees through 180 to 315 degrees.
    EXPECT_NEAR(outlinePoint(char_El, 0).x, 18 * std::cos(M_PI / 4), 1e-4);
    EXPECT_NEAR(outlinePoint(char_El, 24).x, -18, 1e-4);
    EXPECT_NEAR(outlinePoint(char_El, 48).y, 9.3 * (1 - std::sin(M_PI / 4)), 1e-4);
}

TEST_F(LogoGeometry, NormalsTakeTheirNeighboursModuloTheRingAndAcrossTheArcsOpening) {
    auto expected = [](const Ring* V, int i, int j, int next, int prev, int a) {
        const float* b = V[i][(j + 7) % 8];
        const float* f = V[i][(j + 1) % 8];
        const float u[3] = {b[0] - f[0], b[1] - f[1], b[2] - f[2]};
        const float w[3] = {V[next][j][0] - V[prev][j][0], V[next][j][1] - V[prev][j][1],
                            V[next][j][2] - V[prev][j][2]};
        const float n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
        return n[a];
    };
    for (int j = 0; j < 8; ++j)
        for (int a = 0; a < 3; ++a) {
            // Points 0 and 48 of the arc both lie between points 47 and 1.
            EXPECT_FLOAT_EQ(normal_El[0][j][a], expected(char_El, 0, j, 1, 47, a)) << j;
            EXPECT_FLOAT_EQ(normal_El[48][j][a], expected(char_El, 48, j, 1, 47, a)) << j;
            EXPECT_FLOAT_EQ(normal_O[23][j][a], expected(char_O, 23, j, 0, 22, a)) << j;
        }
    // The flat front faces straight at the viewer; normals are left unnormalised.
    EXPECT_NEAR(normal_O[0][2][0], 0, 1e-6);
    EXPECT_NEAR(normal_O[0][2][1], 0, 1e-6);
    EXPECT_GT(normal_O[0][2][2], 0);
    EXPECT_GT(std::abs(std::hypot(normal_O[0][2][0], normal_O[0][2][1], normal_O[0][2][2]) - 1), 0.01);
}

TEST_F(LogoGeometry, EveryBuildGivesTheSameTables) {
    std::vector<float> first(char_El[0][0], char_El[0][0] + 49 * 8 * 3);
    std::vector<float> firstNormals(normal_G[0][0], normal_G[0][0] + 24 * 8 * 3);
    const std::vector<logo::Vertex> strips(logo::vertices().begin(), logo::vertices().end());
    std::memset(char_El, 0, sizeof char_El);
    def_logo();
    EXPECT_EQ(std::memcmp(first.data(), char_El, sizeof char_El), 0);
    EXPECT_EQ(std::memcmp(firstNormals.data(), normal_G, sizeof normal_G), 0);
    ASSERT_EQ(logo::vertices().size(), strips.size());
    EXPECT_EQ(std::memcmp(strips.data(), logo::vertices().data(), strips.size() * sizeof(logo::Vertex)), 0);
}

TEST_F(LogoGeometry, RingStripsCloseOpenOrMoveTheirEnds) {
    const auto vertices = logo::vertices();
    auto pos = [&](const logo::Strip& s, int k) { return vertices[static_cast<size_t>(s.first + k)].position; };
    struct Case {
        int part, rings, steps;  // ring strips, points drawn along each
    };
    const Case cases[] = {{0, 8, 49}, {1, 8, 25}, {2, 8, 17}, {3, 8, 17}, {4, 8, 9}, {5, 8, 24}};
    for (const Case& c : cases) {
        const auto strips = logo::partStrips(c.part);
        ASSERT_GE(static_cast<int>(strips.size()), c.rings) << c.part;
        for (int j = 0; j < c.rings; ++j) {
            EXPECT_EQ(strips[static_cast<size_t>(j)].kind, logo::StripKind::QuadStrip);
            EXPECT_EQ(strips[static_cast<size_t>(j)].count, 2 * c.steps) << c.part << " strip " << j;
        }
    }
    // Strip j gives edge j + 1 then edge j at each point.
    const logo::Strip o = logo::partStrips(1)[0];
    EXPECT_EQ(pos(o, 0)[0], char_O[0][1][0]);
    EXPECT_EQ(pos(o, 1)[0], char_O[0][0][0]);
    // The O closes on point 0; the e ends 0.4 below it; the G starts 1.2 above point 0.
    EXPECT_EQ(pos(o, 48)[1], char_O[0][1][1]);
    const logo::Strip e = logo::partStrips(3)[0];
    EXPECT_FLOAT_EQ(pos(e, 0)[1], char_P[0][1][1]);
    EXPECT_FLOAT_EQ(pos(e, 32)[1], char_P[0][1][1] - 0.4f);
    EXPECT_FLOAT_EQ(pos(e, 32)[0], char_P[0][1][0]);
    const logo::Strip g = logo::partStrips(5)[2];
    EXPECT_FLOAT_EQ(pos(g, 0)[1], char_G[0][3][1] + 1.2f);
    EXPECT_FLOAT_EQ(pos(g, 2)[1], char_G[1][3][1]);
    EXPECT_FLOAT_EQ(pos(g, 47)[1], char_G[23][2][1]) << "no closing point";
    EXPECT_TRUE(logo::partStrips(7).empty());
    EXPECT_TRUE(logo::partStrips(-1).empty());
}

TEST_F(LogoGeometry, StraightPiecesAndCaps) {
    const auto vertices = logo::vertices();
    auto at = [&](int part, size_t strip, int k) { return vertices[static_cast<size_t>(logo::partStrips(part)[strip].first + k)]; };
    // The p stem at edge 2 (one step gives a normal and two vertices), then edge 0 closing it.
    const logo::Vertex stemTop = at(2, 8, 4), stemBottom = at(2, 8, 5);
    EXPECT_FLOAT_EQ(stemTop.position[0], char_P[0][2][0] - 4.3f);
    EXPECT_FLOAT_EQ(stemTop.position[1], -1.6f);
    EXPECT_FLOAT_EQ(stemBottom.position[1], 6.0f);
    EXPECT_FLOAT_EQ(stemTop.normal[2], normal_P[0][2][2]);
    EXPECT_EQ(logo::partStrips(2)[8].count, 18);
    EXPECT_FLOAT_EQ(at(2, 8, 16).position[0], at(2, 8, 0).position[0]);
    // The e bar across the ring's bottom point.
    EXPECT_FLOAT_EQ(at(3, 8, 0).position[0], -2);
    EXPECT_FLOAT_EQ(at(3, 8, 1).position[0], 2);
    EXPECT_FLOAT_EQ(at(3, 8, 0).position[1], char_P[12][0][1] + 2.55f);
    // The n: two stems after its ring; the G: upright, crossbar and cap; the L: no ring.
    ASSERT_EQ(logo::partStrips(4).size(), 10u);
    EXPECT_FLOAT_EQ(at(4, 9, 1).position[1], 3.4f);
    ASSERT_EQ(logo::partStrips(5).size(), 11u);
    ASSERT_EQ(logo::partStrips(6).size(), 3u);
    // The G's upright and crossbar meet in the mitre x = y.
    for (int k = 0; k < 18; k += 2) {
        EXPECT_FLOAT_EQ(at(5, 8, k).position[0], at(5, 8, k).position[1]);
        EXPECT_FLOAT_EQ(at(5, 9, k).position[0], at(5, 9, k).position[1]);
    }
    // Caps: a centre and the rim; the L's runs from edge 7 down and faces +x.
    const logo::Strip gCap = logo::partStrips(5)[10], lCap = logo::partStrips(6)[2];
    EXPECT_EQ(gCap.kind, logo::StripKind::TriangleFan);
    EXPECT_EQ(gCap.count, 10);
    EXPECT_FLOAT_EQ(at(5, 10, 0).position[1], 4);
    EXPECT_FLOAT_EQ(at(5, 10, 0).normal[0], -1);
    EXPECT_FLOAT_EQ(at(6, 2, 0).normal[0], 1);
    EXPECT_FLOAT_EQ(at(6, 2, 1).position[1], 0.9f + 0.9f * accSIN[7]);
    EXPECT_FLOAT_EQ(at(6, 2, 9).position[1], 0.9f + 0.9f * accSIN[7]);
    EXPECT_FLOAT_EQ(at(6, 2, 8).position[2], 0.9f * accCOS[0]);
    EXPECT_EQ(lCap.count, 10);
}

TEST(LogoPlacing, PartOriginsAddUpAlongTheWay) {
    const float x[] = {-2.8f, -14.8f, -7.5f, -2.1f, 3.3f, 10.7f, 17.5f};
    for (int k = 0; k < 7; ++k) {
        EXPECT_NEAR(logo::partOrigin(k).x, x[k], 1e-5) << k;
        EXPECT_NEAR(logo::partOrigin(k).y, k == 0 ? 0 : 4.3f, 1e-6) << k;
    }
}

TEST(LogoScatter, EachValueIsTheFirstDrawMinusTheSecondPartAfterPart) {
    std::srand(17);
    std::vector<int> draws(7 * 14);
    for (int& d : draws) d = std::rand();
    std::srand(17);
    randomizea();
    size_t n = 0;
    auto next = [&](int modulus) {
        const int first = draws[n++] % modulus;
        return first - draws[n++] % modulus;
    };
    for (int k = 0; k < 7; ++k) {
        for (int a = 0; a < 3; ++a) EXPECT_EQ(TRANS[k][a], next(100)) << k;
        for (int a = 0; a < 3; ++a) EXPECT_EQ(ROTAXIS[k][a], next(100)) << k;
        EXPECT_EQ(ROT[k], next(3600)) << k;
    }
    // Many scatters stay in range.
    for (int round = 0; round < 200; ++round) {
        randomizea();
        for (int k = 0; k < 7; ++k) {
            for (int a = 0; a < 3; ++a) {
                EXPECT_LE(std::abs(TRANS[k][a]), 99);
                EXPECT_LE(std::abs(ROTAXIS[k][a]), 99);
            }
            EXPECT_LE(std::abs(ROT[k]), 3599);
        }
    }
    EXPECT_EQ(rnda(1), 0);
}

TEST(LogoScatter, ProgressScalesTheScatterAndAZeroAxisTurnsNothing) {
    TRANS[2][0] = 40, TRANS[2][1] = -20, TRANS[2][2] = 10;
    ROTAXIS[2][0] = 0, ROTAXIS[2][1] = 5, ROTAXIS[2][2] = 0;
    ROT[2] = 1000;
    logo::Scatter s = logo::partScatter(2, 0.5f);
    EXPECT_FLOAT_EQ(s.offset[0], 20);
    EXPECT_FLOAT_EQ(s.offset[1], -10);
    EXPECT_FLOAT_EQ(s.angle, 500);
    EXPECT_TRUE(s.turns);
    s = logo::partScatter(2, 0);
    EXPECT_EQ(s.offset[0], 0);
    EXPECT_EQ(s.angle, 0);
    ROTAXIS[2][1] = 0;
    EXPECT_FALSE(logo::partScatter(2, 0.5f).turns);
}
