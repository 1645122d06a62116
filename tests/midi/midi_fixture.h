#pragma once
// A MIDI layer on the capture backend with a virtual wall clock, no waits, a silent
// built-in synthesizer whose events are tapped, and fake analysis results.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <tuple>
#include <vector>

#include "desktop/acquisition/globals.h"
#include "desktop/document/globals.h"
#include "desktop/midi/AMAUMIDI.h"
#include "desktop/midi/AMMidiPort.h"
#include "desktop/midi/SetMIDI.h"
#include "desktop/midi/SetMIDIband.h"
#include "desktop/midi/analysis_inputs.h"
#include "desktop/midi/globals.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/midi/capture.h"
#include "tests/midi/sixteen_setups.h"

using Bytes = std::vector<uint8_t>;

struct FakeAnalysis : MIDIAnalysisInputs {
    std::map<std::tuple<int, int, int>, float> bands;  // (source, low*10, high*10) -> level
    float bandLevel = 0, bandHz = 0;
    std::vector<int> bandSources, countSteps;
    bool record = true;  // false: no call is recorded (the allocation test)
    // (row, state, rank) -> {value, hz}
    std::map<std::tuple<int, int, int>, std::pair<float, float>> counts;
    std::map<std::pair<int, int>, std::pair<float, float>> ranges;

    float peakFFTband(int source, float lowF, float highF, int) override {
        if (record) bandSources.push_back(source);
        auto it = bands.find({source, int(lowF * 10), int(highF * 10)});
        return it != bands.end() ? it->second : bandLevel;
    }
    float peakFFTbandF() override { return bandHz; }
    void waven3DBSQC(int row) override {
        if (record) countSteps.push_back(row);
    }
    bool brainStateRecord(int row, int state, int rank, float& value, float& hz) override {
        auto it = counts.find({row, state, rank});
        value = it != counts.end() ? it->second.first : 0;
        hz = it != counts.end() ? it->second.second : 0;
        return true;
    }
    bool brainStateBest(int row, int state, float& value) override {
        float hz;
        return brainStateRecord(row, state, 0, value, hz);
    }
    bool brainStateRange(int row, int state, float& low, float& high) override {
        auto it = ranges.find({row, state});
        low = it != ranges.end() ? it->second.first : 0;
        high = it != ranges.end() ? it->second.second : 0;
        return true;
    }
};

class MidiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetMIDI::setStartsEngine(false);
        SetMIDIband::setStartsEngine(false);
        AUMIDIsynthOptions().loadSoundFont = false;
        AUMIDIsynthOptions().audioOutput = false;
        log = std::make_unique<platform::LogCapture>();
        disposeMIDIClient();
        resetMIDIGlobals();
        for (auto& p : mProgram) p = 1;
        TimeStampON = 0;
        setPauseX = 0;
        startToSaveData = 0;
        startToOpenData = 0;
        auto backend = std::make_unique<platform::midi::CaptureBackend>(std::vector<std::string>{"Synth A"});
        capture = backend.get();
        platform::midi::setBackend(std::move(backend));
        clock = std::make_shared<platform::VirtualClock>(1000.0);
        setMIDIClock(clock);
        setMIDISleeper([](double) {});
        setMIDIAnalysisInputs(&fake);
        setInstrumentDialog(nullptr);
    }
    void TearDown() override {
        setMIDIAnalysisInputs(nullptr);
        setMIDIClock(nullptr);
        setMIDISleeper(nullptr);
        disposeMIDIClient();
        AUMIDIsetOff();  // drops the graph and its tap into this fixture
    }
    // Starts the layer and lists the destinations ("Synth A", then our own "Xelo").
    void start() {
        ASSERT_EQ(mainMidi(), 0);
        SetMIDI::sharedSetMIDI().setGetOutMIDIPort();
        synthEvents.clear();
        AUMIDIsynth()->setEventTap([this](uint8_t s, uint8_t a, uint8_t b) {
            synthEvents.insert(synthEvents.end(), {s, a, b});
        });
        capture->clear();
    }
    // How far `counter` (a count of tests/support/count_allocations.h) moves over 200 ticks
    // of both engines with sixteen set-ups of each on, after ten ticks that warm the
    // memories up.
    long sendTickAllocations(bool bandNotes, const std::atomic<long>& counter) {
        auto& peak = SetMIDI::sharedSetMIDI();
        auto& band = SetMIDIband::sharedSetMIDIband();
        peak.setSetToDefault(2);
        band.setSetToDefault(2);
        start();
        log.reset();  // a capturing log collects into a growing string
        switchOnSixteenSetups(bandNotes);
        fake.bandLevel = 12.3f;
        fake.record = false;
        auto ticks = [&](int n) {
            for (int i = 0; i < n; ++i) {
                clock->advance(0.001);
                peak.timerUpdate();
                band.timerUpdate();
            }
        };
        ticks(10);
        capture->clear();
        long before = counter.load();
        ticks(200);
        long during = counter.load() - before;
        log = std::make_unique<platform::LogCapture>();
        return during;
    }
    Bytes sent(int index = 0) { return capture->bytesTo(index); }
    Bytes all() {
        Bytes out;
        for (auto& m : capture->messages())
            if (m.destination != 0) out.insert(out.end(), m.bytes, m.bytes + m.length);
        return out;
    }

    std::unique_ptr<platform::LogCapture> log;
    platform::midi::CaptureBackend* capture = nullptr;
    std::shared_ptr<platform::VirtualClock> clock;
    FakeAnalysis fake;
    Bytes synthEvents;
};
