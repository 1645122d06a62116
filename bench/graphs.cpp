// Redraws of the raw-wave view in its four-band mode 6 and the bar-graph view in its two
// mirrored pairs (mode 9), at 800 x 300 with fftp 256, every segment and bar its own stroke.
// Goal: each redraw within the controllers' 0.01 s tick (x_goal_10ms: the median steady
// redraw over 10 ms).
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/side_by_side.h"
#include "desktop/acquisition/globals.h"
#include "desktop/analysis/AMFFT.h"
#include "desktop/analysis/globals.h"
#include "desktop/display-kit/globals.h"
#include "desktop/graphs/AM2DBarGraphView.h"
#include "desktop/graphs/AMRawwaveGraphView.h"
#include "platform/quartz/canvas2d.h"

namespace {

constexpr platform::Rect kArea{{0, 0}, {800, 300}};

void prepare() {
    fftp = 256;
    SampleSpeed = 120;
    std::fill(GridColorX, GridColorX + 4, 1.0f);
    std::fill(GridColorY, GridColorY + 4, 1.0f);
    for (int i = 0; i < 256; ++i) {
        const int s = static_cast<int>(40 * std::sin(i * 0.3));
        datarawA[i] = s;
        datarawB[i] = -s;
        datarawD[i] = s / 2;
        datarawE[i] = 2 * s;
    }
    AMFFT& fft = AMFFT::sharedAMFFT();
    for (int store : {kStoreA, kStoreB, kStoreD, kStoreE})
        for (int i = 0; i < 128; ++i) fft.putcomplexDoubleToBuffer(store, i, 2 + std::sin(i * 0.2));
}

// The median steady redraw and its share of the 10 ms goal.
void goalCounters(benchmark::State& state, double median) {
    state.counters["median_ms"] = median * 1000.0;
    state.counters["x_goal_10ms"] = median / 0.010;
}

void BM_RawwaveMode6(benchmark::State& state) {
    prepare();
    platform::Canvas2D canvas(800, 300);
    auto& view = AMRawwaveGraphView::sharedAMRawwaveGraphView();
    goalCounters(state, sidebyside::steadyMedian(state, [&] {
                     canvas.setFillColor({0.8, 0.9, 0.8, 1});
                     canvas.fillRect(kArea);
                     drawRawWaveGrid(canvas, 0, 0, 800, 300, 20, 1);
                     view.drawRawwaveALL(canvas, kArea, 0, 0.7f, 1.0f, 50, 50, platform::Color{1, 0, 0, 1}, 1);
                 }));
}
BENCHMARK(BM_RawwaveMode6)->Unit(benchmark::kMillisecond);

void BM_BargraphMode9(benchmark::State& state) {
    prepare();
    ShowPeakHoldX = 1;
    platform::Canvas2D canvas(800, 300);
    auto& view = AM2DBarGraphView::sharedAM2DBarGraphView();
    goalCounters(state, sidebyside::steadyMedian(state, [&] {
                     canvas.setFillColor({0.87, 0.76, 0.87, 1});
                     canvas.fillRect(kArea);
                     draw2DBarGrid(canvas, 0, 0, 800, 300, 20, 1);
                     view.draw2DBar3MirrorALL(canvas, kArea, 1, 0.7f, 1.0f, 50, 50, platform::Color{1, 0, 0, 1},
                                              1);
                 }));
}
BENCHMARK(BM_BargraphMode9)->Unit(benchmark::kMillisecond);

}  // namespace
