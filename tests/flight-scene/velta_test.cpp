// The viewer's and the flock's flight and the terrain height, on small synthetic fields
// whose heights are known at every point, with the generator seeded.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <ostream>

#include "flight-scene/libraries/Velta.h"
#include "flight-scene/glidewave/globals.h"
#include "tests/flight-scene/flight_fixture.h"

namespace {

constexpr double kPi = std::numbers::pi;
const float kHalfPi = static_cast<float>(kPi / 2);

// ---- terrain height ---------------------------------------------------------------------

// 4 x 4 samples 10 i + j + i j (i along x: a swap of the axes shows), half a unit a cell,
// heights doubled. Every expected value is exact in float.
TEST_F(FlightTest, TerrainHeightInterpolatesTheFourSamplesAndExtendsTheEdgeCells) {
    useField(4, 0.5f, 2.0f, [](int i, int j) { return static_cast<float>(10 * i + j + i * j); });
    struct Case {
        const char* what;
        float x, y, height;
    };
    const Case cases[] = {
        {"first sample", 0.0f, 0.0f, 0.0f},
        {"a sample: (2, 1)", 1.0f, 0.5f, 2.0f * 23},
        {"a sample: (1, 2), not (2, 1)", 0.5f, 1.0f, 2.0f * 14},
        {"middle of the first cell", 0.25f, 0.25f, 11.5f},
        {"last column x' = 3: cell 2 with dx = 1", 1.5f, 0.0f, 60.0f},
        {"last corner", 1.5f, 1.5f, 2.0f * 42},
        {"beyond the last cell the plane goes on", 2.0f, 0.0f, 80.0f},
        {"left of the field: the first cell goes on", -0.5f, 0.0f, -20.0f},
        {"below the field: the first cell goes on", 0.0f, -0.5f, -2.0f},
        {"left and below", -0.5f, -0.5f, 2.0f * (-10 - 1 + 1)},
    };
    for (const Case& c : cases) EXPECT_EQ(terrain_height(c.x, c.y), c.height) << c.what;
}

TEST_F(FlightTest, TerrainHeightOfFlatRampAndDegenerateFields) {
    useFlat(5.0f);
    for (float p : {0.0f, 3.3f, 100.0f, 255.9f, 1e6f}) EXPECT_EQ(terrain_height(p, 7.0f), 5.0f) << p;
    // A ramp along x: the height is x itself (32 units a cell, 1/32 of a unit a step).
    useField(8, 32.0f, 1.0f, [](int i, int) { return static_cast<float>(32 * i); });
    for (float x : {0.0f, 17.5f, 100.0f, 224.0f, 300.0f}) EXPECT_FLOAT_EQ(terrain_height(x, 50.0f), x) << x;
    EXPECT_TRUE(std::isnan(terrain_height(NAN, 1.0f)));

    // Fields too small to hold a cell, or none at all, are flat at 0.
    for (int side : {1, 0, -3}) {
        useFlat(9.0f, 2);
        GridDim = side;
        EXPECT_EQ(terrain_height(0.5f, 0.5f), 0.0f) << side;
    }
    useFlat(9.0f, 2);
    A = nullptr;
    EXPECT_EQ(terrain_height(0.5f, 0.5f), 0.0f);
}

// ---- reset ------------------------------------------------------------------------------

TEST_F(FlightTest, InitPositionsPlacesTheFlockFromThreeDrawsEachAboveGroundNotBelowZero) {
    for (const float ground : {5.0f, -3.0f}) {
        useFlat(ground);
        for (paper_plane& m : flock) m = {0.01f, 0, 0, 0, 0.5f, 0, 0.25f, 3, 1};
        srandom(42);
        long draws[3 * kFlockSize];
        for (long& d : draws) d = random();
        srandom(42);
        init_positions();
        EXPECT_EQ(X, 100.0f);
        EXPECT_EQ(Y, 100.0f);
        EXPECT_EQ(Z, 1.5f);
        EXPECT_EQ(SpeedGlide, 0.1f);
        EXPECT_EQ(Azimuth, kHalfPi);
        const double g = ground > 0 ? ground : 0;
        for (int i = 0; i < kFlockSize; ++i) {
            const paper_plane& m = flock[i];
            SCOPED_TRACE(i);
            EXPECT_EQ(m.PX, static_cast<float>(drawOf(draws[3 * i], 20) + 90));
            EXPECT_EQ(m.PY, static_cast<float>(drawOf(draws[3 * i + 1], 20) + 90));
            EXPECT_GE(m.PX, 90.0f);
            EXPECT_LE(m.PX, 110.0f);
            EXPECT_EQ(m.PZ, static_cast<float>(g + 2.0 * i / 20.0 + 0.3));
            EXPECT_FLOAT_EQ(m.PZ, static_cast<float>(g + 0.3 + 0.1 * i));
            const int step = drawOf(draws[3 * i + 2], 256);
            EXPECT_EQ(m.Pazimuth, static_cast<float>(step / 128.0 * kPi));
            // What the reset leaves alone.
            EXPECT_EQ(m.Proll, 0.25f);
            EXPECT_EQ(m.PZv, 0.5f);
            EXPECT_EQ(m.Pturn_rate, 0.01f);
            EXPECT_EQ(m.Pcount, 3);
            EXPECT_EQ(m.Pdirection, 1);
        }
        // Exactly three draws a member: the next one is the 61st.
        srandom(42);
        for (int k = 0; k < 3 * kFlockSize; ++k) random();
        const long next = random();
        srandom(42);
        init_positions();
        EXPECT_EQ(random(), next);
    }
}

// ---- the viewer -------------------------------------------------------------------------

struct ViewerCase {
    const char* what;
    float x, y, z, azimuth;
    float speed, turn, climb;
    float ground;  // flat ground, or (NAN) the ramp whose height is x / 100
    float ex, ey, ez, eazimuth;
};

// Test lists name a case by what it shows.
void PrintTo(const ViewerCase& c, std::ostream* out) { *out << c.what; }

class ViewerTest : public FlightTest, public ::testing::WithParamInterface<ViewerCase> {};

TEST_P(ViewerTest, OneFrame) {
    const ViewerCase& c = GetParam();
    if (std::isnan(c.ground))
        useField(8, 32.0f, 0.32f, [](int i, int) { return static_cast<float>(i); });
    else
        useFlat(c.ground);
    X = c.x, Y = c.y, Z = c.z, Azimuth = c.azimuth;
    float pose[4] = {-1, -1, -1, -1};
    unsigned flags = 77;
    perfobj_t viewer{&flags, pose};
    fly(&viewer, c.speed, c.turn, c.climb);
    EXPECT_FLOAT_EQ(X, c.ex);
    EXPECT_FLOAT_EQ(Y, c.ey);
    EXPECT_FLOAT_EQ(Z, c.ez);
    EXPECT_FLOAT_EQ(Azimuth, c.eazimuth);
    EXPECT_EQ(SpeedGlide, c.speed);
    EXPECT_EQ(pose[0], X);
    EXPECT_EQ(pose[1], Y);
    EXPECT_EQ(pose[2], Z);
    EXPECT_EQ(pose[3], Azimuth);
    EXPECT_EQ(flags, 77u);
}

INSTANTIATE_TEST_SUITE_P(
    Fly, ViewerTest,
    ::testing::Values(
        ViewerCase{"resting viewer is lifted onto the floor", 50, 50, 1, 0, 0, 0, 0, 5, 50, 50, 5.4f, 0},
        ViewerCase{"high ground: the ceiling wins", 50, 50, 1, 0, 0, 0, 0, 30, 50, 50, 20, 0},
        ViewerCase{"heading 0 moves along +y", 100, 100, 3, 0, 1, 0, 0, 0, 100, 101, 3, 0},
        ViewerCase{"heading pi/2 moves along +x", 100, 100, 3, kHalfPi, 1, 0, 0, 0, 101, 100, 3, kHalfPi},
        ViewerCase{"the turn comes before the move", 100, 100, 3, 0, 2, kHalfPi, 0, 0, 102, 100, 3, kHalfPi},
        ViewerCase{"a positive climb input descends", 100, 100, 10, 0, 0.5f, 0, 2, 0, 100, 100.5f, 9, 0},
        ViewerCase{"east wall; the floor is taken beyond it", 200.2f, 100, 0, kHalfPi, 0.1f, 0, 0, NAN, 200, 100,
                   static_cast<float>(2.003 + 0.4), kHalfPi},
        ViewerCase{"south wall", 100, 0.8f, 3, static_cast<float>(kPi), 0.1f, 0, 0, 0, 100, 1, 3,
                   static_cast<float>(kPi)},
        ViewerCase{"a bound itself stays", 200, 1, 3, 0, 0, 0, 0, 0, 200, 1, 3, 0}),
    [](const ::testing::TestParamInfo<ViewerCase>& info) { return std::to_string(info.index); });

TEST_F(FlightTest, EveryThousandthFlyResetsThenMovesOneStepAtTheNewSpeed) {
    useFlat(0.0f);
    float pose[4];
    perfobj_t viewer{nullptr, pose};
    X = 50, Y = 60, Z = 7, Azimuth = 0;
    _frame = 998;
    fly(&viewer, 0.5f, 0, 0);  // the 999th: no reset
    EXPECT_EQ(_frame, 999);
    EXPECT_FLOAT_EQ(Y, 60.5f);
    fly(&viewer, 0.5f, 0, 0);  // the 1000th
    EXPECT_EQ(_frame, 0);
    EXPECT_EQ(X, static_cast<float>(100 + 0.5 * std::cos(kPi / 2 - kHalfPi)));
    EXPECT_EQ(Y, static_cast<float>(100 + 0.5 * std::sin(kPi / 2 - kHalfPi)));
    EXPECT_EQ(Z, 1.5f);
    EXPECT_EQ(Azimuth, kHalfPi);
    EXPECT_EQ(SpeedGlide, 0.5f);
    fly(&viewer, 0.5f, 0, 0);
    EXPECT_EQ(_frame, 1);
}

TEST_F(FlightTest, ButtonOneResetsEveryFrameButtonThreeTogglesKeyboardModeEveryFrame) {
    useFlat(0.0f);
    float pose[4];
    perfobj_t viewer{nullptr, pose};
    glidewave::setButton(1, true);
    for (int frame = 0; frame < 3; ++frame) {
        X = 10, Y = 10;
        fly(&viewer, 0.25f, 0, 0);
        EXPECT_FLOAT_EQ(X, 100.25f) << frame;
    }
    glidewave::setButton(1, false);
    glidewave::setButton(3, true);
    const int expected[] = {1, 0, 1};
    for (int e : expected) {
        fly(&viewer, 0, 0, 0);
        EXPECT_EQ(Keyboard_mode, e);
    }
    Keyboard_mode = 5;  // anything but 0 becomes 0
    fly(&viewer, 0, 0, 0);
    EXPECT_EQ(Keyboard_mode, 0);
    glidewave::setButton(3, false);
    fly(&viewer, 0, 0, 0);
    EXPECT_EQ(Keyboard_mode, 0);
}

// A pose object without data, or none at all: the viewer and the planes still fly, and
// only the poses given get written.
TEST_F(FlightTest, NullPosesAreFlownAndWrittenNothing) {
    useFlat(0.0f);
    perfobj_t noData{nullptr, nullptr};
    X = 50, Y = 60, Z = 7, Azimuth = 0;
    fly(&noData, 0.5f, 0, 0);
    EXPECT_FLOAT_EQ(Y, 60.5f);
    fly(nullptr, 0.5f, 0, 0);
    EXPECT_FLOAT_EQ(Y, 61.0f);

    fly_paper_planes(nullptr);
    float pose[kFlockSize][6] = {};
    perfobj_t poses[kFlockSize];
    for (int i = 0; i < kFlockSize; ++i) poses[i] = {nullptr, i % 2 ? pose[i] : nullptr};
    fly_paper_planes(poses);
    for (int i = 1; i < kFlockSize; i += 2) EXPECT_EQ(pose[i][0], flock[i].PX) << i;
}

// ---- the flock --------------------------------------------------------------------------

class FlockTest : public FlightTest {
  protected:
    // Every member in a roll burst that changes nothing (no draws), level at its held
    // height over flat ground 0, heading 0, in the middle of the field.
    void SetUp() override {
        FlightTest::SetUp();
        useFlat(0.0f);
        for (int i = 0; i < kFlockSize; ++i)
            flock[i] = {0, 100, 100, static_cast<float>(0.0 + 2.0 * i / 20.0 + 0.3), 0, 0, 0, 10, 0};
        for (int i = 0; i < kFlockSize; ++i) poses_[i] = {nullptr, pose_[i]};
    }
    void frame() { fly_paper_planes(poses_); }
    float pose_[kFlockSize][6] = {};
    perfobj_t poses_[kFlockSize];
};

TEST_F(FlockTest, APlaneOutsideTheWallsTurnsBackAndMovesTheSameFrame) {
    struct Case {
        float px, py;
        bool turns;
    };
    const Case cases[] = {{198.01f, 100, true}, {198, 100, false}, {0.99f, 100, true}, {1, 100, false},
                          {100, 198.5f, true},  {100, 0.5f, true}, {100, 100, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.px << ", " << c.py);
        flock[3].PX = c.px, flock[3].PY = c.py, flock[3].Pazimuth = 0;
        frame();
        const float heading = c.turns ? static_cast<float>(kPi) : 0.0f;
        EXPECT_EQ(flock[3].Pazimuth, heading);
        EXPECT_EQ(flock[3].PX, static_cast<float>(c.px + 0.08 * std::cos(static_cast<double>(heading))));
        EXPECT_EQ(flock[3].PY, static_cast<float>(c.py + 0.08 * std::sin(static_cast<double>(heading))));
    }
}

TEST_F(FlockTest, PosesAreDegreesAndPitchAndMayLeaveTheCircle) {
    flock[0].Pazimuth = 7.0f;  // more than 2 pi
    flock[0].Proll = 0.1f;
    flock[1].Pazimuth = -1.0f;
    flock[1].PZv = 0.002f;
    frame();
    const float heading0 = static_cast<float>(7.0f - 0.05 * 0.1f);
    EXPECT_EQ(pose_[0][3], static_cast<float>(heading0 * 180.0 / kPi));
    EXPECT_GT(pose_[0][3], 360.0f);
    EXPECT_EQ(pose_[0][5], static_cast<float>(0.1f * 180.0 / kPi));
    EXPECT_LT(pose_[1][3], 0.0f);
    EXPECT_EQ(pose_[1][4], flock[1].PZv * -500);
    EXPECT_LT(pose_[1][4], 0.0f);  // climbing
    for (int i = 0; i < kFlockSize; ++i) {
        EXPECT_EQ(pose_[i][0], flock[i].PX);
        EXPECT_EQ(pose_[i][1], flock[i].PY);
        EXPECT_EQ(pose_[i][2], flock[i].PZ);
    }
}

TEST_F(FlockTest, AltitudeHoldPullsTowardsTheHeldHeightAndDampsTheVerticalSpeed) {
    useFlat(2.0f);
    flock[4].PZ = 3.7f;  // one unit above 2 + 0.4 + 0.3
    flock[4].PZv = 0.1f;
    flock[5].PZ = 2.8f;  // at its height, at rest
    frame();
    EXPECT_FLOAT_EQ(flock[4].PZv, 0.086f);
    EXPECT_FLOAT_EQ(flock[4].PZ, 3.786f);
    EXPECT_NEAR(flock[5].PZv, 0.0f, 1e-7f);
    // Ground below 0 counts as 0.
    useFlat(-5.0f);
    flock[0].PZ = 0.3f;
    flock[0].PZv = 0;
    frame();
    EXPECT_NEAR(flock[0].PZv, 0.0f, 1e-7f);
}

// The first seed from which member 0's draws (when it alone draws) meet `wanted`.
template <class F>
unsigned seedWhere(F wanted) {
    for (unsigned seed = 1; seed < 2000000; ++seed) {
        srandom(seed);
        long r[6];
        for (long& v : r) v = random();
        if (wanted(r)) return seed;
    }
    ADD_FAILURE() << "no seed found";
    return 1;
}

TEST_F(FlockTest, RollBurstsStartOneFrameInFiftyWithTheirDrawsInOrder) {
    const float roll = 0.5f;
    {
        SCOPED_TRACE("no burst: the roll decays");
        const unsigned seed = seedWhere([](const long* r) { return drawOf(r[0], 50) != 1; });
        flock[0].Pcount = 0;
        flock[0].Proll = roll;
        srandom(seed);
        frame();
        EXPECT_EQ(flock[0].Proll, static_cast<float>(0.95 * roll));
        EXPECT_EQ(flock[0].Pcount, 0);
    }
    {
        SCOPED_TRACE("a burst: its length, rate and direction, and its first roll step");
        long r[6];
        const unsigned seed = seedWhere([&r](const long* d) {
            std::memcpy(r, d, sizeof r);
            return drawOf(d[0], 50) == 1 && drawOf(d[1], 100) > 1 && drawOf(d[3], 3) == 2;
        });
        flock[0] = {0, 100, 100, 0.3f, 0, 0, 0, 0, 0};
        srandom(seed);
        frame();
        const float rate = static_cast<float>(drawOf(r[2], 100) / 10000.0);
        EXPECT_EQ(flock[0].Pcount, drawOf(r[1], 100) - 1);
        EXPECT_EQ(flock[0].Pturn_rate, rate);
        EXPECT_EQ(flock[0].Pdirection, 1);
        EXPECT_EQ(flock[0].Proll, rate);
        EXPECT_EQ(random(), r[4]);  // four draws, no more
    }
    {
        SCOPED_TRACE("a burst of length 0 rolls nothing, and the next frame draws again");
        long r[6];
        const unsigned seed = seedWhere([&r](const long* d) {
            std::memcpy(r, d, sizeof r);
            return drawOf(d[0], 50) == 1 && drawOf(d[1], 100) == 0 && drawOf(d[4], 50) != 1;
        });
        flock[0] = {0, 100, 100, 0.3f, 0, 0, roll, 0, 0};
        srandom(seed);
        frame();
        EXPECT_EQ(flock[0].Pcount, 0);
        EXPECT_EQ(flock[0].Proll, static_cast<float>(0.95 * roll));
        frame();
        EXPECT_EQ(random(), r[5]);
    }
}

TEST_F(FlightTest, ASeededRunRepeatsExactly) {
    useField(64, 3.2f, 0.05f, [](int i, int j) { return static_cast<float>(100 + 80 * std::sin(i * 0.3) * std::cos(j * 0.2)); });
    auto run = [](float out[4 + 6 * kFlockSize]) {
        std::fill(std::begin(flock), std::end(flock), paper_plane{});
        _frame = 0;
        srandom(2024);
        init_positions();
        float viewer[4];
        float planes[kFlockSize][6];
        perfobj_t v{nullptr, viewer};
        perfobj_t p[kFlockSize];
        for (int i = 0; i < kFlockSize; ++i) p[i] = {nullptr, planes[i]};
        for (int f = 0; f < 1500; ++f) {
            fly(&v, 0.1f, 0.01f * static_cast<float>(f % 7 - 3), 0);
            fly_paper_planes(p);
        }
        std::memcpy(out, viewer, sizeof viewer);
        std::memcpy(out + 4, planes, sizeof planes);
    };
    float first[4 + 6 * kFlockSize], second[4 + 6 * kFlockSize];
    run(first);
    run(second);
    EXPECT_EQ(std::memcmp(first, second, sizeof first), 0);
}

}  // namespace
