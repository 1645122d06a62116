// A frame of the 2D and the 3D waterfall's views at 800 x 600 each, their histories stepping,
// on the machine's OpenGL (llvmpipe here), rendered as the GUI renders them: side by side,
// each in its lane on a thread of its own after both prepared on this thread, against one
// after another on this thread, the two frames in turn. Prints the median frame of each
// (parallel_ms, serial_ms), the median of the pairs' ratios of wall time (x_serial, below 1
// when side by side is faster) and the ratio of the processor time a frame takes, every
// thread of the process counted, the renderer's own among them (x_serial_cpu).
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <vector>

#include "bench/side_by_side.h"
#include "desktop/acquisition/globals.h"
#include "desktop/brainstate/AM3DSpectrum.h"
#include "desktop/brainstate/AM3DSpectrumGLView.h"
#include "desktop/brainstate/globals.h"
#include "desktop/spectrum2d/AM2DSpectrum.h"
#include "desktop/spectrum2d/AM2DSpectrumGLView.h"
#include "platform/gl/offscreen.h"
#include "platform/gl/opengl_view.h"

namespace {

class MovingSpectra final : public BrainStateInput {
  public:
    double magnitude(int type, int bin) override {
        return 2.0 + 1.5 * std::sin(0.3 * bin + type + 0.001 * static_cast<double>(reads++));
    }
    double coherence(int pair, double, int bin) override { return (bin * 13 + pair * 7 + reads++ / 512) % 101; }
    long reads = 0;
};

double processSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}
double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void BM_BothWaterfallsSideBySide(benchmark::State& state) {
    if (!platform::gl::offscreenAvailable()) {
        state.SkipWithError("no offscreen OpenGL here");
        return;
    }
    MovingSpectra input2D, input3D;
    AM2DSpectrum::sharedAM2DSpectrum().setInput(&input2D);
    AM3DSpectrum::sharedAM3DSpectrum().setInput(&input3D);
    setRecX = 0;  // playback: both histories step on every frame
    setPauseX = 0;
    AM2DSpectrumGLView flat(platform::NSMakeRect(0, 0, 800, 600));
    AM3DSpectrumGLView deep(platform::NSMakeRect(0, 0, 800, 600));
    std::vector<platform::gl::OpenGLView*> views{&flat, &deep};
    std::vector<platform::ImageRGBA> images(views.size());
    // Set-up and the opening camera glides, which run on this thread.
    for (int i = 0; i < 12; ++i)
        for (size_t v = 0; v < views.size(); ++v) views[v]->renderContent(images[v]);
    if (!flat.renderLane() || !deep.renderLane() || flat.renderLane() == deep.renderLane()) {
        state.SkipWithError("the waterfalls do not render in lanes of their own");
        return;
    }
    platform::gl::RenderLanes lanes;
    auto parallel = [&] {
        for (auto* v : views) v->prepareContent();
        std::vector<std::function<void()>> jobs;
        for (size_t v = 0; v < views.size(); ++v) jobs.emplace_back([&, v] { views[v]->renderPrepared(images[v]); });
        lanes.run(jobs);
    };
    auto serial = [&] {
        for (size_t v = 0; v < views.size(); ++v) views[v]->renderContent(images[v]);
    };
    std::vector<double> ratios, parallelWall, serialWall, parallelCpu, serialCpu;
    auto timed = [](const std::function<void()>& frame, std::vector<double>& wall, std::vector<double>& cpu) {
        const double w = wallSeconds(), c = processSeconds();
        frame();
        wall.push_back(wallSeconds() - w);
        cpu.push_back(processSeconds() - c);
    };
    for (auto _ : state) {
        timed(parallel, parallelWall, parallelCpu);
        timed(serial, serialWall, serialCpu);
        state.SetIterationTime(parallelWall.back());
        ratios.push_back(parallelWall.back() / serialWall.back());
    }
    const double serialCpuMedian = sidebyside::median(serialCpu);
    state.counters["parallel_ms"] = sidebyside::median(parallelWall) * 1000.0;
    state.counters["serial_ms"] = sidebyside::median(serialWall) * 1000.0;
    state.counters["x_serial"] = sidebyside::median(ratios);
    state.counters["x_serial_cpu"] = serialCpuMedian > 0 ? sidebyside::median(parallelCpu) / serialCpuMedian : 0.0;
    AM2DSpectrum::sharedAM2DSpectrum().setInput(nullptr);
    AM3DSpectrum::sharedAM3DSpectrum().setInput(nullptr);
    platform::gl::OffscreenContext::clearCurrent();
}
BENCHMARK(BM_BothWaterfallsSideBySide)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace
