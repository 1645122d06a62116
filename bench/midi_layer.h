#pragma once
// The MIDI engines' benchmark set-up: the layer on the capture backend with a virtual
// clock, no waits and steady analysis results, both engines' defaults loaded and the
// destinations listed.
#include <memory>

#include "desktop/midi/AMAUMIDI.h"
#include "desktop/midi/AMMidiPort.h"
#include "desktop/midi/SetMIDI.h"
#include "desktop/midi/SetMIDIband.h"
#include "desktop/midi/analysis_inputs.h"
#include "desktop/midi/globals.h"
#include "desktop/midi/midi_edition.h"
#include "platform/foundation/log.h"
#include "platform/midi/capture.h"
#include "tests/midi/sixteen_setups.h"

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

struct MIDIBenchLayer {
    platform::LogCapture log;
    platform::midi::CaptureBackend* capture = nullptr;
    std::shared_ptr<platform::VirtualClock> clock = std::make_shared<platform::VirtualClock>(1000.0);
    SteadyAnalysis analysis;

    // `edition`: the MIDI edition in force from before the set-ups are reset until the
    // layer goes (null: the main build's).
    explicit MIDIBenchLayer(const MIDIEdition* edition = nullptr) : edition_(edition) {
        if (edition_) setMIDIEdition(edition_);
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
    }
    ~MIDIBenchLayer() {
        setMIDIAnalysisInputs(nullptr);
        setMIDIClock(nullptr);
        setMIDISleeper(nullptr);
        disposeMIDIClient();
        AUMIDIsetOff();
        if (edition_) setMIDIEdition(nullptr);
    }
    MIDIBenchLayer(const MIDIBenchLayer&) = delete;
    MIDIBenchLayer& operator=(const MIDIBenchLayer&) = delete;

  private:
    const MIDIEdition* edition_;
};
