// The sound input callback that completes a 32,768-point window: it stages its block,
// builds the window from 30,720 samples of history and 2,048 new ones and hands it to the
// analysis and the raw waves. Budget: 0.5 ms per callback.
#include <benchmark/benchmark.h>

#include <vector>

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
    for (auto _ : state) {
        state.PauseTiming();
        // Three blocks staged, and the readers done with the last window.
        for (int b = 0; b < 3; ++b, t += 512) engine->InputProc(channels, 2, 512, t);
        startGetFromBuffer = 0;
        startGetFromBufferRaw = 0;
        state.ResumeTiming();
        engine->InputProc(channels, 2, 512, t);
        t += 512;
    }
    benchmark::DoNotOptimize(outputBuffer[0]);
    state.counters["budget_ms"] = 0.5;
    state.SetLabel(startGetFromBuffer.load() == 1 ? "window published" : "no window");
    host.DeletePlayThrough();
    platform::audio::useAudioSystem(nullptr);
}
BENCHMARK(BM_InputCallbackBuilding32768Window)->Unit(benchmark::kMicrosecond);
