// Cost of one 1 ms send tick of the brain-peak and band MIDI engines with all sixteen
// set-ups of each switched on, sending to the capture backend on a virtual clock: with
// steady analysis results, and in brain-state mode, where every set-up (three peaks
// each) steps the real brain-state model on synthetic spectra. Each row prints its share
// of the 1 ms period by wall time as x_period_1ms (goal in brain-state mode: <= 0.1).
#include <benchmark/benchmark.h>

#include "bench/midi_layer.h"
#include "bench/side_by_side.h"
#include "desktop/acquisition/globals.h"
#include "desktop/analysis/globals.h"
#include "desktop/brainstate/AM3DSpectrum.h"
#include "desktop/brainstate/globals.h"

namespace {

// Spectra with an alpha peak and coherence that vary from step to step, so the counts
// see values entering and leaving every state's range.
class MovingInput final : public BrainStateInput {
  public:
    long calls = 0;
    double magnitude(int type, int bin) override {
        ++calls;
        return bin == 21 ? 9.0 + type : 1.0 + static_cast<double>((bin + calls / 64) % 7);
    }
    double coherence(int pair, double, int bin) override {
        ++calls;
        return static_cast<double>((bin * 13 + pair * 7 + calls / 64) % 101);
    }
};

// Both engines' sixteen set-ups on, the band engine playing all of its own too.
struct Layer : MIDIBenchLayer {
    Layer() { switchOnSixteenSetups(/*bandNotes=*/true); }
};

template <typename Engine>
void runTicks(benchmark::State& state, Engine& (*shared)(), bool brainStates = false) {
    Layer layer;
    MovingInput moving;
    AM3DSpectrum& model = AM3DSpectrum::sharedAM3DSpectrum();
    if (brainStates) {
        // The real analysis entries over the shared model, each set-up on its own source.
        setMIDIAnalysisInputs(nullptr);
        initbrainSWX();  // the program's start-up table: real state windows to count
        model.setInput(&moving);
        fftp = 256;
        fftp512Band = 0;
        grid = 64;
        for (int s = 0; s < 16; ++s) {
            UsePeakModeX[s] = 2;
            XelochannelX[s] = s % 10;
            BSchannelX[s] = s % 9;
        }
    }
    Engine& engine = shared();
    long ticks = 0;
    double sent = 0;
    sidebyside::WallClock wall;
    wall.start();
    for (auto _ : state) {
        layer.clock->advance(0.001);
        engine.timerUpdate();
        // The capture record is preallocated; emptying it now and then keeps it from filling.
        // Reading it copies every message, which no real tick does: untimed.
        if (++ticks % 1000 == 0) {
            state.PauseTiming();
            wall.stop();
            sent += static_cast<double>(layer.capture->messages().size());
            layer.capture->clear();
            wall.start();
            state.ResumeTiming();
        }
    }
    wall.stop();
    if (brainStates) {
        model.setInput(nullptr);
        for (int s = 0; s < 16; ++s) UsePeakModeX[s] = 0;
    }
    state.counters["ticks_per_s"] = wall.perSecond(static_cast<double>(state.iterations()));
    state.counters["x_period_1ms"] = wall.shareOf(1e-3, static_cast<double>(state.iterations()));
    if (ticks >= 1000) state.counters["messages_per_tick"] = sent / static_cast<double>(ticks - ticks % 1000);
}

void BM_PeakEngineTick(benchmark::State& state) { runTicks(state, &SetMIDI::sharedSetMIDI); }
void BM_BandEngineTick(benchmark::State& state) { runTicks(state, &SetMIDIband::sharedSetMIDIband); }
void BM_PeakEngineTickBrainStates(benchmark::State& state) {
    runTicks(state, &SetMIDI::sharedSetMIDI, /*brainStates=*/true);
}

}  // namespace

BENCHMARK(BM_PeakEngineTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BandEngineTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PeakEngineTickBrainStates)->Unit(benchmark::kMicrosecond);
