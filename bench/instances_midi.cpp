// Cost of one 1 ms send tick of both MIDI engines of a sound instance (its MIDI edition
// installed), sixteen set-ups of each switched on and due at every tick, sending to the
// capture backend on a virtual clock with steady analysis results. The peak generator
// plays all set-ups with three peaks each; the band generator serves its shown set-up
// (play-all sleeps 10 ms a set-up by design). Goal: <= 20 us a tick, printed as x_goal_20us.
#include <benchmark/benchmark.h>

#include <memory>

#include "desktop/instances/midi_edition.h"
#include "desktop/midi/AMAUMIDI.h"
#include "desktop/midi/AMMidiPort.h"
#include "desktop/midi/SetMIDI.h"
#include "desktop/midi/SetMIDIband.h"
#include "desktop/midi/analysis_inputs.h"
#include "desktop/midi/globals.h"
#include "desktop/midi/midi_edition.h"
#include "platform/foundation/log.h"
#include "platform/midi/capture.h"

namespace {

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

void BM_InstanceEnginesTick(benchmark::State& state) {
    platform::LogCapture log;
    SteadyAnalysis analysis;
    auto clock = std::make_shared<platform::VirtualClock>(1000.0);
    setMIDIEdition(&instances::instanceMIDIEdition());
    SetMIDI::setStartsEngine(false);
    SetMIDIband::setStartsEngine(false);
    AUMIDIsynthOptions().loadSoundFont = false;
    AUMIDIsynthOptions().audioOutput = false;
    disposeMIDIClient();
    resetMIDIGlobals();
    auto backend = std::make_unique<platform::midi::CaptureBackend>(std::vector<std::string>{"Synth A"});
    platform::midi::CaptureBackend* capture = backend.get();
    platform::midi::setBackend(std::move(backend));
    setMIDIClock(clock);
    setMIDISleeper([](double) {});
    setMIDIAnalysisInputs(&analysis);
    SetMIDI& peak = SetMIDI::sharedSetMIDI();
    SetMIDIband& band = SetMIDIband::sharedSetMIDIband();
    peak.setSetToDefault(2);
    band.setSetToDefault(2);
    mainMidi();
    peak.setGetOutMIDIPort();
    setSoloX = 1;
    for (int s = 0; s < 16; ++s) {
        MIDIoutONX[s] = 1;
        ONInputX[s] = 1;
        tlongX[s] = 0.0;
        Play3PeaksX[s] = 1;
        MIDIoutONEX[s] = 1;
        ONInputEX[s] = 1;
        SendMIDItimingEX[s] = 0;
    }
    long ticks = 0;
    for (auto _ : state) {
        clock->advance(0.001);
        peak.timerUpdate();
        band.timerUpdate();
        // The capture record is preallocated; emptying it now and then keeps it from filling.
        if (++ticks % 1000 == 0) capture->clear();
    }
    state.counters["x_goal_20us"] = benchmark::Counter(static_cast<double>(state.iterations()) * 20e-6,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    setMIDIAnalysisInputs(nullptr);
    setMIDIClock(nullptr);
    setMIDISleeper(nullptr);
    disposeMIDIClient();
    AUMIDIsetOff();
    setMIDIEdition(nullptr);
}

}  // namespace

BENCHMARK(BM_InstanceEnginesTick)->Unit(benchmark::kMicrosecond);
