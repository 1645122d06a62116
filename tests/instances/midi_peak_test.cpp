// The sound instances' brain-peak MIDI generator on the virtual clock: its timings, its
// send tick (through a pause, one shut-down at a save), its step and its sending.
#include <cmath>
#include <functional>
#include <limits>

#include "desktop/acquisition/globals.h"
#include "tests/instances/instance_midi_fixture.h"
#include "tests/midi/peak_fixture.h"

namespace {
// Runs a callback from inside the send step (the brain-state sources ask for the step
// first): what a main-thread action does while a pass is under way.
struct MidPassAnalysis : FakeAnalysis {
    std::function<void()> during;
    void waven3DBSQC(int row) override {
        FakeAnalysis::waven3DBSQC(row);
        if (during) during();
    }
};
}  // namespace

class InstancePeakTest : public PeakFixture<InstanceMidiTest> {
  protected:
    void SetUp() override {
        InstanceMidiTest::SetUp();
        setMIDIAnalysisInputs(&midPass);
        preparePeak();
    }
    MidPassAnalysis midPass;
};

TEST_F(InstancePeakTest, FourteenTimingsStoreNoTempo) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        int index;
        float tempo;
        double period;
    } cases[] = {
        {0, 120, 0.0}, {1, 120, 0.125}, {3, 120, 0.5},  {4, 120, static_cast<double>(0.545f)},
        {9, 120, 1.0}, {12, 120, 4.0},  {13, 60, 1.0},  {13, 240, 0.25},
        {13, 0, inf},  {14, 120, 0.0},  {-1, 120, 0.0},
    };
    for (const Case& c : cases) {
        TempoX[0] = c.tempo;
        EXPECT_EQ(peak().SetMIDItiming(c.index), c.period) << "index " << c.index;
        EXPECT_EQ(TempoX[0].load(), c.tempo) << "index " << c.index;
    }
    // After a document: 60 / tempo, except the realtime entry.
    SendMIDItimingX[0] = 0;
    SendMIDItimingX[1] = 9;
    TempoX[0] = TempoX[1] = 60;
    peak().initTempo();
    EXPECT_EQ(tlongX[0].load(), 0.0);
    EXPECT_EQ(tlongX[1].load(), 1.0);
    EXPECT_EQ(SendMIDItimingX[5].load(), 3) << "the default timing";
    EXPECT_EQ(TempoX[5].load(), 120.0f);
}

TEST_F(InstancePeakTest, TheOthersEntrySendsOncePerBeatAndNeverAtTempoZero) {
    for (float tempo : {60.0f, 0.0f}) {
        MIDIoutONX[0] = 1;
        TempoX[0] = tempo;
        SendMIDItimingX[0] = 13;
        tlongX[0] = peak().SetMIDItiming(13);
        tsaveX[0] = clock->now();
        int sends = 0;
        for (int i = 0; i < 3500; ++i) {
            capture->clear();
            tick();
            if (!sent().empty()) ++sends;
        }
        EXPECT_EQ(sends, tempo == 60 ? 3 : 0) << "tempo " << tempo;
    }
}

TEST_F(InstancePeakTest, TheRangeIncludesItsEndsAndLeavingItSendsOneNoteOff) {
    playInput(0);
    LowFX[0] = 13;
    HighFX[0] = 30;
    for (float hz : {13.0f, 30.0f}) {
        peakFFTA[0].value = 10;
        peakFFTA[0].hz = hz;
        capture->clear();
        tick();
        EXPECT_EQ(PlayNote[0].load(), 1) << hz << " Hz is inside";
    }
    peakFFTA[0].hz = 31;  // outside: the output clamps to 90, then its note goes off
    capture->clear();
    tick();
    const Bytes out = sent();
    ASSERT_GE(out.size(), 3u);
    EXPECT_EQ(Bytes(out.end() - 3, out.end()), (Bytes{0x80, 90, 0}));
    EXPECT_EQ(PlayNote[0].load(), 0);
    capture->clear();
    tick();
    EXPECT_TRUE(sent().empty()) << "the note-off goes once; the setters repeat nothing";
}

TEST_F(InstancePeakTest, OutputsAreTruncatedAndTheChannelClamped) {
    MIDIoutONX[0] = 1;
    InputFX[0] = 10;
    OutputVX[0] = 64;
    OutputFX[0] = 20.9f;
    peak().sendMIDIData(0, 10);  // the note from both outputs, the second retriggering
    EXPECT_EQ(sent(), (Bytes{0x80, 0, 0, 0x90, 20, 64, 0x80, 20, 0, 0x90, 20, 64}));
    MIDInoteFX[0] = 0;
    MIDIvelocityVX[0] = 0;
    MIDIchannelFX[0] = 1;
    for (auto [output, channel] : {std::pair{-3.5f, 0}, {17.0f, 15}, {7.9f, 7}}) {
        OutputFX[0] = output;
        peak().sendMIDIData(0, 10);
        EXPECT_EQ(MIDIchannelX[0].load(), channel) << output;
    }
    // The two outputs send independently, also the same message twice.
    MIDIchannelFX[0] = 0;
    MIDIchannelX[0] = 0;
    MIDIvelocityFX[0] = 1;
    MIDInoteVX[0] = 1;
    NoteOffOnX[0] = 0;
    NoteOnOffX[0] = 1;
    OutputFX[0] = 70;
    capture->clear();
    peak().sendMIDIData(0, 10);
    EXPECT_EQ(sent(), (Bytes{0x90, 64, 70, 0x80, 64, 0, 0x90, 64, 70, 0x80, 64, 0}));
}

TEST_F(InstancePeakTest, ACoherenceChannelOfTheSpectralSourceRepeatsItsLastInput) {
    playInput(0);
    XelochannelX[0] = 4;
    InputFX[0] = 20;
    InputVX[0] = 10;
    tick();
    capture->clear();
    tick();
    const Bytes second = sent();
    capture->clear();
    tick();
    EXPECT_FALSE(second.empty());
    EXPECT_EQ(sent(), second);
    EXPECT_FLOAT_EQ(InputFX[0].load(), 20);
}

TEST_F(InstancePeakTest, EqualFrequencyBoundsKeepTheOutput) {
    LowFX[0] = HighFX[0] = 10;
    OutputFX[0] = 50;
    peak().setInputFSlider(10, 0);
    EXPECT_FLOAT_EQ(OutputFX[0].load(), 50);
}

TEST_F(InstancePeakTest, PausedTransportKeepsSendingAndASaveShutsDownOnce) {
    MIDIoutONX[2] = 1;
    tlongX[2] = 0.0;
    InputFX[2] = 10;
    SetupNX = 2;
    setPauseX = 1;
    tick();
    EXPECT_FALSE(sent().empty());
    startToSaveData = 1;
    capture->clear();
    tick();
    // The switched-on set-up only: 128 note-offs and the stop of its channel.
    EXPECT_EQ(messagesTo(0).size(), 128u + 1u);
    capture->clear();
    tick();
    tick();
    EXPECT_TRUE(capture->messages().empty());
    startToSaveData = 0;
    tick();
    EXPECT_FALSE(sent().empty());
}

TEST_F(InstancePeakTest, APassOverAllSetupsLeavesTheShownSetupAndItsSwitchesAlone) {
    setSoloX = 1;
    SetupNX = 5;
    for (int s : {2, 7}) {
        playInput(s);
        UsePeakModeX[s] = 2;  // brain-state source: the pass asks for the step first
    }
    MIDIoutONXZ[3] = 1;  // Set's snapshot of a set-up that is off
    int calls = 0;
    midPass.during = [&] {
        if (++calls != 1) return;
        // A window action while the pass is at set-up 2: it edits the shown set-up 5, and
        // a switch made meanwhile stays made.
        peak().setNoteOnOff(1);
        MIDIoutONX[9] = 1;
    };
    tick();
    EXPECT_EQ(SetupNX.load(), 5);
    EXPECT_EQ(NoteOnOffX[5].load(), 1);
    EXPECT_EQ(NoteOnOffX[2].load(), 0);
    EXPECT_EQ(NoteOnOffX[7].load(), 0);
    EXPECT_EQ(MIDIoutONX[9].load(), 1);
    EXPECT_EQ(MIDIoutONXZ[3].load(), 1);
    EXPECT_EQ(MIDIoutONXZ[9].load(), 0);
}

// A set-up change shuts the generator down: every set-up's channel on its destination gets
// one all-notes-off, however many set-ups share them (not 136 messages for each of 128).
TEST_F(InstancePeakTest, ASetupChangeStopsEachDestinationAndChannelOnce) {
    for (int s = 0; s < kMIDISetups; ++s) {
        MIDIchannelX[s] = s % 3;
        MIDIportX[s] = s % 2;
        MIDIoutONX[s] = 0;
    }
    MIDIchannelX[7] = 15;  // destination 1
    capture->clear();
    peak().setMIDIoff(1);
    auto stopsTo = [&](int destination) {
        std::vector<int> channels;
        for (const Bytes& m : messagesTo(destination))
            if ((m[0] & 0xF0) == 0xB0 && m[1] == 0x7B) channels.push_back(m[0] & 0x0F);
        return channels;
    };
    EXPECT_EQ(stopsTo(0), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(stopsTo(1), (std::vector<int>{0, 1, 2, 15}));
    // Only set-ups that are on are stopped by the shut-down of them all.
    MIDIoutONX[4] = 1;
    capture->clear();
    peak().sendMidiShutDownALL();
    EXPECT_EQ(stopsTo(0), (std::vector<int>{1}));
    EXPECT_TRUE(stopsTo(1).empty());
}
