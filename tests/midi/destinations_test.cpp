#include "tests/midi/midi_fixture.h"

TEST_F(MidiTest, DestinationListingNumbersSynthDevicesAndMapsNames) {
    capture->setDestinations({"DLSMusicDevice", "DLSMusicDevice", "Synth"});
    start();
    auto& peak = SetMIDI::sharedSetMIDI();
    EXPECT_EQ(findPortCountE.load(), 4);
    EXPECT_EQ(strMIDIport[0], "DLSMusicDevice:1");
    EXPECT_EQ(strMIDIport[1], "DLSMusicDevice:2");
    EXPECT_EQ(strMIDIport[2], "Synth");
    EXPECT_EQ(strMIDIport[3], "Xelo");
    EXPECT_EQ(strMIDIport[4], "Xelo");
    MIDIportXstr[0] = "DLSMusicDevice:2";
    MIDIportXstr[1] = "Gone";
    MIDIportXstr[2] = "Xelo";
    peak.convertPortNameToInt();
    EXPECT_EQ(MIDIportX[0].load(), 1);
    EXPECT_EQ(MIDIportX[1].load(), 3);
    EXPECT_EQ(MIDIportX[2].load(), 3);
    // The band generator's set-ups keep their indexes until its own mapping runs.
    MIDIportEX[0] = 2;
    peak.sendsetMIDIRestart();
    EXPECT_EQ(MIDIportEX[0].load(), 2);

    // An index at or beyond the count sends to destination 0.
    MIDIportX[5] = 4;
    EXPECT_EQ(peak.midiPortReturn(5), 0);
    EXPECT_EQ(peak.midiPortReturn(500), peak.midiPortReturn(127));
}

TEST_F(MidiTest, MoreThanTwentyFourDestinationsOnlyTheFirstAreReachable) {
    std::vector<std::string> names;
    for (int i = 0; i < 30; ++i) names.push_back("Port " + std::to_string(i));
    capture->setDestinations(names);
    start();
    auto& band = SetMIDIband::sharedSetMIDIband();
    band.setGetOutMIDIPort();
    EXPECT_EQ(findPortCountE.load(), 31);
    EXPECT_EQ(strMIDIport[23], "Port 23");
    EXPECT_NE(log->text().find("name=Port 29 \n"), std::string::npos);
    MIDIportEXstr[0] = "nowhere";
    band.convertPortNameToInt();
    EXPECT_EQ(MIDIportEX[0].load(), 30);
    EXPECT_NE(gDestX[23].load(), 0u);
    // A listed index keeps its number even past the 24 slots: it reaches no device
    // (never destination 0), and the last listed one is still published on the
    // program's own source.
    struct Case {
        const char* name;
        int index, validated;
        bool published;
    } cases[] = {
        {"unmatched: the last listed", 30, 30, true},
        {"listed beyond the slots", 25, 25, false},
        {"the last slot", 23, 23, false},
        {"beyond the count", 31, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MIDIportEX[1] = c.index;
        ASSERT_EQ(band.midiPortReturn(1), c.validated);
        capture->clear();
        WriteVNote(60, 1, 100, 1, 0, band.midiPortReturn(1), 0);
        const auto messages = capture->messages();
        if (c.validated != 0) {
            EXPECT_TRUE(sent(0).empty());  // never the wrong, real device
        }
        const bool toSlot = c.validated < 24;
        ASSERT_EQ(messages.size(), (toSlot ? 1u : 0u) + (c.published ? 1u : 0u));
        if (toSlot) {
            EXPECT_EQ(messages[0].destination, gDestX[c.validated].load());
        }
        if (c.published) {
            EXPECT_EQ(messages.back().destination, 0u);
        }
    }
}

TEST_F(MidiTest, WithoutClientShutDownsReturnAndTemporarySwitchOffStillSwitches) {
    MIDIoutONX[1] = 1;
    SetMIDI::sharedSetMIDI().sendMidiTemporalyOFF();
    EXPECT_EQ(MIDIoutONX[1].load(), 0);
    EXPECT_TRUE(capture->messages().empty());
}
