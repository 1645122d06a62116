#include "desktop/acquisition/globals.h"
#include "desktop/analysis/globals.h"
#include "desktop/midi/hooks.h"
#include "desktop/network/globals.h"
#include "tests/midi/midi_fixture.h"

namespace {
SetMIDIband& band() { return SetMIDIband::sharedSetMIDIband(); }
}  // namespace

class BandTest : public MidiTest {
  protected:
    void SetUp() override {
        MidiTest::SetUp();
        band().setSetToDefault(2);
        band().initPortStr();
        start();
        for (int ch = 0; ch < 4; ++ch) displayGainX[ch] = 1.0f;
    }
    void tick(double dt = 0.00101) {  // just past the 0.001 s period of index 0
        clock->advance(dt);
        band().timerUpdate();
    }
    // Set-up n on, every tick, one band level, the other bands silent.
    void playOneBand(int n, float level) {
        MIDIoutONEX[n] = 1;
        SendMIDItimingEX[n] = 0;
        for (int k = 0; k < kMIDIBands; ++k) bandOut[k][n] = 0;
        bandOut[0][n] = level;
    }
    Bytes firstMessages(size_t count) {
        Bytes b = sent();
        b.resize(std::min(b.size(), count));
        return b;
    }
};

TEST_F(BandTest, DefaultsAfterStartUp) {
    for (int s : {0, 127}) {
        EXPECT_EQ(MIDIoutONEX[s].load(), 0);
        EXPECT_EQ(ONInputEX[s].load(), 0);
        EXPECT_FLOAT_EQ(LowF5X[s].load(), 13);
        EXPECT_FLOAT_EQ(HighF8X[s].load(), 50);
        EXPECT_EQ(bandNote8X[s].load(), 67);
        EXPECT_EQ(MIDIchannel8X[s].load(), 7);
        EXPECT_FLOAT_EQ(gainNoteX[s].load(), 2);
        EXPECT_EQ(NoteOffOnEX[s].load(), 1);
        EXPECT_EQ(PeakPowerEX[s].load(), 1);
        EXPECT_EQ(SendMIDItimingEX[s].load(), 3);
        EXPECT_EQ(MIDIportEXstr[s], "Xelo");
    }
    band().setSetToDefault(1);
    EXPECT_EQ(strEX[5], "6");
    EXPECT_EQ(setBrainrhythmMIDIOpend.load(), 1);
    gainNoteX[3] = 9;
    band().setSetToDefault(2);
    EXPECT_FLOAT_EQ(gainNoteX[3].load(), 9);
}

TEST_F(BandTest, OutputStylesOfOneBand) {
    playOneBand(0, 25.25f);
    tick();
    // Velocity style: one note-on per band, velocity = trunc(gain x level).
    EXPECT_EQ(firstMessages(3), (Bytes{0x90, 60, 50}));
    EXPECT_EQ(sent().size(), 24u);

    NoteOffOnEX[0] = 0;
    NoteOnOffEX[0] = 1;
    capture->clear();
    tick();
    EXPECT_EQ(firstMessages(6), (Bytes{0x80, 0, 0, 0x90, 50, 50}));

    bandOut[0][0] = 12.5f;
    capture->clear();
    tick();
    EXPECT_EQ(firstMessages(6), (Bytes{0x80, 50, 0, 0x90, 25, 0}));

    NoteOnOffEX[0] = 0;
    ControlEX[0] = 1;
    bandOut[0][0] = 25.25f;
    capture->clear();
    log->clear();
    tick();
    EXPECT_EQ(firstMessages(3), (Bytes{0xB0, 60, 50}));

    ControlEX[0] = 0;
    capture->clear();
    tick();
    EXPECT_TRUE(sent().empty());

    NoteOffOnEX[0] = 1;
    bandOut[0][0] = 1000;
    capture->clear();
    tick();
    EXPECT_EQ(firstMessages(3), (Bytes{0x90, 60, 127}));
}

TEST_F(BandTest, SoloPlaysSwitchedOnSetupsAtTheirOwnPeriods) {
    setSoloBandX = 1;
    SetupBandNX = 0;
    playOneBand(3, 10);
    playOneBand(9, 20);
    SendMIDItimingEX[9] = 2;  // 0.05 s
    int sends3 = 0, sends9 = 0;
    for (int i = 0; i < 100; ++i) {
        capture->clear();
        tick();
        for (auto& m : capture->messages())
            if (m.bytes[0] == 0x90 && m.bytes[1] == 60) (m.bytes[2] == 20 ? sends3 : sends9)++;
    }
    EXPECT_EQ(sends3, 100);
    EXPECT_GE(sends9, 2);
    EXPECT_LE(sends9, 3);
    EXPECT_EQ(SetupBandNX.load(), 0);

    setSoloBandX = 0;
    capture->clear();
    tick();
    EXPECT_TRUE(sent().empty()) << "the current set-up 0 is off";
}

TEST_F(BandTest, LevelSourcesAndGain) {
    playOneBand(0, 0);
    ONInputEX[0] = 1;
    XelochannelEX[0] = 2;
    displayGainX[2] = 2;
    fake.bands[{2, 0, 15}] = 30;  // band 1: 0 .. 1.5 Hz
    tick();
    EXPECT_FLOAT_EQ(bandOut1X[0].load(), 15);
    EXPECT_EQ(fake.bandSources.size(), 8u);

    UsePeakModeEX[0] = 1;
    XelochannelEX[0] = 6;
    fake.counts[{6, 1, 0}] = {33, 5};
    fake.counts[{6, 8, 0}] = {400, 5};
    tick();
    EXPECT_EQ(fake.countSteps, (std::vector<int>{6}));
    EXPECT_FLOAT_EQ(bandOut1X[0].load(), 33);
    EXPECT_FLOAT_EQ(bandOut8X[0].load(), 300) << "the current set-up's levels are capped";

    XelochannelEX[0] = 12;  // outside the rows: the levels stay
    tick();
    EXPECT_FLOAT_EQ(bandOut1X[0].load(), 33);
}

TEST_F(BandTest, PauseSendsOneShutDown) {
    playOneBand(0, 30);
    tick();
    capture->clear();
    startToOpenData = 1;
    tick();
    tick();
    EXPECT_EQ(firstMessages(6), (Bytes{0x80, 60, 0, 0x81, 61, 0}));
    EXPECT_EQ(sent().size(), 24u) << "every band was sounding (velocity 0 included)";
    startToOpenData = 0;
    capture->clear();
    tick();
    EXPECT_FALSE(sent().empty());
}

TEST_F(BandTest, SetAndCancel) {
    band().setSet(1);
    LowF3X[4] = 99;
    bandNote2X[4] = 10;
    MIDIoutONEX[4] = 1;
    gainNoteX[4] = 7;
    XelochannelEX[4] = 3;
    band().setCancel(1);
    EXPECT_FLOAT_EQ(LowF3X[4].load(), 4);
    EXPECT_EQ(bandNote2X[4].load(), 61);
    EXPECT_EQ(MIDIoutONEX[4].load(), 0);
    EXPECT_FLOAT_EQ(gainNoteX[4].load(), 7);
    EXPECT_EQ(XelochannelEX[4].load(), 3);

    MIDIportEX[6] = 1;
    band().setSet(1);
    capture->setDestinations({});
    band().setGetOutMIDIPort();  // only "Xelo" is left
    band().setCancel(1);
    EXPECT_EQ(MIDIportEX[6].load(), 0);
}

TEST_F(BandTest, EasyPlayConfiguresSetupsZeroAndOne) {
    int shown = 0;
    midiShellHooks().showPanelX = [&](int tab) { shown = tab; };
    SetupBandNX = 5;
    band().easyplaySetup(4);
    midiShellHooks().showPanelX = nullptr;
    EXPECT_EQ(MIDIoutONEX[0].load() + MIDIoutONEX[1].load() + MIDIoutONEX[5].load(), 3);
    EXPECT_EQ(ONInputEX[1].load(), 1);
    EXPECT_EQ(ONInputEX[5].load(), 1);
    EXPECT_EQ(XelochannelEX[1].load(), 1);
    EXPECT_EQ(setSoloBandX.load(), 1);
    EXPECT_EQ(firstTimeeasyplaySetupMIDIband.load(), 0);
    EXPECT_EQ(shown, 8);
}

TEST_F(BandTest, LevelSourceSwitchKeepsTheFftEdges) {
    fake.ranges[{0, 1}] = {1, 4};
    fake.ranges[{0, 8}] = {0, 0};
    band().setUsePeakMode(1);
    EXPECT_FLOAT_EQ(LowF1X[0].load(), 1);
    EXPECT_FLOAT_EQ(HighF1X[0].load(), 4);
    EXPECT_FLOAT_EQ(HighF8X[0].load(), 0);
    band().setUsePeakMode(0);
    EXPECT_FLOAT_EQ(LowF1X[0].load(), 0);
    EXPECT_FLOAT_EQ(HighF8X[0].load(), 50);
    band().setUsePeakMode(1);
    band().setUsePeakMode(1);  // twice: the brain-state edges land in the twins
    band().setUsePeakMode(0);
    EXPECT_FLOAT_EQ(HighF1X[0].load(), 4);
}

TEST_F(BandTest, DisplayTickPostsForThePhoneOnlyWhenAsked) {
    int posts = 0;
    int owner = 0;
    platform::NotificationCenter::defaultCenter().addObserver(
        &owner, "needUpdateMIDIbandIphoneNotification", [&](const platform::Notification&) { ++posts; });
    band().timerUpdateX();  // not opened yet
    setBrainrhythmMIDIOpend = 1;
    band().timerUpdateX();  // phone switch off
    sendToIphoneX = 1;
    band().timerUpdateX();  // EEG spectrum mode (the link's initial mode): no band levels
    PlaymodeX = 0;
    band().timerUpdateX();
    setPauseX = 1;
    band().timerUpdateX();
    setPauseX = 0;
    sendToIphoneX = 0;
    PlaymodeX = 1;
    platform::NotificationCenter::defaultCenter().removeObserver(&owner);
    EXPECT_EQ(posts, 1);
}
