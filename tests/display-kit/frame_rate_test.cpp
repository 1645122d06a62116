// The frame-rate meter on the main run loop's virtual clock.
#include <gtest/gtest.h>

#include "desktop/display-kit/frame_rate.h"
#include "platform/foundation/runloop.h"

using displaykit::FrameRateMeter;

namespace {
class FrameRate : public ::testing::Test {
  protected:
    void SetUp() override { clock = &platform::RunLoop::main().useVirtualClock(1000.0); }
    void TearDown() override { platform::RunLoop::main().setClock(platform::steadyClock()); }
    double frames(FrameRateMeter& m, int n, double interval) {
        double out = 0;
        for (int i = 0; i < n; ++i) {
            clock->advance(interval);
            out = m.frame();
        }
        return out;
    }
    platform::VirtualClock* clock = nullptr;
};
}  // namespace

TEST_F(FrameRate, SettlesAtTheRateAndRisesPast90PercentOnThe24thCall) {
    FrameRateMeter m;
    // The first call measures from the clock's origin: a sample of almost 0.
    EXPECT_NEAR(m.frame(), 0.05 / 1000.0, 1e-9);
    double at23 = frames(m, 22, 0.02);
    double at24 = frames(m, 1, 0.02);
    EXPECT_LT(at23, 45.0);
    EXPECT_GE(at24, 45.0);
    EXPECT_NEAR(frames(m, 300, 0.02), 50.0, 1e-6);
}

TEST_F(FrameRate, FramesCloserThanATenthOfAMillisecondFeedTheirDifference) {
    FrameRateMeter m;
    frames(m, 400, 0.02);
    double out = frames(m, 1, 0.00005);
    EXPECT_NEAR(out, 0.9 * 50 + 0.05 * (0.00005 + 50), 1e-6);
    // The next frame still pays for it.
    EXPECT_LT(frames(m, 1, 0.02), 50 * 0.95);
}

TEST_F(FrameRate, TwoWindowsOfOneKindShareTheMeter) {
    // Each window redraws 30 times a second; together they call every 1/60 s.
    double rate = 0;
    for (int i = 0; i < 400; ++i) {
        clock->advance(1.0 / 60);
        rate = displayFPS();
    }
    EXPECT_NEAR(rate, 60.0, 1e-6);
    EXPECT_NEAR(rate / 2, 30.0, 1e-6);  // what the controllers show
    // The raw-wave meter is a separate state.
    clock->advance(0.5);
    EXPECT_LT(displayFPSRawwave(), 1.0);
    EXPECT_EQ(mtimeat(), clock->now());
    double s[4] = {0, 0, 0, 0};
    EXPECT_DOUBLE_EQ(filteratRawwave(10, s), 0.5);
    EXPECT_DOUBLE_EQ(filterat(10, s), 0.9 * 0.5 + 0.05 * 20);
}
