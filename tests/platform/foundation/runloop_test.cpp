#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/foundation/runloop.h"

using namespace platform;

TEST(RunLoop, VirtualClockFiresDueTimersInTimeOrder) {
    RunLoop loop(std::make_shared<VirtualClock>());
    std::vector<std::string> fired;
    loop.scheduleTimer(0.3, true, [&] { fired.push_back("a"); });
    loop.scheduleTimer(0.2, false, [&] { fired.push_back("b"); });
    loop.scheduleTimer(0.1, true, [&] { fired.push_back("c"); });
    loop.advance(0.65);
    // c at .1 .2 .3 .4 .5 .6, b at .2, a at .3 .6; equal times fire in scheduling order
    EXPECT_EQ(fired, (std::vector<std::string>{"c", "b", "c", "a", "c", "c", "c", "a", "c"}));
    EXPECT_DOUBLE_EQ(loop.clock().now(), 0.65);
}

TEST(RunLoop, InvalidatedTimerNeverFires) {
    RunLoop loop(std::make_shared<VirtualClock>());
    int count = 0;
    auto t = loop.scheduleTimer(0.01, true, [&] { ++count; });
    loop.advance(0.055);
    EXPECT_EQ(count, 5);
    t->invalidate();
    loop.advance(1.0);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(loop.timerCount(), 0u);
}

TEST(RunLoop, TimerCanInvalidateItselfAndModesFilter) {
    RunLoop loop(std::make_shared<VirtualClock>());
    int count = 0, tracking = 0;
    loop.scheduleTimer(0.1, true, Timer::Action([&](Timer& t) {
                           if (++count == 3) t.invalidate();
                       }));
    loop.scheduleTimer(
        0.1, true, [&] { ++tracking; }, kEventTrackingRunLoopMode);
    loop.advance(1.0);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(tracking, 0);
    loop.advance(0.2, kEventTrackingRunLoopMode);
    EXPECT_GE(tracking, 1);
}

TEST(RunLoop, WorkFromOtherThreadsRunsOnTheLoop) {
    RunLoop loop(std::make_shared<VirtualClock>());
    std::atomic<int> ran{0};
    std::thread other([&] {
        for (int i = 0; i < 100; ++i) loop.perform([&] { ++ran; });
    });
    other.join();
    EXPECT_EQ(loop.runOnce(), 100);
    EXPECT_EQ(ran, 100);
}

TEST(RunLoop, RealLoopRunsOnAWorkerAndStops) {
    RunLoop loop;
    std::atomic<int> ticks{0};
    loop.scheduleTimer(0.001, true, [&] { ++ticks; });
    std::jthread worker([&](std::stop_token st) { loop.run(st); });
    while (ticks < 3) std::this_thread::yield();
    worker.request_stop();
    worker.join();
    SUCCEED();
}

TEST(SleepFor, WakesEarlyOnStop) {
    std::stop_source source;
    std::thread stopper([&] { source.request_stop(); });
    EXPECT_FALSE(sleepFor(30.0, source.get_token()));
    stopper.join();
    EXPECT_TRUE(sleepFor(0.001, std::stop_source().get_token()));
}
