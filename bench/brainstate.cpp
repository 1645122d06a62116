// Cost of brain-state steps on the caller's thread.
#include <benchmark/benchmark.h>

#include <memory>

#include "desktop/analysis/globals.h"
#include "desktop/brainstate/AM3DSpectrum.h"
#include "desktop/brainstate/AM3DSpectrumGLView.h"
#include "desktop/brainstate/globals.h"

namespace {

// A spectrum with an alpha peak and a coherence that varies over the bins, so the
// counters see values inside and outside the default ranges.
class SyntheticInput final : public BrainStateInput {
  public:
    double magnitude(int type, int bin) override { return bin == 21 ? 9.0 + type : 1.0 + (bin % 7); }
    double coherence(int pair, double, int bin) override { return (bin * 13 + pair * 7) % 101; }
};

void setUp(AM3DSpectrum& model, SyntheticInput& input, int bandMode) {
    initbrainSWX();
    fftp512Band = bandMode;
    fftp = bandMode ? 512 : 256;
    model.setInput(&input);
}

// One step of the four-channel display: all ten histories and count rows.
void BM_FullStepAllTenSources(benchmark::State& state) {
    SyntheticInput input;
    auto model = std::make_unique<AM3DSpectrum>();
    setUp(*model, input, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        model->getposition(0, 1, 0, 0, 1);
        benchmark::ClobberMemory();
    }
    fftp512Band = 0;
    fftp = 256;
}
BENCHMARK(BM_FullStepAllTenSources)->Arg(0)->Arg(1)->ArgName("bands64")->Unit(benchmark::kMicrosecond);

// The same ten sources requested one by one through the analysis entry, as the
// outputs and players do.
void BM_AnalysisEntryTenRequests(benchmark::State& state) {
    SyntheticInput input;
    AM3DSpectrum& model = AM3DSpectrum::sharedAM3DSpectrum();
    setUp(model, input, 0);
    AM3DSpectrumGLView& view = AM3DSpectrumGLView::sharedAM3DSpectrumGLView();
    for (auto _ : state) {
        for (int n = 0; n < 10; ++n) view.waven3DBSQC(n);
        benchmark::DoNotOptimize(brainStateLevel(0, 4));
    }
    model.setInput(nullptr);
}
BENCHMARK(BM_AnalysisEntryTenRequests)->Unit(benchmark::kMicrosecond);

// One count-table build (64 bands x 9 states) of one channel.
void BM_CountTableOneSource(benchmark::State& state) {
    SyntheticInput input;
    auto model = std::make_unique<AM3DSpectrum>();
    setUp(*model, input, 0);
    for (int i = 0; i < 64; ++i) model->getposition(0, 0, 2, 0, 1);
    for (auto _ : state) model->getMSW(0, 0, 0);
}
BENCHMARK(BM_CountTableOneSource)->Unit(benchmark::kMicrosecond);

}  // namespace
