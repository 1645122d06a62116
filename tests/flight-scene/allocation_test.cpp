// A frame of flight allocates nothing, and a long flight stays inside its walls.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "flight-scene/glidewave/flight.h"
#include "tests/flight-scene/flight_fixture.h"
#include "tests/support/count_allocations.h"

namespace {

class FlightFrames : public FlightTest {
  protected:
    void SetUp() override {
        FlightTest::SetUp();
        useField(256, 0.8f, 0.03f, [](int i, int j) {
            return static_cast<float>(128 + 100 * std::sin(i * 0.05) * std::cos(j * 0.07));
        });
    }
};

TEST_F(FlightFrames, AFrameOfSteeringAndFlightAllocatesNothing) {
    glidewave::Flight flight;
    srandom(3);
    flight.start();
    const glidewave::Arrows arrows{false, true, false, false};
    const long before = allocations.load();
    for (int f = 0; f < 2000; ++f) {
        const glidewave::FlightInput in = glidewave::steer(f % 50, 25, arrows, f % 2);
        flight.step(in);
    }
    EXPECT_EQ(allocations.load() - before, 0);
}

TEST_F(FlightFrames, TenThousandFramesStayInsideTheWalls) {
    glidewave::Flight flight;
    srandom(11);
    flight.start();
    float lo = 1e9f, hi = -1e9f;
    for (int f = 0; f < 10000; ++f) {
        // Levels that swing both ways, so the viewer meets every wall.
        flight.step(glidewave::steer(0, 40 * std::sin(f * 0.002), {}, 0));
        const float* v = flight.viewer();
        ASSERT_GE(v[0], 1.0f) << f;
        ASSERT_LE(v[0], 200.0f) << f;
        ASSERT_GE(v[1], 1.0f) << f;
        ASSERT_LE(v[1], 200.0f) << f;
        ASSERT_LE(v[2], 20.0f) << f;
        for (int i = 0; i < kFlockSize; ++i) {
            const float* p = flight.plane(i);
            lo = std::min({lo, p[0], p[1]});
            hi = std::max({hi, p[0], p[1]});
        }
    }
    // A plane turns back as soon as it is past 1 or 198.
    EXPECT_GE(lo, 1.0f - 0.5f);
    EXPECT_LE(hi, 198.0f + 0.5f);
    std::printf("planes between %.3f and %.3f\n", static_cast<double>(lo), static_cast<double>(hi));
}

}  // namespace
