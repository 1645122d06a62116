#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <string>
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

// A real clock (the loop treats it as one) that the test sets by hand; runOnce() without
// a wait then runs one turn at that time.
class HandClock final : public Clock {
  public:
    double now() const override { return t.load(); }
    std::atomic<double> t{0.0};
};

TEST(RunLoop, RepeatingTimersOfOnePeriodFireInOneTurnOnARealClock) {
    auto clock = std::make_shared<HandClock>();
    RunLoop loop(clock);
    std::vector<std::string> fired;
    clock->t = 100.003;
    loop.scheduleTimer(0.01, true, [&] { fired.push_back("a"); });
    clock->t = 100.007;
    loop.scheduleTimer(0.01, true, [&] { fired.push_back("b"); });
    clock->t = 100.0195;
    loop.runOnce();
    EXPECT_TRUE(fired.empty());
    clock->t = 100.0201;
    loop.runOnce();
    EXPECT_EQ(fired, (std::vector<std::string>{"a", "b"}));
}

TEST(RunLoop, RestingTimerWaitsForOtherWorkAndRunsWithIt) {
    auto clock = std::make_shared<HandClock>();
    RunLoop loop(clock);
    std::string fired;
    std::string working;  // the timers that have work; the others rest after each firing
    // a, b and c every 10 ms on the same times, in that order.
    std::map<char, std::shared_ptr<Timer>> timers;
    for (char name : {'a', 'b', 'c'})
        timers[name] = loop.scheduleTimer(0.01, true, Timer::Action([&, name](Timer& t) {
                                              fired += name;
                                              if (working.find(name) == std::string::npos) t.rest();
                                          }));
    auto turnAt = [&](double t) {
        clock->t = t;
        loop.runOnce();
    };
    auto work = [&] { loop.perform([] {}); };
    struct Step {
        const char* what;
        std::function<void()> before;
        double at;
        const char* fired;
    };
    const Step steps[] = {
        {"all run at their first time", {}, 0.0101, "abc"},
        {"then rest", {}, 0.0201, ""},
        {"and rest", {}, 0.0451, ""},
        {"handed-over work runs them at once, in its turn", work, 0.0452, "abc"},
        {"their time just ahead passes", {}, 0.0501, ""},
        {"work 5 ms after they ran: they wait for 3/4 of their period", work, 0.0502, ""},
        {"and run then", {}, 0.0528, "abc"},
        {"b alone woken from another thread", [&] { std::thread([&] { timers['b']->resume(); }).join(); },
         0.0650, "b"},
        {"b has work: woken, it runs, and its run wakes a and c in the same turn",
         [&] {
             working = "b";
             timers['b']->resume();
         },
         0.0905, "bac"},
        // c's time came with b's; a's passed while it rested, so it runs as one woken.
        {"b keeps working: its next run wakes the others again", {}, 0.1001, "bca"},
        {"b rests again, and so do a and c", [&] { working = ""; }, 0.1101, "b"},
        {"still", {}, 0.1234, ""},
    };
    for (const Step& s : steps) {
        fired.clear();
        if (s.before) s.before();
        turnAt(s.at);
        EXPECT_EQ(fired, s.fired) << s.what;
    }
}

TEST(RunLoop, ResumeDuringTheFiringKeepsTheTimerAwake) {
    auto clock = std::make_shared<HandClock>();
    RunLoop loop(clock);
    int count = 0;
    loop.scheduleTimer(0.01, true, Timer::Action([&](Timer& t) {
                           ++count;
                           std::thread([&] { t.resume(); }).join();  // new samples came meanwhile
                           t.rest();
                           EXPECT_FALSE(t.isResting());
                       }));
    for (double t : {0.0101, 0.0201, 0.0301}) {
        clock->t = t;
        loop.runOnce();
    }
    EXPECT_EQ(count, 3);
}

TEST(RunLoop, VirtualClockRunsRestingTimers) {
    RunLoop loop(std::make_shared<VirtualClock>());
    int count = 0;
    loop.scheduleTimer(0.01, true, Timer::Action([&](Timer& t) {
                           ++count;
                           t.rest();
                       }));
    loop.advance(0.055);
    EXPECT_EQ(count, 5);
}

TEST(SleepFor, WakesEarlyOnStop) {
    std::stop_source source;
    std::thread stopper([&] { source.request_stop(); });
    EXPECT_FALSE(sleepFor(30.0, source.get_token()));
    stopper.join();
    EXPECT_TRUE(sleepFor(0.001, std::stop_source().get_token()));
}
