// The tremolo plug-in's kernel on one channel, a 512-frame block at a time at 44.1 kHz (2 Hz,
// 50 %), beside a plain gain loop over the same block, timed alternately in one loop:
// "x_gain_loop" is the tremolo's time over the loop's (goal <= 4).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/side_by_side.h"
#include "plugin/lorix.h"

namespace {

void BM_TremoloBlockBesideAGainLoop(benchmark::State& state) {
    constexpr int kBlock = 512;
    Lorix8 unit(44100);
    unit.Initialize(1);
    unit.SetParameter(0, 2.0f);
    unit.SetParameter(1, 50.0f);
    std::vector<float> in(kBlock), out(kBlock);
    for (int i = 0; i < kBlock; ++i) in[static_cast<size_t>(i)] = 0.25f + 0.001f * static_cast<float>(i % 97);
    const float* src = in.data();
    float* dst = out.data();
    volatile float level = 0.8f;  // read each block, as the kernel reads its settings
    sidebyside::run(
        state,
        [&] {
            unit.ProcessChannels(&src, &dst, kBlock);
            benchmark::DoNotOptimize(dst);
        },
        {{"x_gain_loop",
          [&] {
              const float g = level;
              for (int i = 0; i < kBlock; ++i) dst[i] = src[i] * g;
              benchmark::DoNotOptimize(dst);
              benchmark::ClobberMemory();
          }}},
        64);
    state.counters["ns_per_sample"] = state.counters["ours_us"].value * 1e3 / kBlock;
}
BENCHMARK(BM_TremoloBlockBesideAGainLoop)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
