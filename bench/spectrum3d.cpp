// One mono frame of the 3D waterfall's four-channel scene (selection 13): ten main and ten
// companion surfaces smooth shaded on both sides, every element, label and mark on, the
// brain-state step included, drawn offscreen at 800 x 600 on the machine's OpenGL
// (llvmpipe here) from camera preset 0 of its layout. "median_ms" is the median frame and
// "x_goal_33ms" that median over the 33 ms goal. Then one pass of the view's text overlay.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/globals.h"
#include "desktop/analysis/globals.h"
#include "desktop/brainstate/AM3DSpectrumGLView.h"
#include "desktop/brainstate/globals.h"
#include "desktop/display-kit/globals.h"
#include "desktop/document/window_state.h"
#include "desktop/spectrum2d/scene_kit.h"
#include "desktop/spectrum3d/globals.h"
#include "desktop/spectrum3d/mesh_kit.h"
#include "desktop/spectrum3d/scene.h"
#include "desktop/spectrum3d/view_controls.h"
#include "platform/gl/offscreen.h"

namespace {

class SyntheticInput final : public BrainStateInput {
  public:
    double magnitude(int type, int bin) override { return 1.0 + 0.5 * std::sin(bin / 6.0 + type + phase); }
    double coherence(int pair, double, int bin) override { return (bin * 13 + pair * 7 + step) % 101; }
    double phase = 0;
    int step = 0;
};

void BM_FourChannelFrameEveryElement(benchmark::State& state) {
    auto context = platform::gl::OffscreenContext::create(800, 600);
    if (!context) {
        state.SkipWithError("no offscreen OpenGL here");
        return;
    }
    SyntheticInput input;
    AM3DSpectrum& model = AM3DSpectrum::sharedAM3DSpectrum();
    model.setInput(&input);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    model.mainNewave();
    model.gon();
    AMSerialPort::sharedAMSerialPort().initMalloc(120 * 60);
    AMSerialPort::sharedAMSerialPort().recCleare();
    ploop = 4000;
    setRecX = 0;
    setPauseX = 0;
    selectXCHNX = 13;
    setPeakWFModeX = 3;
    setBSPeakModeX = 3;
    DrawBothside = 1;
    for (auto& row : displayModeX)
        for (int& f : row) f = 1;
    initbrainSWX();
    for (int row = 0; row < 10; ++row)
        for (int n = 0; n < 8; ++n) brainSWX[row][bsw::BrainSWdisplayMode + n].setI(1);
    for (int r = 0; r < 64; ++r)
        for (int slot = 0; slot < 4; ++slot)
            for (int k = 0; k < 3; ++k)
                PeakfftPowerFV[slot][r][k] = PeakRecord{3.0f - k, 10.0f, 20 + 5 * k, r, 3.0f - k};
    DisplayArgs3D a;
    a.displayUnnAngle = a.Viwe_Angle1 = a.Viwe_Angle2 = 35;
    a.Viwe_Mode = 16;
    a.towBrain = 1;
    a.sph = 90;
    a.sthet = 45.25f;
    a.Yposi = -40;
    a.sdept = 232;
    a.drawS = a.drawM = 1;
    a.PColor = a.FColor = 1;
    myReshapeXn(800, 600);
    std::vector<double> frames;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        glViewport(0, 0, 800, 600);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const scenekit::LabelSheet labels;  // as the window draws: no label over another
        FirstOne = 3;
        input.phase += 0.1;
        ++input.step;
        a.ImageNX = model.displayUnn(a);
        glFinish();
        frames.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(frames.begin(), frames.end());
    const double median = frames.empty() ? 0.0 : frames[frames.size() / 2];
    state.counters["median_ms"] = median * 1000.0;
    state.counters["x_goal_33ms"] = median / 0.033;
    setRecX = 1;
    setPeakWFModeX = 0;
    setBSPeakModeX = 1;
    selectXCHNX = 0;
    for (auto& row : displayModeX)
        for (int& f : row) f = 0;
    model.setInput(nullptr);
    context.reset();
    platform::gl::OffscreenContext::clearCurrent();
}
BENCHMARK(BM_FourChannelFrameEveryElement)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

namespace {

// One pass of the 3D view's overlay in selection 2 ("CH 1") with the brain-state columns on,
// over an empty scene, 800 x 600: every text re-formatted, changed ones re-rendered.
// "median_ms" is the median pass and "x_goal_5ms" that median over the 5 ms goal.
void BM_OverlayOfASingleSourceWithBrainStateInfo(benchmark::State& state) {
    if (!platform::gl::offscreenAvailable()) {
        state.SkipWithError("no offscreen OpenGL here");
        return;
    }
    sceneDrawStandIn() = [](const DisplayArgs3D& a) { return a.ImageNX; };
    initbrainSWX();
    AM3DSpectrumGLView view(platform::NSMakeRect(0, 0, 800, 600));
    view.setBSinfo(1);
    platform::ImageRGBA first;
    view.renderContent(first);
    view.setDemoNumber(2);
    view.setResetPositionXActive = 0;
    view.makeCurrentContext();
    int step = 0;
    std::vector<double> passes;
    for (auto _ : state) {
        // Live values: the value lines change every pass.
        peakSWfftCount[0][1 + step % 8][0].level = static_cast<float>(step % 64);
        ++step;
        const auto start = std::chrono::steady_clock::now();
        view.drawRect(view.bounds());
        glFinish();
        passes.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(passes.begin(), passes.end());
    const double median = passes.empty() ? 0.0 : passes[passes.size() / 2];
    state.counters["median_ms"] = median * 1000.0;
    state.counters["x_goal_5ms"] = median / 0.005;
    sceneDrawStandIn() = nullptr;
    platform::gl::OffscreenContext::clearCurrent();
}
BENCHMARK(BM_OverlayOfASingleSourceWithBrainStateInfo)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace
