// The sound input callback that completes a 32,768-point window: it stages its block,
// builds the window from 30,720 samples of history and 2,048 new ones and hands it to the
// analysis and the raw waves. Goal: the mean callback within 0.5 ms by wall time
// ("x_goal_0_5ms" at most 1).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/side_by_side.h"
#include "desktop/analysis/globals.h"
#include "desktop/sound-input/CAPlayThrough.h"
#include "desktop/sound-input/SoundTap.h"
#include "platform/audio/virtual_system.h"

static void BM_InputCallbackBuilding32768Window(benchmark::State& state) {
    platform::audio::useAudioSystem(platform::audio::makeNullAudioSystem(true));
    fftpSound = 32768;
    CAPlayThroughHost host(0, 0);
    CAPlayThrough* engine = host.Engine();
    std::vector<float> left(512, 0.25f), right(512, -0.25f);
    const float* channels[] = {left.data(), right.data()};
    double t = 0;
    sidebyside::WallClock wall;
    for (auto _ : state) {
        // Three blocks staged, and the readers done with the last window.
        for (int b = 0; b < 3; ++b, t += 512) engine->InputProc(channels, 2, 512, t);
        startGetFromBuffer = 0;
        startGetFromBufferRaw = 0;
        const double before = wall.seconds();
        wall.start();
        engine->InputProc(channels, 2, 512, t);
        wall.stop();
        state.SetIterationTime(wall.seconds() - before);
        t += 512;
    }
    benchmark::DoNotOptimize(outputBuffer[0]);
    state.counters["x_goal_0_5ms"] = wall.shareOf(0.5e-3, static_cast<double>(state.iterations()));
    state.SetLabel(startGetFromBuffer.load() == 1 ? "window published" : "no window");
    host.DeletePlayThrough();
    platform::audio::useAudioSystem(nullptr);
}
BENCHMARK(BM_InputCallbackBuilding32768Window)->UseManualTime()->Unit(benchmark::kMicrosecond);
