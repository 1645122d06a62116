// The sound instances' MIDI port layer, byte for byte on the capture backend.
#include "desktop/midi/globals.h"
#include "tests/instances/instance_midi_fixture.h"

using InstancePortTest = InstanceMidiTest;

TEST_F(InstancePortTest, OffOnLeadsWithTheRememberedNoteAndRepeatsOnlyFromTheBandSlot) {
    start();
    MidiOutOffOn(62, 100, 0, 3, 0, 0, 0);  // nothing remembered yet: note 0 goes off first
    EXPECT_EQ(sent(), (Bytes{0x83, 0, 0, 0x93, 62, 100}));
    for (int slot : {0, 1, 2}) {
        capture->clear();
        MidiOutOffOn(62, 100, 0, 3, 0, slot, 0);
        MidiOutOffOn(62, 90, 0, 3, 0, slot, 0);  // the same note of a peak slot: nothing
        EXPECT_EQ(sent(), slot == 0 ? Bytes{} : (Bytes{0x83, 0, 0, 0x93, 62, 100})) << "slot " << slot;
    }
    capture->clear();
    MidiOutOffOn(62, 100, 0, 3, 0, 127, 0);
    MidiOutOffOn(62, 100, 0, 3, 0, 127, 0);  // the band's slot retriggers the same note
    EXPECT_EQ(sent(), (Bytes{0x83, 0, 0, 0x93, 62, 100, 0x83, 62, 0, 0x93, 62, 100}));
    // Each set-up, channel and destination remembers its own note.
    capture->clear();
    MidiOutOffOn(62, 100, 1, 3, 0, 0, 0);
    MidiOutOffOn(62, 100, 0, 4, 0, 0, 0);
    EXPECT_EQ(sent(), (Bytes{0x83, 0, 0, 0x93, 62, 100, 0x84, 0, 0, 0x94, 62, 100}));
}

TEST_F(InstancePortTest, OutOfRangeNotesGoOutClampedAndAreRememberedAsAsked) {
    start();
    MidiOutOffOn(200, 100, 0, 0, 0, 0, 0);
    EXPECT_EQ(sent(), (Bytes{0x80, 0, 0, 0x90, 127, 100}));
    capture->clear();
    MidiOutOffOn(200, 100, 0, 0, 0, 0, 0);  // 200 again: the same note
    EXPECT_TRUE(sent().empty());
    MidiOutOffOn(127, 100, 0, 0, 0, 0, 0);  // 127 differs from the remembered 200
    EXPECT_EQ(sent(), (Bytes{0x80, 127, 0, 0x90, 127, 100}));
}

TEST_F(InstancePortTest, WithoutASoundingTableEveryNoteOffGoesOut) {
    start();
    WriteVNote(60, 1, 0, 0, 0, 0, 0);  // velocity 0 stays a note-on
    MidiOutOff(61, 0, 0, 0, 0);        // never switched on, sent all the same
    MidiOutOff(61, 0, 0, 0, 0);
    EXPECT_EQ(sent(), (Bytes{0x90, 60, 0, 0x80, 61, 0, 0x80, 61, 0}));
    // On-off pairs leave the memory alone, so the same note plays again.
    capture->clear();
    MidiOutOnOff(60, 90, 0, 0, 0, 0, 0);
    MidiOutOnOff(60, 90, 0, 0, 0, 0, 0);
    EXPECT_EQ(sent(), (Bytes{0x90, 60, 90, 0x80, 60, 0, 0x90, 60, 90, 0x80, 60, 0}));
    EXPECT_FALSE(midiNoteSounding(60, 0, 0, 0));
}

TEST_F(InstancePortTest, PacketsCarryTimeStampZeroAndOnlyTheLastDestinationIsMirrored) {
    start();
    TimeStampON = 1;  // the main build would stamp the wall clock (1000 s)
    ASSERT_EQ(findPortCountE.load(), 2);
    MidiCprogram(5, 0, 0, 1, 0);
    MidiCprogram(6, 0, 0, 0, 0);
    EXPECT_EQ(capture->published(), (Bytes{0xC0, 5}));
    for (const auto& m : capture->messages()) EXPECT_EQ(m.timeStamp, 0u);
    capture->clear();
    MidiCpitch(70, 0, -1, 0, 0);
    EXPECT_EQ(sent(), (Bytes{0xE0, 0x00, 70}));
}

TEST_F(InstancePortTest, StopSendsTheGrowingAllNotesOffList) {
    start();
    log->clear();
    MidiStop(0);
    const auto messages = messagesTo(0);
    ASSERT_EQ(messages.size(), 136u);
    int perChannel[16] = {};
    for (const Bytes& m : messages) {
        ASSERT_EQ(m.size(), 3u);
        EXPECT_EQ(m[1], 0x7B);
        EXPECT_EQ(m[2], 0x00);
        ++perChannel[m[0] - 0xB0];
    }
    for (int c = 0; c < 16; ++c) EXPECT_EQ(perChannel[c], 16 - c) << "channel " << c + 1;
    // The list goes out whole after each message: channel 1, then 1 and 2, ...
    EXPECT_EQ(messages[1][0], 0xB0);
    EXPECT_EQ(messages[2][0], 0xB1);
    EXPECT_EQ(log->text(), "BF 7B 00 \n");
    EXPECT_TRUE(capture->published().empty());
    MidiStop(1);  // the last destination: mirrored as well
    EXPECT_EQ(capture->published().size(), 136u * 3);
}

TEST_F(InstancePortTest, SwitchedOffLayerSendsNothingAnywhere) {
    start();
    MIDIuseX = 0;
    UseQTMIDIX[0] = 1;  // the built-in synthesizer would be asked too
    WriteVNote(60, 1, 90, 0, 0, 0, 1);
    MidiOutOffOn(60, 90, 0, 0, 0, 0, 1);
    MidiOutOnOff(60, 90, 0, 0, 0, 0, 1);
    MidiOutOn(60, 90, 0, 0, 0, 1);
    MidiOutOff(60, 0, 0, 0, 1);
    MidiCpitch(60, 0, 0, 0, 1);
    MidiControlChange(7, 60, 0, 0, 0, 1);
    MidiCprogram(3, 0, 0, 0, 1);
    MidiStop(0);
    EXPECT_TRUE(capture->messages().empty());
    EXPECT_TRUE(synthEvents.empty());
    MIDIuseX = 1;
    MidiOutOffOn(61, 90, 0, 0, 0, 0, 0);  // nothing was remembered meanwhile
    EXPECT_EQ(sent(), (Bytes{0x80, 0, 0, 0x90, 61, 90}));
}

TEST_F(InstancePortTest, StartingForgetsTheFirstEightDestinationIndices) {
    MIDIportX[7] = 1;
    MIDIportX[8] = 1;
    MIDIportEX[0] = 1;
    MIDIportEX[8] = 1;
    start();
    EXPECT_EQ(MIDIportX[7].load(), 0);
    EXPECT_EQ(MIDIportEX[0].load(), 0);
    EXPECT_EQ(MIDIportX[8].load(), 1);
    EXPECT_EQ(MIDIportEX[8].load(), 1);
    EXPECT_EQ(capture->names().client, "Xelo MIDI");
    EXPECT_EQ(capture->names().virtualSource, "from Xelo");
}
