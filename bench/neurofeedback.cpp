// The training bar scene drawn offscreen on the machine's OpenGL (llvmpipe here): one frame
// of layout 1 (both rings and both sets of marks: six elements, each of which queries the
// full-spectrum band of 1..40 Hz at 65,536 points and 256 samples a second) at 800 x 600,
// in the smooth-shaded mode with the reward flash on. "x_goal_10ms" is the median frame's
// time over 10 ms, after warm-up frames: the steady state, not the first frame.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "bench/side_by_side.h"
#include "desktop/acquisition/globals.h"
#include "desktop/analysis/AMFFT.h"
#include "desktop/analysis/globals.h"
#include "desktop/document/window_state.h"
#include "desktop/neurofeedback/AMEEGSpectrum.h"
#include "platform/gl/offscreen.h"

namespace {

void BM_LayoutOneFrameFullSpectrum65536(benchmark::State& state) {
    auto context = platform::gl::OffscreenContext::create(800, 600);
    if (!context) {
        state.SkipWithError("no offscreen OpenGL here");
        return;
    }
    fftp = 65536;
    SampleSpeed = 256;
    selectProtocolX = 3;
    selectHemisphericModeX = 0;
    ExceedsFlashX = 1;
    AMFFT& fft = AMFFT::sharedAMFFT();
    for (int i = 0; i < kSpectrumStoreSize; ++i) {
        fft.putcomplexDoubleToBuffer(kStoreA, i, 8.0 + 4.0 * std::sin(i / 97.0));
        fft.putcomplexDoubleToBuffer(kStoreB, i, 9.0 + 4.0 * std::cos(i / 89.0));
    }
    mainNewaveZE();
    myReshapeXnZE(800, 600);
    EEGFrameArgs a;
    a.oneBrain = 1;
    a.sph = 89.75f;
    a.sthet = 44.5f;
    a.Xp = -2;
    a.Yp = -6;
    a.sd = 108.75f;
    AMEEGSpectrum& scene = AMEEGSpectrum::sharedAMEEGSpectrum();
    const double median = sidebyside::steadyMedian(state, [&] {
        scene.displayUnnZE(a);
        glFinish();
    });
    state.counters["median_ms"] = median * 1000.0;
    state.counters["x_goal_10ms"] = median / 0.010;
    state.counters["level_left"] = LevelCH1;
    fftp = 256;
    SampleSpeed = 120;
    ExceedsFlashX = 0;
    context.reset();
    platform::gl::OffscreenContext::clearCurrent();
}
// At least a fifth of a second of steady frames, whatever minimum time the run asks for.
BENCHMARK(BM_LayoutOneFrameFullSpectrum65536)->MinTime(0.2)->Unit(benchmark::kMillisecond);

}  // namespace
