// The threads that run a frame's lanes: every job once, the first on the calling thread and
// each other on a thread of its own, all done when run returns, the same threads frame after
// frame, more made only when a frame has more lanes.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "platform/gl/opengl_view.h"

using platform::gl::RenderLanes;

namespace {
// Runs `count` jobs; the threads they ran on, in job order.
std::vector<std::thread::id> frame(RenderLanes& lanes, size_t count) {
    std::vector<std::thread::id> ran(count);
    std::vector<std::function<void()>> jobs;
    for (size_t i = 0; i < count; ++i) jobs.emplace_back([&ran, i] { ran[i] = std::this_thread::get_id(); });
    lanes.run(jobs);
    return ran;
}
}  // namespace

TEST(RenderLanes, RunsEachJobOnceOnAThreadOfItsOwnTheFirstHereAndKeepsItsThreads) {
    RenderLanes lanes;
    const std::vector<std::thread::id> first = frame(lanes, 3);
    EXPECT_EQ(first[0], std::this_thread::get_id());
    EXPECT_EQ(std::set<std::thread::id>(first.begin(), first.end()).size(), 3u);
    EXPECT_EQ(lanes.threads(), 2u);
    // The next frame's lanes run on the same threads; a frame with fewer leaves some idle.
    EXPECT_EQ(frame(lanes, 3), first);
    const std::vector<std::thread::id> fewer = frame(lanes, 2);
    EXPECT_EQ(fewer[0], first[0]);
    EXPECT_EQ(fewer[1], first[1]);
    EXPECT_EQ(frame(lanes, 1)[0], std::this_thread::get_id());
    EXPECT_EQ(lanes.threads(), 2u);
    // More lanes, one more thread each; every job's work is done when run returns.
    std::atomic<int> done{0};
    std::vector<std::function<void()>> jobs(5, [&done] { done.fetch_add(1, std::memory_order_relaxed); });
    lanes.run(jobs);
    EXPECT_EQ(done.load(), 5);
    EXPECT_EQ(lanes.threads(), 4u);
}
