// The choice between the large tick on the workers and on the calling thread: each way is
// timed first, the faster one then runs, the other is tried again now and then, and a way
// that became faster under another load takes over.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "desktop/analysis/faster_way.h"

namespace {

// Runs `runs` choices, each way taking the time `took` gives it; the ways chosen, in order.
template <class Took>
std::vector<int> runWays(FasterWay& choice, int runs, Took took) {
    std::vector<int> ways;
    for (int r = 0; r < runs; ++r) {
        const int way = choice.next();
        ways.push_back(way);
        choice.record(way, took(way));
    }
    return ways;
}

int count(const std::vector<int>& ways, int way, size_t from = 0) {
    int n = 0;
    for (size_t i = from; i < ways.size(); ++i) n += ways[i] == way;
    return n;
}

TEST(FasterWay, TimesBothThenRunsTheFasterAndRetriesTheOther) {
    struct Case {
        const char* what;
        std::array<double, 2> seconds;
        int faster;
    };
    for (const Case& c : {Case{"workers faster", {1e-3, 3e-3}, 0}, Case{"one thread faster", {4e-3, 2e-3}, 1}}) {
        FasterWay choice(8);
        const auto ways = runWays(choice, 66, [&](int way) { return c.seconds[way]; });
        EXPECT_EQ(ways[0], 0) << c.what;
        EXPECT_EQ(ways[1], 1) << c.what;
        // 64 runs after the first two: one in eight tries the slower way.
        EXPECT_EQ(count(ways, 1 - c.faster, 2), 8) << c.what;
        EXPECT_EQ(count(ways, c.faster, 2), 56) << c.what;
    }
}

TEST(FasterWay, FollowsAChangeOfLoadBothWays) {
    FasterWay choice(8);
    double workers = 1e-3, alone = 2e-3;
    auto took = [&](int way) { return way == 0 ? workers : alone; };
    runWays(choice, 40, took);
    // The other cores get busy: the workers' ticks now keep the main thread waiting.
    workers = 6e-3;
    auto ways = runWays(choice, 80, took);
    EXPECT_GE(count(ways, 1, 40), 35);
    // They are free again: the next retries find it, and the workers take over.
    workers = 1e-3;
    ways = runWays(choice, 80, took);
    EXPECT_GE(count(ways, 0, 40), 35);
}

// A way whose times leave out some of its cost must win by that much.
TEST(FasterWay, AFirstWayWithHiddenCostsMustWinByThem) {
    struct Case {
        double first, second;
        int chosen;
    };
    for (const Case c : {Case{1.0e-3, 1.2e-3, 1}, Case{0.7e-3, 1.0e-3, 0}, Case{1.3e-3, 1.0e-3, 1}}) {
        FasterWay choice(1000, 1.25);
        const auto ways = runWays(choice, 20, [&](int way) { return way == 0 ? c.first : c.second; });
        EXPECT_EQ(count(ways, c.chosen, 2), 18) << c.first << " against " << c.second;
    }
}

TEST(FasterWay, OneHeldUpRunDoesNotMoveTheChoice) {
    FasterWay choice(1000);
    int run = 0;
    // The workers are faster; one of their runs is held up ten times as long.
    const auto ways = runWays(choice, 60, [&](int way) {
        ++run;
        if (way == 1) return 2e-3;
        return run == 20 ? 10e-3 : 1e-3;
    });
    EXPECT_EQ(count(ways, 0, 2), 58);
}

TEST(FasterWay, AnotherJobIsTimedAnew) {
    FasterWay choice(8);
    choice.forget(1);
    runWays(choice, 10, [](int way) { return way == 0 ? 1e-3 : 2e-3; });
    EXPECT_EQ(choice.next(), 0);
    choice.forget(1);  // the same job: nothing forgotten
    EXPECT_GT(choice.mean(1), 0.0);
    choice.forget(2);
    EXPECT_LT(choice.mean(0), 0.0);
    EXPECT_LT(choice.mean(1), 0.0);
    EXPECT_EQ(choice.next(), 0);
    choice.record(0, 5e-3);
    EXPECT_EQ(choice.next(), 1);
    // Times that are no times are not taken.
    choice.record(1, -1.0);
    choice.record(2, 1e-3);
    EXPECT_EQ(choice.next(), 1);
}

}  // namespace
