// The sound brain-state step as the level publisher and the sound windows run it: one
// step of the sound coherence (selection 7: both sound inputs analysed for their complex
// spectra, the 64 coherence bands folded, every row and surface column moved) with the
// counting of the coherence row, on the shared model and the analysis engine, rows 0, 1
// and 4 defaulted, a 440 Hz test tone in the sound inputs. "x_goal_1ms" is its time over 1 ms.
#include <benchmark/benchmark.h>

#include <chrono>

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

}  // namespace
