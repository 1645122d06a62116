// Brain-state steps run on the 1 ms MIDI thread: stepping every source, in both
// display modes and after a change that forces a full recount, must not allocate.
#include <gtest/gtest.h>

#include <vector>

#include "tests/brainstate/fixture.h"
#include "tests/support/count_allocations.h"

namespace {

using NoAllocation = BrainStateTest;

TEST_F(NoAllocation, StepsOfEverySourceAndTheViewDisplays) {
    initbrainSWX();
    input.mag = [](int type, int bin) { return static_cast<double>((bin + type) % 9); };
    input.coh = [](int pair, double, int bin) { return static_cast<double>((bin * 3 + pair) % 101); };
    for (int source = 0; source < 10; ++source) model->getposition(0, 0, source + 2, 0, 1);  // warm up
    const long before = allocations.load();
    for (int round = 0; round < 5; ++round) {
        for (int source = 0; source < 10; ++source) model->getposition(0, 0, source + 2, 0, 1);
        model->getposition(0, 1, 0, 0, 1);
        model->getposition(0, 0, 1, 0, 1);
    }
    displayGainX[0].store(1.7f);  // counts start again from the histories
    fftp512Band = 1;
    for (int source = 0; source < 10; ++source) model->getposition(0, 0, source + 2, 0, 1);
    EXPECT_EQ(allocations.load() - before, 0);
    // The counter does see allocations.
    auto* probe = new std::vector<int>(3);
    EXPECT_GT(allocations.load() - before, 0);
    delete probe;
}

}  // namespace
