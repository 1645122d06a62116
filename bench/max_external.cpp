// The external analysis library's brain-state step: one getMSW counts 64 bands x 9 states
// over 64 history rows, draws the mesh and ranks the bands. Goal: the median steady call
// within 0.1 ms (x_goal_0_1ms).
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/side_by_side.h"
#include "max-external/include/quarlo.h"
#include "max-external/include/quarmix.h"

namespace {

void fillHistoryAndStates() {
    for (int r = 0; r < QUAR_HISTORY_ROWS; ++r)
        for (int b = 0; b < QUAR_BANDS; ++b) complexDataA2[r][b] = 5.0 + 4.0 * std::sin(0.37 * r + 0.11 * b);
    static const float hz[8][2] = {{1, 4}, {4, 8}, {8, 12}, {12, 16}, {16, 24}, {24, 30}, {30, 45}, {0, 60}};
    for (int s = 0; s < 8; ++s) {
        brainSWX[0].FLX[s] = hz[s][0];
        brainSWX[0].FHX[s] = hz[s][1];
        brainSWX[0].PLX[s] = 2.0f + static_cast<float>(s);
        brainSWX[0].PHX[s] = 8.0f;
    }
}

void BM_GetMSW(benchmark::State& state) {
    fillHistoryAndStates();
    // The median steady call, so a goal holds for the steady state whatever else loads the machine.
    const double median = sidebyside::steadyMedian(state, [] {
        getMSW(0, 0, 0);
        benchmark::DoNotOptimize(positX[19][0]);
        benchmark::ClobberMemory();
    });
    state.counters["us_per_call"] = median * 1e6;
    state.counters["x_goal_0_1ms"] = median / 0.1e-3;
}
BENCHMARK(BM_GetMSW);

}  // namespace
