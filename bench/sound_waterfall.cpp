// The sound brain-state step as the level publisher and the sound windows run it: one
// step of the sound coherence (selection 7: both sound inputs analysed for their complex
// spectra, the 64 coherence bands folded, every row and surface column moved) with the
// counting of the coherence row, on the shared model and the analysis engine, rows 0, 1
// and 4 defaulted, a 440 Hz test tone in the sound inputs. "x_goal_1ms" is its time over 1 ms.
// And one drawn frame of the sound waterfall with its step, offscreen on the machine's
// OpenGL (llvmpipe here) at 800 x 600: the L and R pair at 64 columns, smooth shaded on
// both sides, a peak mark per row, every element and the level panel on; "x_goal_33ms" is
// its median over 33 ms.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "bench/side_by_side.h"
#include "bench/waterfall_frame.h"
#include "desktop/acquisition/globals.h"
#include "desktop/display-kit/globals.h"
#include "desktop/sound-waterfall/globals.h"
#include "platform/gl/offscreen.h"

#include "desktop/analysis/AMFFT.h"
#include "desktop/analysis/globals.h"
#include "desktop/sound-displays/BezierViewSound.h"
#include "desktop/sound-waterfall/AM2DSpectrumSound.h"
#include "desktop/sound-waterfall/AM2DSpectrumSoundGLView.h"

namespace {

void BM_CoherenceStepWithCounting(benchmark::State& state) {
    AMFFT& fft = AMFFT::sharedAMFFT();
    fft.fftinit2(fftpXSound, windSape);
    fft.sinwaveSoundTestPower(5);
    fft.sinwaveSoundTest(439, 0);
    BezierViewSound::sharedBezierViewSound().SetDefaultAllChannel(0);
    AM2DSpectrumSound::sharedAM2DSpectrumSound().initPositionZ();
    AM2DSpectrumSoundGLView& view = AM2DSpectrumSoundGLView::sharedAM2DSpectrumSoundGLView();
    for (int i = 0; i < 128; ++i) view.waven3DBSSoundQC(4);  // a full history first
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        view.waven3DBSSoundQC(4);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    benchmark::DoNotOptimize(peakSoundSWcoherenceCount[4][1][0].level.load());
    state.counters["x_goal_1ms"] = seconds / static_cast<double>(state.iterations()) / 0.001;
}
BENCHMARK(BM_CoherenceStepWithCounting)->Unit(benchmark::kMicrosecond);

void BM_PairFrameWithStepEveryElement(benchmark::State& state) {
    auto context = frameContext(state);
    if (!context) return;
    SyntheticSpectra input;
    auto model = std::make_unique<AM2DSpectrumSound>();
    model->setInput(&input);
    gridZSound = 64;
    fftp512BandSound = 1;
    model->mainNewaveZ();
    for (int i = 0; i < 128; ++i) model->getpositionZ(1, 0, 0, 0, 0);
    setPauseX = 0;
    Draw2DBothsideSound = 1;
    setPeakModeXSound = 1;
    ShowPeakLineSound = 1;
    ShowHorizontalLineSound = 1;
    NoteLabelX = 2;
    for (auto& row : displayMode2DXSound)
        for (int& f : row) f = 1;
    for (int r = 0; r < 128; ++r)
        for (int slot = 0; slot < 2; ++slot)
            PeakfftPowerSound[slot][r][0] = SoundPeakGroup{3.0f, 440.0f, 20, r, 3.0f};
    DisplayArgs2D a = pairViewArgs();
    a.displayUnn = 3;
    glViewport(0, 0, 800, 600);
    myReshapeXnZSound(800, 600);
    const double median = sidebyside::steadyMedian(state, [&] {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        model->displayUnnZ(a);
        glFinish();
    });
    state.counters["median_ms"] = median * 1000.0;
    state.counters["x_goal_33ms"] = median / 0.033;
    setPeakModeXSound = 0;
    ShowPeakLineSound = 0;
    ShowHorizontalLineSound = 0;
    NoteLabelX = 0;
    for (auto& row : displayMode2DXSound)
        for (int& f : row) f = 0;
    endFrames(context);
}
BENCHMARK(BM_PairFrameWithStepEveryElement)->Unit(benchmark::kMillisecond);

}  // namespace
