#include "desktop/midi/globals.h"
#include "tests/midi/midi_fixture.h"

TEST_F(MidiTest, NoteStylesFollowTheLastNoteMemory) {
    start();
    MidiOutOffOn(62, 100, 0, 0, 0, 0, 0);  // first use: the remembered note is 0
    EXPECT_EQ(sent(), (Bytes{0x80, 0, 0, 0x90, 62, 100}));
    capture->clear();
    MidiOutOffOn(62, 100, 0, 0, 0, 1, 0);
    MidiOutOffOn(62, 100, 0, 0, 0, 1, 0);  // same note again: nothing
    EXPECT_EQ(sent(), (Bytes{0x80, 0, 0, 0x90, 62, 100}));
    EXPECT_TRUE(midiNoteSounding(62, 0, 0, 0));
    capture->clear();
    MidiOutOffOn(62, 100, 0, 0, 0, 11, 0);
    MidiOutOffOn(62, 100, 0, 0, 0, 11, 0);  // index 10 and above always re-triggers
    EXPECT_EQ(sent(), (Bytes{0x80, 0, 0, 0x90, 62, 100, 0x80, 62, 0, 0x90, 62, 100}));

    capture->clear();
    MidiOutOffOn(60, 90, 5, 3, 0, 2, 0);
    MidiOutOffOn(62, 90, 5, 3, 0, 2, 0);
    MidiOutOff(60, 5, 3, 0, 0);  // the flag of 60 stayed set
    EXPECT_EQ(sent(), (Bytes{0x83, 0, 0, 0x93, 60, 90, 0x83, 60, 0, 0x93, 62, 90, 0x83, 60, 0}));

    capture->clear();
    MidiOutOn(60, 70, 1, 0, 0, 0);
    MidiOutOff(60, 1, 0, 0, 0);
    MidiOutOff(60, 1, 0, 0, 0);
    EXPECT_EQ(sent(), (Bytes{0x90, 60, 70, 0x80, 0x3C, 0x00}));

    capture->clear();
    MidiOutOnOff(60, 100, 2, 0, 0, 0, 0);
    EXPECT_EQ(sent(), (Bytes{0x90, 0x3C, 0x64, 0x80, 0x3C, 0x00}));
    EXPECT_FALSE(midiNoteSounding(60, 2, 0, 0));
}

TEST_F(MidiTest, ControllerMessagesAreClampedAndPrinted) {
    start();
    log->clear();
    MidiCpitch(64, 0, 2, 0, 0);
    MidiControlChange(7, 100, 0, 0, 0, 0);
    MidiCprogram(130, 0, 20, 0, 0);
    WriteVNote(200, 1, -5, 0, 20, 0, 0);
    EXPECT_EQ(sent(), (Bytes{0xE2, 0x00, 0x40, 0xB0, 0x07, 0x64, 0xCF, 0x7F, 0x9F, 127, 0}));
    EXPECT_EQ(log->text(), "E2 00 40 \nB0 07 64 \nCF 7F \n");
}

TEST_F(MidiTest, LastDestinationIsCopiedToTheVirtualSourceAndTheSynthGetsCountIndex) {
    start();
    ASSERT_EQ(findPortCountE.load(), 2);
    MidiCprogram(5, 0, 0, 1, 0);  // index 1 = last listed ("Xelo")
    EXPECT_EQ(capture->published(), (Bytes{0xC0, 5}));
    MidiCprogram(6, 0, 0, 0, 0);
    EXPECT_EQ(capture->published(), (Bytes{0xC0, 5}));

    capture->clear();
    UseQTMIDIX[3] = 0;
    WriteVNote(60, 1, 90, 3, 4, 2, 1);  // index = count: no endpoint, but the synthesizer
    EXPECT_TRUE(all().empty());
    EXPECT_EQ(synthEvents, (Bytes{0x94, 60, 90}));
    synthEvents.clear();
    WriteVNote(60, 0, 90, 3, 4, 2, 1);  // a note-off reaches the synthesizer as velocity 0
    EXPECT_EQ(synthEvents, (Bytes{0x94, 60, 0}));
    synthEvents.clear();
    WriteVNote(60, 1, 90, 3, 4, 0, 0);  // no synth flag
    UseQTMIDIX[3] = 1;
    MidiCpitch(10, 3, 0, 0, 1);  // pitch bends leave the synthesizer alone
    MidiControlChange(1, 2, 3, 0, 0, 1);
    EXPECT_TRUE(synthEvents.empty());
    MidiCprogram(40, 3, 3, 0, 1);
    EXPECT_EQ(synthEvents, (Bytes{0xB3, 0, 0, 0xC3, 40, 0}));
}

TEST_F(MidiTest, StartCreatesOneClientAndWritersBeforeItSendNothing) {
    MidiOutOn(60, 70, 0, 0, 0, 0);
    EXPECT_TRUE(capture->messages().empty());
    EXPECT_EQ(runMIDI.load(), 0);
    ASSERT_EQ(mainMidi(), 0);
    EXPECT_EQ(mainMidi(), 0);
    EXPECT_EQ(capture->clientsCreated(), 1);
    EXPECT_EQ(capture->names().client, "Xelo MIDI");
    EXPECT_EQ(capture->names().inPort, "Xelo MIDI in port");
    EXPECT_EQ(capture->names().outPort, "Xelo MIDI out port");
    EXPECT_EQ(capture->names().virtualDestination, "Xelo");
    EXPECT_EQ(capture->names().virtualSource, "from Xelo");
    EXPECT_NE(log->text().find("2 Destinations\n"), std::string::npos);
    EXPECT_EQ(runMIDI.load(), 1);
}

TEST_F(MidiTest, AFailedClientLeavesRunMIDIOffAndIsReported) {
    capture->setFailCreate(true);
    EXPECT_NE(mainMidi(), 0);
    EXPECT_EQ(runMIDI.load(), 0);
    EXPECT_NE(log->text().find("could not create the MIDI client"), std::string::npos);
    capture->setFailCreate(false);
    EXPECT_EQ(mainMidi(), 0);
    EXPECT_EQ(runMIDI.load(), 1);
}

TEST_F(MidiTest, TimeStampsCarryWholeWallClockSecondsWhileSwitchedOn) {
    start();
    clock->set(1234.75);
    MidiCprogram(1, 0, 0, 0, 0);
    TimeStampON = 1;
    MidiCprogram(1, 0, 0, 0, 0);
    auto m = capture->messages();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].timeStamp, 0u);
    EXPECT_EQ(m[1].timeStamp, 1234u);
}

TEST_F(MidiTest, BuiltInSynthesizerStartsWithProgramOneAndRestartsIntoOneGraph) {
    Bytes events;
    ASSERT_EQ(mainMidi(), 0);
    platform::midi::Synth* first = AUMIDIsynth();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->running());
    first->setEventTap([&](uint8_t s, uint8_t a, uint8_t b) { events.insert(events.end(), {s, a, b}); });
    EXPECT_EQ(AUMIDIsetOn(3, 40), 0);
    EXPECT_EQ(events, (Bytes{0xB3, 0, 0, 0xC3, 0x28, 0}));
    SetMIDI::sharedSetMIDI().sendsetMIDIRestart();
    SetMIDI::sharedSetMIDI().sendsetMIDIRestart();
    EXPECT_EQ(capture->clientsCreated(), 3);
    EXPECT_EQ(runMIDI.load(), 1);
    EXPECT_NE(AUMIDIsynth(), nullptr);
}

TEST_F(MidiTest, InstrumentPickerKeepsOrChangesTheChannelProgram) {
    start();
    // No dialog facility: the channel keeps its program and name.
    mProgram[4] = 19;
    EXPECT_EQ(PickQtMidiE(1, 19), 19);

    std::string prompt;
    setInstrumentDialog([&](const std::string& p, int& gm) {
        prompt = p;
        EXPECT_EQ(gm, 20);
        return false;  // cancelled
    });
    EXPECT_EQ(PickQtMidiB2(1, 19), 19);
    EXPECT_EQ(prompt, "Pick An:");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(mProgramText[9] + 1), mProgramText[9][0]), "Church Organ");

    setInstrumentDialog([&](const std::string& p, int& gm) {
        prompt = p;
        gm = 1;
        return true;
    });
    log->clear();
    EXPECT_EQ(AMMidiPort::sharedAMMidiPort().setInstrumentN(16), 0);
    EXPECT_EQ(prompt, "Pick An Instrument:");
    EXPECT_EQ(mProgram0.load(), 0);
    EXPECT_NE(log->text().find("InstrumentNumber =0\n"), std::string::npos);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(m0ProgramText + 1), m0ProgramText[0]),
              "Acoustic Grand Piano");
}
