// The sound instances' band MIDI generator on the virtual clock: its defaults and
// timings, the two note modes, the level clamp, play-all and the stops.
#include "desktop/acquisition/globals.h"
#include "desktop/analysis/globals.h"
#include "tests/instances/instance_midi_fixture.h"

namespace {
SetMIDIband& band() { return SetMIDIband::sharedSetMIDIband(); }
}  // namespace

class InstanceBandTest : public InstanceMidiTest {
  protected:
    void SetUp() override {
        InstanceMidiTest::SetUp();
        band().setSetToDefault(2);
        band().initPortStr();
        start();
        for (int ch = 0; ch < 4; ++ch) displayGainX[ch] = 1.0f;
        setMIDISleeper([this](double s) { sleeps.push_back(s); });
    }
    void tick(double dt = 0.001) {
        clock->advance(dt);
        band().timerUpdate();
    }
    // Set-up n on at every tick, band 1 at one level, the other bands silent.
    static void playOneBand(int n, float level, bool onOff) {
        MIDIoutONEX[n] = 1;
        SendMIDItimingEX[n] = 0;
        NoteOnOffEX[n] = onOff ? 1 : 0;
        NoteOffOnEX[n] = onOff ? 0 : 1;
        for (int k = 0; k < kMIDIBands; ++k) bandOut[k][n] = 0;
        bandOut[0][n] = level;
    }
    std::vector<double> sleeps;
};

TEST_F(InstanceBandTest, DefaultsHaveTheLowerTopBandsAndTheTenthOfASecondTiming) {
    for (int s : {0, 127}) {
        EXPECT_EQ(SendMIDItimingEX[s].load(), 1);
        EXPECT_FLOAT_EQ(LowF7X[s].load(), 21);
        EXPECT_FLOAT_EQ(HighF7X[s].load(), 28);
        EXPECT_FLOAT_EQ(LowF8X[s].load(), 28);
        EXPECT_FLOAT_EQ(HighF8X[s].load(), 30);
        EXPECT_FLOAT_EQ(gainNoteX[s].load(), 2);
        EXPECT_EQ(NoteOffOnEX[s].load(), 1);
    }
    struct Case {
        int index;
        double period;
    } cases[] = {{0, 0.0}, {1, static_cast<double>(0.1f)}, {2, static_cast<double>(0.2f)}, {3, 0.5}, {4, 1.0}};
    for (const Case& c : cases) EXPECT_EQ(SetMIDIband::bandPeriod(c.index), c.period) << c.index;
    EXPECT_LT(SetMIDIband::bandPeriod(5), 0) << "an index outside the list leaves the period";
}

TEST_F(InstanceBandTest, OnOffModePlaysTheScaledLevelAsNoteAndDecimalsAndRetriggers) {
    struct Case {
        float level;
        Bytes first;
    } cases[] = {
        {30.25f, {0x80, 0, 0, 0x90, 60, 50}},
        {30.57f, {0x80, 0, 0, 0x90, 61, 13}},  // 61.14 in single precision
        {250.0f, {0x80, 0, 0, 0x90, 127, 0}},  // stored as 128: 256 goes out as 127
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        disposeMIDIClient();
        start();
        playOneBand(0, 0, true);
        ONInputEX[0] = 1;  // every band reads the level
        fake.bandLevel = c.level;
        tick();
        EXPECT_EQ(onChannel(0), c.first);
        capture->clear();
        tick();
        const Bytes again = onChannel(0);
        ASSERT_EQ(again.size(), 6u);
        EXPECT_EQ(again[0], 0x80);
        EXPECT_EQ(again[1], c.first[4]) << "the same note goes off and on again";
        EXPECT_EQ(Bytes(again.begin() + 3, again.end()), Bytes(c.first.begin() + 3, c.first.end()));
    }
    EXPECT_FLOAT_EQ(bandOut[0][0].load(), 128);
}

TEST_F(InstanceBandTest, OffOnModePlaysTheFixedNoteWithoutNoteOffs) {
    playOneBand(0, 30, false);
    tick();
    tick();
    EXPECT_EQ(onChannel(0), (Bytes{0x90, 60, 60, 0x90, 60, 60}));
    for (const Bytes& m : messagesTo(0)) EXPECT_EQ(m[0] & 0xF0, 0x90);
}

TEST_F(InstanceBandTest, NoControlChangeMode) {
    playOneBand(0, 30, false);
    NoteOffOnEX[0] = 0;
    ControlEX[0] = 1;
    tick();
    EXPECT_TRUE(capture->messages().empty());
}

TEST_F(InstanceBandTest, PlayAllSleepsAfterEachActiveSetupAndKeepsTheShownOne) {
    SetupBandNX = 9;
    setSoloBandX = 1;
    playOneBand(3, 10, false);
    playOneBand(40, 10, false);
    tick();
    EXPECT_EQ(sleeps, (std::vector<double>{0.01, 0.01}));
    EXPECT_EQ(SetupBandNX.load(), 9);
    EXPECT_EQ(messagesTo(0).size(), 16u);
}

TEST_F(InstanceBandTest, PausedTransportKeepsSendingAndTheStopCoversEachActiveSetup) {
    setPauseX = 1;
    playOneBand(0, 30, false);
    playOneBand(1, 30, false);
    SendMIDItimingEX[1] = 4;
    tick();
    EXPECT_FALSE(onChannel(0).empty());
    // Two set-ups on destination 0, their bands on channels 1..8 and set-up 1's first band
    // on channel 10 instead: by all-notes-off only, once for each channel they use.
    for (int k = 0; k < kMIDIBands; ++k) bandChannel[k][0] = bandChannel[k][1] = k;
    bandChannel[0][1] = 9;
    startToOpenData = 1;
    capture->clear();
    tick();
    const auto stops = messagesTo(0);
    ASSERT_EQ(stops.size(), 9u);
    for (size_t i = 0; i < stops.size(); ++i) {
        EXPECT_EQ(stops[i][0], 0xB0 + (i < 8 ? i : 9)) << i;
        EXPECT_EQ(Bytes(stops[i].begin() + 1, stops[i].end()), (Bytes{0x7B, 0x00}));
    }
    capture->clear();
    tick();
    EXPECT_TRUE(capture->messages().empty());
}

TEST_F(InstanceBandTest, CancelRestoresTheSnapshotButNotGainOrTiming) {
    MIDIoutONEX[4] = 1;
    band().setSet(1);
    MIDIoutONEX[4] = 0;
    gainNoteX[4] = 3.5f;
    SendMIDItimingEX[4] = 4;
    ControlEX[4] = 1;
    band().setCancel(1);
    EXPECT_EQ(MIDIoutONEX[4].load(), 1);
    EXPECT_FLOAT_EQ(gainNoteX[4].load(), 3.5f);
    EXPECT_EQ(SendMIDItimingEX[4].load(), 4);
    EXPECT_EQ(ControlEX[4].load(), 1) << "no control-change switch is saved or restored";
}
