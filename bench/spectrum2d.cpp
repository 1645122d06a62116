// The 2D waterfall drawn offscreen on the machine's OpenGL (llvmpipe here):
// - one stereo frame of the pair view (CH1 and CH2) with every display element, peak
//   marks and the level panel on, at 800 x 600; "x_goal_33ms" is its time over the 33 ms
//   period, "x_goal_15ms" over its own 15 ms;
// - one redraw of the window's normal view (pair view, launch defaults, mono) read back
//   as the GUI does; "x_tick_1_30s" is its time over the window's 1/30 s tick.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "bench/side_by_side.h"
#include "bench/waterfall_frame.h"
#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/globals.h"
#include "desktop/analysis/globals.h"
#include "desktop/display-kit/globals.h"
#include "desktop/spectrum2d/AM2DSpectrum.h"
#include "desktop/spectrum2d/AM2DSpectrumGLView.h"
#include "platform/gl/offscreen.h"

namespace {

void BM_StereoPairFrameEveryElement(benchmark::State& state) {
    auto context = frameContext(state);
    if (!context) return;
    SyntheticSpectra input;
    auto model = std::make_unique<AM2DSpectrum>();
    model->setInput(&input);
    model->mainNewaveZ();
    // A minute of recording whose marker channel holds no key marks, as after a clear.
    AMSerialPort::sharedAMSerialPort().initMalloc(120 * 60);
    AMSerialPort::sharedAMSerialPort().recCleare();
    ploop = 4000;
    setRecX = 0;
    setPeakModeX = 3;
    ShowPeakLine = 1;
    for (auto& row : displayMode2DX)
        for (int& f : row) f = 1;
    for (int r = 0; r < 128; ++r)
        for (int slot = 0; slot < 2; ++slot)
            for (int k = 0; k < 3; ++k)
                PeakfftPower[slot][r][k] = PeakRecord{3.0f - k, 10.0f, 20 + 5 * k, r, 3.0f - k};
    DisplayArgs2D a = pairViewArgs();
    myReshapeXnZ(800, 600);
    const double median = sidebyside::steadyMedian(state, [&] {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (int eye : {1, 0}) {
            glViewport(eye == 1 ? 0 : 400, 0, 400, 600);
            FirstOne2D = eye;
            model->displayUnnZ(a);
        }
        glFinish();
    });
    state.counters["median_ms"] = median * 1000.0;
    state.counters["x_goal_33ms"] = median / 0.033;
    state.counters["x_goal_15ms"] = median / 0.015;
    setRecX = 1;
    setPeakModeX = 0;
    ShowPeakLine = 0;
    for (auto& row : displayMode2DX)
        for (int& f : row) f = 0;
    endFrames(context);
}
BENCHMARK(BM_StereoPairFrameEveryElement)->Unit(benchmark::kMillisecond);

void BM_WindowRedrawMonoPairView(benchmark::State& state) {
    if (!platform::gl::offscreenAvailable()) {
        state.SkipWithError("no offscreen OpenGL here");
        return;
    }
    SyntheticSpectra input;
    AM2DSpectrum::sharedAM2DSpectrum().setInput(&input);
    AMSerialPort::sharedAMSerialPort().initMalloc(120 * 60);
    AMSerialPort::sharedAMSerialPort().recCleare();
    AM2DSpectrumGLView::sharedAM2DSpectrumGLView().initDisplay();
    setRecX = 0;
    ploop = 4000;
    AM2DSpectrumGLView view(platform::NSMakeRect(0, 0, 725, 520));
    platform::ImageRGBA image;
    for (int i = 0; i < 12; ++i) view.renderContent(image);  // set-up and the opening glide
    const double median = sidebyside::steadyMedian(
        state, [&] { view.renderContent(image); }, 0);
    state.counters["median_ms"] = median * 1000.0;
    state.counters["x_tick_1_30s"] = median * 30.0;
    setRecX = 1;
    AM2DSpectrum::sharedAM2DSpectrum().setInput(nullptr);
}
BENCHMARK(BM_WindowRedrawMonoPairView)->Unit(benchmark::kMillisecond);

}  // namespace
