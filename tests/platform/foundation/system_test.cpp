#include "platform/foundation/system.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>
#include <stop_token>
#include <thread>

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

// The waiter that sleeps until a signal: a signal ends its wait with true, a stop request
// from another thread with false, and a signal taken by one wait is not seen by the next.
TEST(System, TheTerminationWaiterWakesForASignalOrAStopOnly) {
    platform::blockTerminationSignals();
    std::stop_source source;
    ASSERT_EQ(::pthread_kill(::pthread_self(), SIGINT), 0);
    EXPECT_TRUE(platform::waitForTerminationSignal(source.get_token()));
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        source.request_stop();
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(platform::waitForTerminationSignal(source.get_token()));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    stopper.join();
    EXPECT_FALSE(platform::waitForTerminationSignal(source.get_token())) << "already stopped";
}

}  // namespace

namespace {

// A thread raised to the highest priority runs at it, where the system lets the user raise
// one; a refusal says why and leaves the priority as it was.
TEST(System, AThreadsPriorityIsRaisedOrTheRefusalSaysWhy) {
    struct Outcome {
        bool raised = false;
        std::string why;
        int before = 0, after = 0;
    };
    auto onThread = [] {
        Outcome o;
        std::thread t([&] {
            errno = 0;
            o.before = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()));
            o.raised = platform::raiseThreadPriority(&o.why);
            o.after = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()));
        });
        t.join();
        return o;
    };
    const Outcome plain = onThread();
    if (plain.raised) {
        EXPECT_EQ(plain.after, -20);
        EXPECT_TRUE(plain.why.empty());
    } else {
        EXPECT_FALSE(plain.why.empty());
        EXPECT_EQ(plain.after, plain.before);
    }
    platform::refuseThreadPriorityForTesting(1);
    const Outcome refused = onThread();
    EXPECT_FALSE(refused.raised);
    EXPECT_EQ(refused.why, std::strerror(EACCES));
    EXPECT_EQ(refused.after, refused.before);
    EXPECT_EQ(onThread().raised, plain.raised) << "one refusal asked, one given";
    // The process's own priority is the thread's business alone.
    EXPECT_EQ(::getpriority(PRIO_PROCESS, 0), plain.before);
}

}  // namespace
