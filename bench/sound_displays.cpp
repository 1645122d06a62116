// Redraws of the sound bar-graph view in its mirrored linear mode 1 with peak hold and the
// sound raw-wave view in its L/R mode 0, at 800 x 300 with fftpSound 1024, each with what a
// window's redraw does before it draws: both sound analysis steps (bar graph) or the scaling
// of a new block (raw wave). Goal: each redraw within the controllers' 0.01 s tick
// (x_goal_10ms: the median steady redraw over 10 ms).
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/side_by_side.h"
#include "desktop/acquisition/globals.h"
#include "desktop/analysis/AMFFT.h"
#include "desktop/analysis/globals.h"
#include "desktop/display-kit/globals.h"
#include "desktop/sound-displays/AM2DBarGraphSoundView.h"
#include "desktop/sound-displays/AMRawwaveGraphSoundView.h"
#include "platform/quartz/canvas2d.h"

namespace {

constexpr platform::Rect kArea{{0, 0}, {800, 300}};
constexpr int kPoints = 1024;

// A 1 kHz tone on L and its inverse on R, in the analysis and the raw-wave windows.
void prepare() {
    fftpSound = kPoints;
    mSampleRateSound = 44100;
    std::fill(GridColorSoundX, GridColorSoundX + 4, 1.0f);
    std::fill(GridColorYSound, GridColorYSound + 4, 1.0f);
    for (int i = 0; i < kPoints; ++i) {
        const float s = static_cast<float>(0.3 * std::sin(2 * M_PI * 1000.0 * i / 44100));
        outputBuffer[i] = outputBufferBar[i] = outputBufferRaw[i] = s;
        outputBufferR[i] = outputBufferBarR[i] = outputBufferRawR[i] = -s;
    }
}

void goalCounters(benchmark::State& state, double median) {
    state.counters["median_ms"] = median * 1000.0;
    state.counters["x_goal_10ms"] = median / 0.010;
}

void BM_SoundBargraphMode1PeakHold(benchmark::State& state) {
    prepare();
    ShowPeakHoldX = 1;
    PeakHoldModeX = 2;
    platform::Canvas2D canvas(800, 300);
    auto& view = AM2DBarGraphSoundView::sharedAM2DBarGraphSoundView();
    AMFFT& fft = AMFFT::sharedAMFFT();
    goalCounters(state, sidebyside::steadyMedian(state, [&] {
                     startGetFromBuffer.store(1, std::memory_order_release);
                     fft.getAndfftASound(0, 0, 0);
                     fft.getAndfftBSound(0, 0, 0);
                     canvas.setFillColor({0.87, 0.76, 0.87, 1});
                     canvas.fillRect(kArea);
                     draw2DBarSoundGrid(canvas, 0, 0, 800, 300, 20, 1);
                     view.draw2DBarMirror1LR(canvas, kArea, 1, 0.7f, 0.98f, 50, 50, platform::Color{1, 0, 0, 1}, 1);
                 }));
}
BENCHMARK(BM_SoundBargraphMode1PeakHold)->Unit(benchmark::kMillisecond);

void BM_SoundRawwaveMode0(benchmark::State& state) {
    prepare();
    platform::Canvas2D canvas(800, 300);
    auto& view = AMRawwaveGraphSoundView::sharedAMRawwaveGraphSoundView();
    goalCounters(state, sidebyside::steadyMedian(state, [&] {
                     startGetFromBufferRaw.store(1, std::memory_order_release);
                     getARawwaveSound();
                     canvas.setFillColor({0.82, 0.87, 0.79, 1});
                     canvas.fillRect(kArea);
                     drawRawWaveGridSound(canvas, 0, 0, 800, 300, 20, 1);
                     view.drawRawwave1LR(canvas, kArea, 0, 0.7f, 1.0f, 50, 50, platform::Color{1, 0, 0, 1}, 1);
                 }));
}
BENCHMARK(BM_SoundRawwaveMode0)->Unit(benchmark::kMillisecond);

}  // namespace
