// One redraw of a brain-note canvas (600 x 600) on its CH1 page at fftp 1024 and 128 samples
// a second, so 240 bars from 0 to 30 Hz: the backdrop's frames, bars and history, the colour
// strip, the arc and level labels and the eight brain-state boxes, each handed to the
// inspector. "median_ms" is the median redraw and "x_goal_20ms" that median over the 20 ms
// goal (one frame's budget), after warm-up redraws. The second row adds the spectrogram (32 rows of 240 strokes).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/side_by_side.h"
#include "desktop/acquisition/globals.h"
#include "desktop/analysis/AMFFT.h"
#include "desktop/analysis/globals.h"
#include "desktop/document/document.h"
#include "desktop/editor/Xelo4GraphicView.h"
#include "desktop/editor/graphic_classes.h"
#include "desktop/editor/shapes.h"
#include "platform/quartz/canvas2d.h"

namespace {

// The eight boxes of a CH1 page, front (BS8) first: bounds and fill (red 1, green, blue).
struct Box {
    double x, y, w, h, green, blue;
};
constexpr double kLow = 400 / 65535.0;
constexpr Box kBoxes[] = {
    {463, 132, 137, 140, 0, 50400 / 65535.0},   {312, 132, 137, 140, 2909 / 65535.0, kLow},
    {255, 132, 54, 140, 15535 / 65535.0, kLow}, {204, 132, 46, 140, 25535 / 65535.0, kLow},
    {150, 132, 51, 140, 35535 / 65535.0, kLow}, {105, 132, 44, 140, 45535 / 65535.0, kLow},
    {63, 132, 38, 140, 55535 / 65535.0, kLow},  {40, 132, 18, 140, 1, kLow},
};

void BM_ChannelPageRedraw(benchmark::State& state) {
    registerGraphicClasses();
    SampleSpeed = 128;
    fftp = 1024;
    AMFFT& fft = AMFFT::sharedAMFFT();
    for (int bin = 0; bin < 512; ++bin)
        fft.putcomplexDoubleToBuffer(kStoreA, bin, 0.5 + 1.5 * std::exp(-0.002 * (bin - 80) * (bin - 80)));
    Xelo4DrawDocument document;
    for (const Box& b : kBoxes) {
        auto r = std::make_shared<Xelo4Rectangle>();
        r->setBounds({b.x, b.y, b.w, b.h});
        r->setFillColor(platform::Color{1, b.green, b.blue, 1});
        r->setDrawsFill(true);
        document.insertGraphic(r, document.graphics().size());
    }
    Xelo4GraphicView view(platform::Rect{{0, 0}, {600, 600}});
    view.setDrawDocument(&document);
    view.setDemoNumber(1);
    view.setShowFrequencyTime(static_cast<int>(state.range(0)));
    platform::Canvas2D canvas(600, 600, platform::Origin::TopLeft);
    const double median = sidebyside::steadyMedian(state, [&] { view.drawRect(canvas, {{0, 0}, {600, 600}}); });
    state.counters["median_ms"] = median * 1000.0;
    state.counters["x_goal_20ms"] = median / 0.020;
    view.setDrawDocument(nullptr);
}
// At least a fifth of a second of steady frames, whatever minimum time the run asks for.
BENCHMARK(BM_ChannelPageRedraw)
    ->ArgName("spectrogram")
    ->Arg(0)
    ->Arg(1)
    ->MinTime(0.2)
    ->Unit(benchmark::kMillisecond);

}  // namespace
