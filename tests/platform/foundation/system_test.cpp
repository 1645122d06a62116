#include "platform/foundation/system.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>

#include <chrono>
#include <cmath>

namespace {

TEST(System, WallClockAndCalendarFollowTheSystemClock) {
    using namespace std::chrono;
    const double expected = duration<double>(system_clock::now().time_since_epoch()).count();
    EXPECT_NEAR(platform::wallClockSeconds(), expected, 1.0);
    const std::tm now = platform::localTimeNow();
    EXPECT_GE(now.tm_year, 120);  // 2020 or later
    EXPECT_FALSE(platform::hostMachineType().empty());
}

TEST(System, ABlockedTerminationSignalIsWaitedForInsteadOfEndingTheProcess) {
    platform::blockTerminationSignals();
    EXPECT_FALSE(platform::waitForTerminationSignal(0.01));
    ASSERT_EQ(::pthread_kill(::pthread_self(), SIGTERM), 0);
    EXPECT_TRUE(platform::waitForTerminationSignal(1.0));
    EXPECT_FALSE(platform::waitForTerminationSignal(0.0));  // taken once
}

}  // namespace
