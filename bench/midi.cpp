// Cost of one 1 ms send tick of the brain-peak and band MIDI engines with all sixteen
// set-ups of each switched on, sending to the capture backend on a virtual clock: with
// steady analysis results, and in brain-state mode, where every set-up (three peaks
// each) steps the real brain-state model on synthetic spectra. Each row prints its share
// of the 1 ms period as x_period_1ms (goal in brain-state mode: <= 0.1).
#include <benchmark/benchmark.h>

#include <memory>

#include "desktop/acquisition/globals.h"
#include "desktop/analysis/globals.h"
#include "desktop/brainstate/AM3DSpectrum.h"
#include "desktop/brainstate/globals.h"
#include "desktop/document/globals.h"
#include "desktop/midi/AMAUMIDI.h"
#include "desktop/midi/AMMidiPort.h"
#include "desktop/midi/SetMIDI.h"
#include "desktop/midi/SetMIDIband.h"
#include "desktop/midi/analysis_inputs.h"
#include "desktop/midi/globals.h"
#include "platform/foundation/log.h"
#include "platform/midi/capture.h"

namespace {

// Steady analysis results, so every tick has a level and a frequency to map.
class SteadyAnalysis final : public MIDIAnalysisInputs {
  public:
    float peakFFTband(int, float, float, int) override { return 12.3f; }
    float peakFFTbandF() override { return 10.0f; }
    void waven3DBSQC(int) override {}
    bool brainStateRecord(int, int, int, float& value, float& hz) override {
        value = 32.0f;
        hz = 10.0f;
        return true;
    }
    bool brainStateBest(int, int, float& value) override {
        value = 32.0f;
        return true;
    }
    bool brainStateRange(int, int, float& low, float& high) override {
        low = 8.0f;
        high = 13.0f;
        return true;
    }
};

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

struct Layer {
    platform::LogCapture log;
    platform::midi::CaptureBackend* capture = nullptr;
    std::shared_ptr<platform::VirtualClock> clock = std::make_shared<platform::VirtualClock>(1000.0);
    SteadyAnalysis analysis;

    Layer() {
        SetMIDI::setStartsEngine(false);
        SetMIDIband::setStartsEngine(false);
        AUMIDIsynthOptions().loadSoundFont = false;
        AUMIDIsynthOptions().audioOutput = false;
        disposeMIDIClient();
        resetMIDIGlobals();
        for (auto& p : mProgram) p = 1;
        auto backend = std::make_unique<platform::midi::CaptureBackend>(std::vector<std::string>{"Synth A"});
        capture = backend.get();
        platform::midi::setBackend(std::move(backend));
        setMIDIClock(clock);
        setMIDISleeper([](double) {});
        setMIDIAnalysisInputs(&analysis);
        setInstrumentDialog(nullptr);
        SetMIDI::sharedSetMIDI().setSetToDefault(2);
        SetMIDIband::sharedSetMIDIband().setSetToDefault(2);
        mainMidi();
        SetMIDI::sharedSetMIDI().setGetOutMIDIPort();
        setSoloX = 1;
        setSoloBandX = 1;
        for (int s = 0; s < 16; ++s) {
            MIDIoutONX[s] = 1;
            ONInputX[s] = 1;
            tlongX[s] = 0.0;
            Play3PeaksX[s] = 1;
            MIDIoutONEX[s] = 1;
            ONInputEX[s] = 1;
            SendMIDItimingEX[s] = 0;
            NoteOnOffEX[s] = s % 2;
            NoteOffOnEX[s] = 1 - s % 2;
        }
    }
    ~Layer() {
        setMIDIAnalysisInputs(nullptr);
        setMIDIClock(nullptr);
        setMIDISleeper(nullptr);
        disposeMIDIClient();
        AUMIDIsetOff();
    }
};

template <typename Engine>
void runTicks(benchmark::State& state, Engine& (*shared)(), bool brainStates = false) {
    Layer layer;
    MovingInput moving;
    AM3DSpectrum& model = AM3DSpectrum::sharedAM3DSpectrum();
    if (brainStates) {
        // The real analysis entries over the shared model, each set-up on its own source.
        setMIDIAnalysisInputs(nullptr);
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
    for (auto _ : state) {
        layer.clock->advance(0.001);
        engine.timerUpdate();
        // The capture record is preallocated; emptying it now and then keeps it from filling.
        if (++ticks % 1000 == 0) {
            sent += static_cast<double>(layer.capture->messages().size());
            layer.capture->clear();
        }
    }
    if (brainStates) {
        model.setInput(nullptr);
        for (int s = 0; s < 16; ++s) UsePeakModeX[s] = 0;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["x_period_1ms"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 1e-3,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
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
