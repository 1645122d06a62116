// The sound instances' brain-peak MIDI window, headless on the capture backend: its
// timing list and tempo, the set-up field, loading a set-up, presets and solo.
#include "desktop/acquisition/globals.h"
#include "desktop/preferences/SetMIDI_interface.h"
#include "tests/instances/instance_midi_fixture.h"

class InstancePeakWindowTest : public InstanceMidiTest {
  protected:
    void SetUp() override {
        InstanceMidiTest::SetUp();
        DeviceConfig = 3;
        SetMIDI::sharedSetMIDI().setSetToDefault(2);
        SetMIDI::sharedSetMIDI().initPortStr();
        start();
    }
    void TearDown() override {
        pane.reset();
        stopWindFunction = 0;
        InstanceMidiTest::TearDown();
    }
    SetMIDI& open() {
        pane = buildSetMIDIPane([](int) {});
        capture->clear();
        return *pane;
    }
    SetMIDIControls& w() { return *pane->window; }
    platform::PopUpButton* popup(PeakPopup p) { return w()[p]; }
    std::string shown(PeakField f) { return w()[f].display->stringValue(); }
    void type(PeakField f, const std::string& text) { w()[f].entry->userEdit(text); }
    // Note-ons sent to any destination (the set-ups' "Xelo" is the program's own).
    int noteOns() {
        int n = 0;
        for (const auto& m : capture->messages()) n += m.destination != 0 && (m.bytes[0] & 0xF0) == 0x90;
        return n;
    }

    std::shared_ptr<SetMIDI> pane;
};

TEST_F(InstancePeakWindowTest, OpensOnTheStoredSetupWithTheFourteenTimings) {
    itsOpend = 1;  // a load after the first (the first resets to set-up 1 with the defaults)
    SetMIDI::sharedSetMIDI().setGetSetup();
    SetupPopupX = 9;
    open();
    EXPECT_EQ(SetupNX.load(), 9);
    EXPECT_EQ(popup(PeakPopup::popupSetupN)->indexOfSelectedItem(), 9);
    EXPECT_EQ(shown(PeakField::SetupNField), "10");
    auto* timing = popup(PeakPopup::popupSendMIDItiming);
    ASSERT_EQ(timing->numberOfItems(), 14);
    EXPECT_EQ(timing->itemTitleAtIndex(0), "realtime (0.001 second)");
    EXPECT_EQ(timing->itemTitleAtIndex(1), "480 (every 0.125 second)");
    EXPECT_EQ(timing->itemTitleAtIndex(13), "others...");
    EXPECT_EQ(timing->indexOfSelectedItem(), 3) << "the default timing";
    EXPECT_EQ(shown(PeakField::TempoField), "120");
}

TEST_F(InstancePeakWindowTest, ChoosingATimingShowsItsTempoAndStoresNone) {
    open();
    TempoX[0] = 77;
    struct Case {
        int index;
        double slider;
        const char* field;
        double period;
    } cases[] = {{1, 480, "480", 0.125}, {0, 480, "max", 0.0}, {12, 15, "15", 4.0}};
    for (const Case& c : cases) {
        popup(PeakPopup::popupSendMIDItiming)->clickItemAtIndex(c.index);
        EXPECT_EQ(SendMIDItimingX[0].load(), c.index);
        EXPECT_EQ(tlongX[0].load(), c.period) << c.index;
        EXPECT_DOUBLE_EQ(w()[PeakSlider::setTempoSlider]->doubleValue(), c.slider) << c.index;
        EXPECT_EQ(shown(PeakField::TempoField), c.field);
        EXPECT_FLOAT_EQ(TempoX[0].load(), 77);
    }
}

TEST_F(InstancePeakWindowTest, TheTempoSliderAndFieldChooseOthersWithinOneTo240) {
    open();
    platform::Slider* tempo = w()[PeakSlider::setTempoSlider];
    tempo->setDoubleValue(60);
    tempo->sendAction();
    EXPECT_EQ(SendMIDItimingX[0].load(), 13);
    EXPECT_EQ(popup(PeakPopup::popupSendMIDItiming)->titleOfSelectedItem(), "others...");
    EXPECT_EQ(tlongX[0].load(), 1.0);
    EXPECT_EQ(shown(PeakField::TempoField), "60");
    struct Case {
        const char* typed;
        float tempo;
        double period;
    } cases[] = {{"500", 240, 0.25}, {"0", 1, 60.0}, {"90", 90, 60.0 / 90}};
    for (const Case& c : cases) {
        type(PeakField::TempoField, c.typed);
        EXPECT_FLOAT_EQ(TempoX[0].load(), c.tempo) << c.typed;
        EXPECT_DOUBLE_EQ(tlongX[0].load(), c.period) << c.typed;
        EXPECT_EQ(SendMIDItimingX[0].load(), 13);
    }
}

TEST_F(InstancePeakWindowTest, TheSetupFieldIsLimitedToOneTo128) {
    open();
    for (auto [typed, setup] : {std::pair{"0", 0}, {"300", 127}, {"12", 11}}) {
        type(PeakField::SetupNinputField, typed);
        EXPECT_EQ(SetupNX.load(), setup) << typed;
        EXPECT_EQ(shown(PeakField::SetupNinputField), std::to_string(setup + 1));
        EXPECT_EQ(popup(PeakPopup::popupSetupN)->indexOfSelectedItem(), setup);
    }
}

TEST_F(InstancePeakWindowTest, ShowingASetupSendsItsMessagesFromEverySetter) {
    open();
    MIDIoutONX[0] = 1;
    NoteOnOffX[0] = 1;  // on-off pairs repeat the same note: every send is seen
    NoteOffOnX[0] = 0;
    // The shut-downs between the setters would send their stops and note-offs among the
    // notes counted here; with the layer marked unstarted they return at once.
    runMIDI = 0;
    capture->clear();
    pane->setMIDIsetupWindow(0);
    // Eight range setters and two input setters, each a note from either output.
    EXPECT_GE(noteOns(), 20);
    // Moving one range slider sends once more.
    capture->clear();
    pane->setHighVSlider(30);
    EXPECT_EQ(noteOns(), 2);
}

TEST_F(InstancePeakWindowTest, PresetsKeepTheOtherSetupsAndSendEveryTick) {
    open();
    MIDIoutONX[50] = 1;
    SendMIDItimingX[50] = 9;
    pane->easyplaySetup(1);
    EXPECT_EQ(MIDIoutONX[50].load(), 1);
    EXPECT_EQ(SendMIDItimingX[50].load(), 9);
    for (int s : {0, 1}) {
        EXPECT_EQ(MIDIoutONX[s].load(), 1);
        EXPECT_EQ(tlongX[s].load(), 0.0);
    }
    EXPECT_EQ(setSoloX.load(), 1);
    SetupNX = 20;
    pane->setSimpleSetup(1);
    EXPECT_EQ(tlongX[20].load(), 0.0);
    EXPECT_EQ(MIDIoutONX[20].load(), 1);
}

TEST_F(InstancePeakWindowTest, SoloOffStaysOnTheShownSetup) {
    open();
    pane->setSetupN(7);
    pane->setSetupN(3);
    SetupNumberX = 7;
    pane->setSolo(1);
    pane->Solo(0);
    EXPECT_EQ(SetupNX.load(), 3);
    EXPECT_EQ(setSoloX.load(), 0);
}
