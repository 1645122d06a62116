// The pool hands every piece of a job to exactly one worker, job after job, and its
// workers stop and join when it goes.
#include <gtest/gtest.h>

#include <atomic>

#include "platform/foundation/worker_pool.h"

namespace {

TEST(WorkerPool, RunEveryPieceOnceAndStopWhenDestroyed) {
    std::atomic<int> runs[10] = {};
    {
        platform::WorkerPool workers(4);
        auto task = [&](int i) { runs[i].fetch_add(1); };
        for (int round = 0; round < 50; ++round) workers.run(10, task);
    }
    for (auto& r : runs) EXPECT_EQ(r.load(), 50);
}

}  // namespace
