#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>

#include "tests/midi/peak_fixture.h"

class PeakTest : public PeakFixture<MidiTest> {
  protected:
    // Set-up 0 on and due at every tick, with its input frequency and mapped outputs.
    static void sendEveryTick(float inputF, float outputF, float outputV) {
        MIDIoutONX[0] = 1;
        tlongX[0] = 0.0;
        InputFX[0] = inputF;
        OutputFX[0] = outputF;
        OutputVX[0] = outputV;
    }
};

TEST(PeakMapping, ClampedLinearRuleOfBothSides) {
    struct Case {
        float x, a, b, c, d, previous, expected;
    } cases[] = {
        {10, 0, 40, 30, 90, 0, 45},  {10, 0, 20, 0, 127, 0, 63.5f}, {50, 0, 40, 30, 90, 0, 90},
        {30, 0, 20, 0, 127, 0, 127}, {0, 0, 40, 90, 30, 0, 90},     {40, 0, 40, 90, 30, 0, 30},
        {-5, 0, 40, 90, 30, 0, 90},  {60, 0, 40, 90, 30, 0, 30},    {10, 5, 5, 30, 90, 50, 50},
        {10, 5, 5, 30, 90, 100, 90}, {10, 0, 40, 7, 7, 3, 7},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(SetMIDI::mapOutput(c.x, c.a, c.b, c.c, c.d, c.previous), c.expected)
            << c.x << " in " << c.a << ".." << c.b << " onto " << c.c << ".." << c.d;
}

TEST_F(PeakTest, FreshBankAndWindowOpeningNamesWithoutReset) {
    for (int s : {0, 77, 127}) {
        EXPECT_EQ(MIDIoutONX[s].load(), 0);
        EXPECT_DOUBLE_EQ(tlongX[s].load(), 0.5);
        EXPECT_EQ(MIDIportXstr[s], "Xelo");
        EXPECT_EQ(SendMIDItimingX[s].load(), 6);
        EXPECT_EQ(MIDInoteFX[s].load(), 1);
        EXPECT_EQ(MIDIvelocityVX[s].load(), 1);
    }
    LowFX[5] = 3;
    peak().setSetToDefault(1);
    EXPECT_EQ(strX[0], "1");
    EXPECT_EQ(strX[127], "128");
    EXPECT_EQ(setBrainpeakMIDIOpend.load(), 1);
    EXPECT_EQ(LowFX[5].load(), 3);
    peak().setSetToDefault(0);
    EXPECT_EQ(LowFX[5].load(), 3);
    EXPECT_EQ(SetupNX.load(), 0);
}

TEST_F(PeakTest, DefaultPassClearsControllerSwitchesInBothCopies) {
    MIDIcontrolchangeVFX[9] = 1;
    MIDIcontrolchangeNVXZ[9] = 1;
    peak().setSetToDefault(2);
    EXPECT_EQ(MIDIcontrolchangeVFX[9].load(), 0);
    EXPECT_EQ(MIDIcontrolchangeNVXZ[9].load(), 0);
}

TEST_F(PeakTest, EasyPlayPresetsConfigureTwoSetupsAndKeepDestinations) {
    MIDIportXstr[0] = "Synth A";
    peak().easyplaySetup(2);
    for (int s = 0; s < kMIDISetups; ++s) EXPECT_EQ(MIDIoutONX[s].load(), s < 2 ? 1 : 0) << s;
    EXPECT_EQ(XelochannelX[1].load(), 1);
    EXPECT_EQ(MIDIchannelX[1].load(), 1);
    EXPECT_EQ(ProgramChangeXXX[0].load(), 40);
    EXPECT_EQ(ProgramChangeXXX[1].load(), 98);
    EXPECT_FLOAT_EQ(LowFX[0].load(), 13);
    EXPECT_FLOAT_EQ(HighFX[1].load(), 30);
    EXPECT_EQ(UsePeakModeX[0].load(), 1);
    EXPECT_EQ(setSoloX.load(), 1);
    EXPECT_EQ(MIDIportXstr[0], "Synth A");

    peak().easyplaySetup(0);
    for (int s = 0; s < kMIDISetups; ++s) EXPECT_EQ(MIDIoutONX[s].load(), 0);
    EXPECT_EQ(setSoloX.load(), 1);
    peak().setSetToDefault(2);
    EXPECT_EQ(MIDIportXstr[0], "Xelo");
}

TEST_F(PeakTest, SetAndCancelRestoreTheSnapshotButNotTheDataChannel) {
    SetupNX = 4;
    peak().SetMIDItiming(7);
    SendMIDItimingX[4] = 7;
    tlongX[4] = 0.545;
    MIDIportXstr[4] = "Synth A";
    MIDIportX[4] = 0;
    peak().setSet(1);
    SendMIDItimingX[4] = 2;
    TempoX[4] = 1920;
    tlongX[4] = 0.03125;
    MIDIportXstr[4] = "Xelo";
    MIDIportX[4] = 1;
    XelochannelX[4] = 2;
    LowVNX[4] = 9;
    peak().setCancel(1);
    EXPECT_EQ(SendMIDItimingX[4].load(), 7);
    EXPECT_FLOAT_EQ(TempoX[4].load(), 110);
    EXPECT_DOUBLE_EQ(tlongX[4].load(), 0.545);
    EXPECT_EQ(MIDIportXstr[4], "Synth A");
    EXPECT_EQ(MIDIportX[4].load(), 0);
    EXPECT_EQ(XelochannelX[4].load(), 2);
    EXPECT_FLOAT_EQ(LowVNX[4].load(), 0);
}

TEST_F(PeakTest, TicksDoNotOverwriteTheSetSnapshotOfTheOnSwitch) {
    peak().setSet(1);  // snapshot: set-up 0 off
    MIDIoutONX[0] = 1;
    for (int i = 0; i < 5; ++i) tick();
    EXPECT_EQ(MIDIoutONXZ[0].load(), 0);
    EXPECT_EQ(MIDIoutONX[0].load(), 1);
    peak().setCancel(1);
    EXPECT_EQ(MIDIoutONX[0].load(), 0);
}

TEST_F(PeakTest, TimingTableAndTempoIntervals) {
    EXPECT_DOUBLE_EQ(peak().SetMIDItiming(0), static_cast<double>(0.01f));
    EXPECT_DOUBLE_EQ(peak().SetMIDItiming(7), static_cast<double>(0.545f));
    EXPECT_FLOAT_EQ(TempoX[0].load(), 110);
    EXPECT_DOUBLE_EQ(peak().SetMIDItiming(16), 60.0 / 110.0);
    EXPECT_DOUBLE_EQ(peak().SetMIDItiming(17), 0.0);
    SendMIDItimingX[0] = 7;
    SendMIDItimingX[1] = 0;
    peak().initTempo();
    EXPECT_DOUBLE_EQ(tlongX[0].load(), 60.0 / 110.0);
    EXPECT_DOUBLE_EQ(tlongX[1].load(), static_cast<double>(0.01f));
}

TEST_F(PeakTest, SoloOffReturnsToTheSetupLastChosen) {
    peak().setSetupN(9);
    peak().setSetToDefault(0);
    EXPECT_EQ(SetupNX.load(), 0);
    peak().Solo(1);
    EXPECT_EQ(MIDIAll.load(), 1);
    peak().Solo(0);
    EXPECT_EQ(SetupNX.load(), 9);
}

TEST_F(PeakTest, DefaultSetupPlaysThePeakAsNoteAndLevelAsVelocity) {
    playInput(0);
    setPeak(peakFFTA, 0, 10, 10);  // 10 Hz at level 10
    tick();
    EXPECT_FLOAT_EQ(OutputFX[0].load(), 45);
    EXPECT_FLOAT_EQ(OutputVX[0].load(), 63.5f);
    EXPECT_EQ(sent(), (Bytes{0x80, 0, 0, 0x90, 45, 63}));
    // Every tick re-triggers (slot value 10): off for the last note, on again.
    capture->clear();
    tick();
    EXPECT_EQ(sent(), (Bytes{0x80, 45, 0, 0x90, 45, 63}));
    // Playing only changed notes: slot value 0, the same note is not sent again.
    PlayOnlyNoteChangedX[0] = 1;
    tick();
    capture->clear();
    tick();
    EXPECT_TRUE(sent().empty());
}

TEST_F(PeakTest, IntervalsGateTheSetups) {
    MIDIoutONX[0] = 1;
    tlongX[0] = static_cast<double>(0.01f);
    int sends = 0;
    for (int i = 0; i < 100; ++i) {
        capture->clear();
        tick();
        if (!sent().empty()) ++sends;
    }
    EXPECT_GE(sends, 9);
    EXPECT_LE(sends, 10);
}

TEST_F(PeakTest, InputOffKeepsSendingTheLastValuesInsideTheBand) {
    sendEveryTick(20, 60, 100);  // 20 Hz maps to note 60
    setPeak(peakFFTA, 0, 5, 30);
    tick();
    EXPECT_EQ(sent(), (Bytes{0x80, 0, 0, 0x90, 60, 100}));
}

TEST_F(PeakTest, LeavingTheBandEndsTheSoundingNoteOnce) {
    playInput(0);
    LowFX[0] = 13;
    HighFX[0] = 30;
    setPeak(peakFFTA, 0, 10, 20);  // inside: note 30 + 7/17*60
    tick();
    int note = static_cast<int>(OutputFX[0].load());
    capture->clear();
    setPeak(peakFFTA, 0, 10, 10);  // outside: the output clamps to 30
    tick();
    tick();
    EXPECT_EQ(PlayNote[0].load(), 0);
    // The note-off asks for the new (clamped) output note, which is not sounding.
    EXPECT_TRUE(sent().empty()) << note;
    EXPECT_TRUE(midiNoteSounding(note, 0, 0, 0));
}

TEST_F(PeakTest, SoloPlaysEverySwitchedOnSetupInOrderAndKeepsTheCurrentOne) {
    setSoloX = 1;
    SetupNX = 5;
    for (int s : {2, 7}) {
        MIDIoutONX[s] = 1;
        tlongX[s] = 0.0;
        OutputFX[s] = 50.0f + s;
        OutputVX[s] = 90;
        InputFX[s] = 10;
    }
    tick();
    EXPECT_EQ(sent(), (Bytes{0x80, 0, 0, 0x90, 52, 90, 0x80, 0, 0, 0x90, 57, 90}));
    EXPECT_EQ(SetupNX.load(), 5);
    setSoloX = 0;
    capture->clear();
    tick();
    EXPECT_TRUE(sent().empty()) << "set-up 5 is off";
}

TEST_F(PeakTest, SourcesReadPeaksBandsAndBrainStates) {
    playInput(0);
    // Log scale: 20 with gain 1 gives 10.
    LOGpowerONed = 1;
    setPeak(peakFFTA, 0, 20, 10);
    tick();
    EXPECT_FLOAT_EQ(InputVX[0].load(), 10);
    LOGpowerONed = 0;

    // Band peak: three slots read the band once and send it three times.
    UsePeakModeX[0] = 1;
    Play3PeaksX[0] = 1;
    XelochannelX[0] = 1;
    displayGainX[1] = 2;
    fake.bandLevel = 8;
    fake.bandHz = 12;
    capture->clear();
    tick();
    EXPECT_FLOAT_EQ(InputVX[0].load(), 4);
    EXPECT_FLOAT_EQ(InputFX[0].load(), 12);
    EXPECT_EQ(fake.bandSources, (std::vector<int>{1}));
    EXPECT_EQ(sent().size(), 18u);

    // A pair in band mode reads nothing and keeps the last values.
    XelochannelX[0] = 5;
    fake.bandLevel = 99;
    tick();
    EXPECT_FLOAT_EQ(InputVX[0].load(), 4);

    // Brain-state record of BS3 on pair row 5, and BS0.
    Play3PeaksX[0] = 0;
    UsePeakModeX[0] = 2;
    BSchannelX[0] = 3;
    fake.counts[{5, 3, 0}] = {7.5f, 9.0f};
    fake.counts[{5, 0, 0}] = {2.5f, 4.0f};
    tick();
    EXPECT_FLOAT_EQ(InputVX[0].load(), 7.5f);
    EXPECT_FLOAT_EQ(InputFX[0].load(), 9.0f);
    UsePeakModeX[0] = 3;
    tick();
    EXPECT_FLOAT_EQ(InputVX[0].load(), 2.5f);
    EXPECT_EQ(fake.countSteps, (std::vector<int>{5, 5}));
}

TEST_F(PeakTest, MappingSwitchesChooseTheMessagesAndSharedOnesGoOnce) {
    sendEveryTick(10, 45, 70);
    // Note F with velocity V (the defaults) send one note message, not two.
    tick();
    EXPECT_EQ(sent(), (Bytes{0x80, 0, 0, 0x90, 45, 70}));

    // Velocity F + note V: note 70 with velocity 45, once.
    MIDInoteFX[0] = 0;
    MIDIvelocityVX[0] = 0;
    MIDIvelocityFX[0] = 1;
    MIDInoteVX[0] = 1;
    NoteOffOnX[0] = 0;
    NoteOnOffX[0] = 1;
    capture->clear();
    tick();
    EXPECT_EQ(sent(), (Bytes{0x90, 70, 45, 0x80, 70, 0}));

    // Controller value F + controller number V: controller 70 with value 45, once.
    MIDIvelocityFX[0] = 0;
    MIDInoteVX[0] = 0;
    MIDIcontrolchangeVFX[0] = 1;
    MIDIcontrolchangeNVX[0] = 1;
    MIDIpitchbendFX[0] = 1;
    MIDIprogramchangeVX[0] = 1;
    capture->clear();
    tick();
    EXPECT_EQ(sent(), (Bytes{0xE0, 0, 45, 0xB0, 70, 45, 0xC0, 70}));
}

TEST_F(PeakTest, ChannelFromTheFrequencySide) {
    sendEveryTick(10, 9.7f, 20);
    MIDInoteFX[0] = 0;
    MIDIvelocityVX[0] = 0;
    MIDIchannelFX[0] = 1;
    ProgramChangeXXX[0] = 33;
    tick();
    EXPECT_EQ(MIDIchannelX[0].load(), 9);
    // Showing the channel re-sends the current set-up's program on it.
    EXPECT_EQ(sent(), (Bytes{0xC9, 33}));
    EXPECT_EQ(MIDIoutONX[0].load(), 1);
}

TEST_F(PeakTest, PauseSendsOneShutDownThenSilence) {
    sendEveryTick(10, 45, 70);
    tick();
    capture->clear();
    setPauseX = 1;
    tick();
    EXPECT_EQ(sent(), (Bytes{0x80, 45, 0}));
    capture->clear();
    for (int i = 0; i < 10; ++i) tick();
    EXPECT_TRUE(sent().empty());
    setPauseX = 0;
    tick();
    EXPECT_FALSE(sent().empty());
}

TEST_F(PeakTest, TemporarySwitchOffTwiceThenBackOnRestoresTheFirstSwitches) {
    MIDIoutONX[3] = 1;
    MIDIoutONX[8] = 1;
    peak().sendMidiTemporalyOFF();
    MIDIoutONX[8] = 1;              // switched on meanwhile
    peak().sendMidiTemporalyOFF();  // latched: nothing
    EXPECT_EQ(MIDIoutONX[8].load(), 1);
    MIDIoutONX[8] = 0;
    peak().sendMidiBackON();
    EXPECT_EQ(MIDIoutONX[3].load(), 1);
    EXPECT_EQ(MIDIoutONX[8].load(), 1);
    EXPECT_EQ(setToOff.load(), 0);
}

TEST_F(PeakTest, ShutDownWithNothingSoundingSendsNothing) {
    for (int s = 0; s < kMIDISetups; ++s) MIDIoutONX[s] = 1;
    peak().sendMidiShutDown();
    EXPECT_TRUE(all().empty());
}

// The program-change sequence over every set-up takes seconds of pauses: it runs on the
// generator's worker, so the caller returns at once, and two sequences keep their order.
TEST_F(PeakTest, ProgramChangeSequenceRunsOffTheCallingThreadInOrder) {
    for (int s = 0; s < kMIDISetups; ++s) {
        MIDIoutONX[s] = 1;
        ProgramChangeXXX[s] = s % 100;
        MIDIchannelX[s] = s % 16;
        MIDIportX[s] = 0;
    }
    std::mutex gate;
    std::unique_lock closed(gate);  // every pause waits here until the test opens it
    std::atomic<int> pauses{0};
    const auto caller = std::this_thread::get_id();
    std::atomic<bool> pausedOnCaller{false};
    setMIDISleeper([&](double) {
        if (std::this_thread::get_id() == caller) pausedOnCaller = true;
        ++pauses;
        std::lock_guard wait(gate);
    });
    capture->clear();
    peak().setProgramChangeToAllSetup();
    peak().setProgramChangeToAllSetup();
    EXPECT_FALSE(pausedOnCaller);  // returned while the first pause still waits
    closed.unlock();
    peak().waitProgramChanges();
    EXPECT_FALSE(pausedOnCaller);
    // Each set-up: its pause, its shown values (with pauses), then program and note.
    EXPECT_GE(pauses.load(), 2 * kMIDISetups * 2);
    std::vector<std::pair<int, int>> programs;  // (channel, program) in sending order
    for (const auto& m : capture->messages())
        if (m.destination != 0 && (m.bytes[0] & 0xF0) == 0xC0 && m.length == 2)
            programs.emplace_back(m.bytes[0] & 0x0F, m.bytes[1]);
    std::vector<std::pair<int, int>> expected;
    for (int pass = 0; pass < 2; ++pass)
        for (int s = 0; s < kMIDISetups; ++s) expected.emplace_back(s % 16, s % 100);
    // Showing a set-up may send the same program change just before the sequence's own.
    programs.erase(std::unique(programs.begin(), programs.end()), programs.end());
    EXPECT_EQ(programs, expected);
    setMIDISleeper([](double) {});
}
