// The brain-peak MIDI window: a SetMIDI instance with controls, driven headless on the
// capture backend and the virtual clock.
#include <cmath>

#include "desktop/acquisition/globals.h"
#include "desktop/midi/AMAUMIDI.h"
#include "desktop/preferences/SetMIDI_interface.h"
#include "tests/midi/midi_fixture.h"

namespace {
template <class E>
size_t at(E e) {
    return static_cast<size_t>(e);
}
}  // namespace

class PeakWindowTest : public MidiTest {
  protected:
    void SetUp() override {
        MidiTest::SetUp();
        DeviceConfig = 3;
        SetMIDI::sharedSetMIDI().setSetToDefault(2);
        SetMIDI::sharedSetMIDI().initPortStr();
        start();
        setMIDISleeper([this](double s) { sleeps.push_back(s); });
    }
    void TearDown() override {
        pane.reset();
        stopWindFunction = 0;
        MidiTest::TearDown();
    }
    SetMIDI& open() {
        pane = buildSetMIDIPane([this](int v) { smallWindow.push_back(v); });
        sleeps.clear();
        capture->clear();
        return *pane;
    }
    SetMIDIControls& w() { return *pane->window; }
    platform::PopUpButton* popup(PeakPopup p) { return w()[p]; }
    platform::Button* button(PeakButton b) { return w()[b]; }
    platform::Slider* slider(PeakSlider s) { return w()[s]; }
    std::string shown(PeakField f) { return w()[f].display->stringValue(); }
    // Types into an entry field and ends the edit (its action runs).
    void type(PeakField f, const std::string& text) { w()[f].entry->userEdit(text); }
    void choose(PeakPopup p, int index) { popup(p)->clickItemAtIndex(index); }
    void click(platform::Button* b, int state) {
        b->setState(state);
        b->sendAction();
    }
    int s() { return SetupNX.load(); }

    std::shared_ptr<SetMIDI> pane;
    std::vector<double> sleeps;
    std::vector<int> smallWindow;
};

// ---- Loading -----------------------------------------------------------------------------

TEST_F(PeakWindowTest, FirstLoadNamesTheSetupsShowsSetupOneAndFillsTheMenus) {
    SetupPopupX = 9;
    open();
    EXPECT_EQ(itsOpend.load(), 1);
    EXPECT_EQ(SetupNX.load(), 0);
    EXPECT_EQ(popup(PeakPopup::popupSetupN)->numberOfItems(), 128);
    EXPECT_EQ(popup(PeakPopup::popupSetupN)->indexOfSelectedItem(), 0);
    EXPECT_EQ(shown(PeakField::SetupNstringField), "1");
    EXPECT_EQ(shown(PeakField::SetupNField), "1");
    EXPECT_EQ(popup(PeakPopup::popupSendMIDItiming)->numberOfItems(), 17);
    EXPECT_EQ(popup(PeakPopup::popupSendMIDItiming)->itemTitleAtIndex(16), "others...");
    EXPECT_EQ(popup(PeakPopup::popupMIDIchannel)->itemTitles().front(), "1");
    EXPECT_EQ(popup(PeakPopup::popupMIDIchannel)->itemTitles().back(), "16");
    EXPECT_EQ(popup(PeakPopup::popupProgramChange)->numberOfItems(), 128);
    EXPECT_EQ(popup(PeakPopup::popupProgramChange)->itemTitleAtIndex(127), "Gunshot");
    EXPECT_EQ(popup(PeakPopup::popupBSchannel)->itemTitles(),
              (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8"}));
    EXPECT_EQ(popup(PeakPopup::popupXelochannel)->numberOfItems(), 10);
    // The port menu lists the destinations in place of "MIDI port 1" .. "MIDI port 24".
    EXPECT_EQ(popup(PeakPopup::popupMIDIport)->itemTitles(), (std::vector<std::string>{"Synth A", "Xelo"}));
    EXPECT_EQ(stopWindFunction.load(), 0);
    EXPECT_NE(log->text().find("end of awakeFromNib MIDIAll=0\n"), std::string::npos);
}

TEST_F(PeakWindowTest, DataChannelListFollowsTheChannelConfiguration) {
    struct Case {
        int config;
        std::vector<std::string> items;
    } cases[] = {
        {0, {"CH 1", "-", "CH 1 Play only", "-", "-", "-", "-", "-"}},
        {1,
         {"CH 1 (L)", "CH 2 (R)", "CH 1 (L) Play only", "CH 2 (R) Play only", "Coherence",
          "Coherence Play only", "---", "---"}},
        {2, {"CH 1", "CH 2", "CH 3", "-", "Coherence CH 1 & CH 2", "--", "Coherence CH 1 & CH 3", "---"}},
        {7,
         {"CH 1", "CH 2", "CH 3", "CH 4", "Coherence CH 1 & CH 2", "Coherence CH 3 & CH 4",
          "Coherence CH 1 & CH 3", "Coherence CH 2 & CH 4", "Coherence CH 1 & CH 4",
          "Coherence CH 2 & CH 3"}},
    };
    for (const Case& c : cases) {
        DeviceConfig = c.config;
        open();
        EXPECT_EQ(popup(PeakPopup::popupXelochannel)->itemTitles(), c.items) << "configuration " << c.config;
    }
    DeviceConfig = 0;
    open();
    choose(PeakPopup::popupXelochannel, 2);
    EXPECT_EQ(XelochannelX[0].load(), 2);
    EXPECT_EQ(shown(PeakField::XelodataChannelField), "CH 1 Play only");
    // Shown again later, the label comes from the full list.
    pane->setSetupN(0);
    EXPECT_EQ(shown(PeakField::XelodataChannelField), "CH 3");
}

TEST_F(PeakWindowTest, SoloAtLoadIsSuspendedAndComesBackWithoutDefaultsOrRestart) {
    setSoloX = 1;
    LowFX[5] = 3;
    pane = buildSetMIDIPane({});
    EXPECT_EQ(itsOpend.load(), 0);
    EXPECT_EQ(setBrainpeakMIDIOpend.load(), 0);  // the defaults did not run
    EXPECT_EQ(LowFX[5].load(), 3);
    EXPECT_EQ(setSoloX.load(), 1);
    EXPECT_EQ(MIDIAll.load(), 1);
    EXPECT_EQ(button(PeakButton::setSolo)->state(), 1);
    EXPECT_NE(std::find(sleeps.begin(), sleeps.end(), 0.01), sleeps.end());
    EXPECT_NE(log->text().find("end of awakeFromNib MIDIAll=1\n"), std::string::npos);
}

TEST_F(PeakWindowTest, AStoredSetupNumberOutsideTheBankLoadsThePageOnSetupOne) {
    for (int stored : {500, -7}) {
        SetupPopupX = stored;
        open();
        EXPECT_EQ(SetupNX.load(), 0) << stored;
        EXPECT_EQ(shown(PeakField::SetupNinputField), "1");
    }
}

// ---- Set-up choice ---------------------------------------------------------------------

TEST_F(PeakWindowTest, TypedSetupNumbersAreBroughtIntoTheBank) {
    open();
    strX[4] = "Bells";
    pane->setSetupPopup();
    struct Case {
        const char* text;
        int setup;
    } cases[] = {{"0", 0}, {"-3", 0}, {"text", 0}, {"129", 127}, {"5", 4}, {" 77x", 76}};
    for (const Case& c : cases) {
        pane->Solo(1);
        type(PeakField::SetupNinputField, c.text);
        EXPECT_EQ(s(), c.setup) << c.text;
        EXPECT_EQ(SetupNumberX.load(), c.setup);
        EXPECT_EQ(setSoloX.load(), 0);
        EXPECT_EQ(popup(PeakPopup::popupSetupN)->indexOfSelectedItem(), c.setup);
        EXPECT_EQ(w()[PeakStepper::setSetCountX]->intValue(), c.setup);
        EXPECT_EQ(shown(PeakField::SetupNinputField), std::to_string(c.setup + 1));
        EXPECT_EQ(shown(PeakField::SetupNField), std::to_string(c.setup + 1));
        EXPECT_EQ(shown(PeakField::SetupNstringField), strX[c.setup]);
    }
}

TEST_F(PeakWindowTest, SetupStepperAndMenuAgreeWithBothNumberFields) {
    open();
    platform::Stepper wide({}, 0, 200, 1);
    wide.setDoubleValue(130);
    pane->SetCount(&wide);
    EXPECT_EQ(s(), 127);
    EXPECT_EQ(popup(PeakPopup::popupSetupN)->indexOfSelectedItem(), 127);
    EXPECT_EQ(w()[PeakStepper::setSetCountX]->intValue(), 127);
    EXPECT_EQ(shown(PeakField::SetupNField), "128");
    EXPECT_EQ(shown(PeakField::SetupNinputField), "128");
    choose(PeakPopup::popupSetupN, 3);
    EXPECT_EQ(s(), 3);
    EXPECT_EQ(shown(PeakField::SetupNstringField), "4");
    EXPECT_EQ(w()[PeakStepper::setSetCountX]->intValue(), 3);
}

TEST_F(PeakWindowTest, ShowingASetupPausesFortyOneTimes) {
    open();
    pane->setMIDIsetupWindow(0);
    EXPECT_EQ(std::count(sleeps.begin(), sleeps.end(), 0.003), 41);
    sleeps.clear();
    pane->setMIDIsetupWindowZ(0);
    EXPECT_TRUE(sleeps.empty());
}

TEST_F(PeakWindowTest, RenameKeepsThePlaceAndTheOtherNames) {
    open();
    choose(PeakPopup::popupSetupN, 2);
    type(PeakField::SetupNstringField, "Drone");
    EXPECT_EQ(strX[2], "Drone");
    EXPECT_EQ(popup(PeakPopup::popupSetupN)->itemTitleAtIndex(2), "Drone");
    EXPECT_EQ(popup(PeakPopup::popupSetupN)->itemTitleAtIndex(1), "2");
    EXPECT_EQ(popup(PeakPopup::popupSetupN)->itemTitleAtIndex(3), "4");
    EXPECT_EQ(popup(PeakPopup::popupSetupN)->numberOfItems(), 128);
    EXPECT_EQ(popup(PeakPopup::popupSetupN)->indexOfSelectedItem(), 2);
    EXPECT_EQ(shown(PeakField::SetupNstringField), "Drone");
    // A name that another set-up has already keeps both in place.
    type(PeakField::SetupNstringField, "1");
    EXPECT_EQ(popup(PeakPopup::popupSetupN)->numberOfItems(), 128);
    EXPECT_EQ(popup(PeakPopup::popupSetupN)->itemTitleAtIndex(0), "1");
    EXPECT_EQ(popup(PeakPopup::popupSetupN)->itemTitleAtIndex(2), "1");
}

// ---- Channel, program, tempo, brain state ------------------------------------------------

TEST_F(PeakWindowTest, TypedChannelsProgramsAndTemposAreClamped) {
    open();
    struct Channel {
        const char* text;
        int stored;
    } channels[] = {{"0", 0}, {"17", 15}, {"", 0}, {"9", 8}};
    for (const Channel& c : channels) {
        type(PeakField::MIDIchannelField, c.text);
        EXPECT_EQ(MIDIchannelX[0].load(), c.stored) << c.text;
        EXPECT_EQ(shown(PeakField::MIDIchannelField), std::to_string(c.stored + 1));
        EXPECT_EQ(popup(PeakPopup::popupMIDIchannel)->indexOfSelectedItem(), c.stored);
        EXPECT_EQ(w()[PeakStepper::setSetMIDIchannel]->intValue(), c.stored);
    }
    struct Program {
        const char* text;
        int stored;
    } programs[] = {{"-3", 0}, {"300", 127}, {"40", 40}};
    for (const Program& p : programs) {
        type(PeakField::MIDIprogramchangeField, p.text);
        EXPECT_EQ(ProgramChangeXXX[0].load(), p.stored) << p.text;
        EXPECT_EQ(shown(PeakField::MIDIprogramchangeField), std::to_string(p.stored));
        EXPECT_EQ(popup(PeakPopup::popupProgramChange)->indexOfSelectedItem(), p.stored);
        EXPECT_EQ(shown(PeakField::InstrumentField), ": ");
    }
    struct Tempo {
        const char* text;
        float tempo;
    } tempos[] = {{"0.5", 1}, {"20000", 9999}, {"1e400", 1}, {"75", 75}};
    for (const Tempo& t : tempos) {
        type(PeakField::TempoField, t.text);
        EXPECT_FLOAT_EQ(TempoX[0].load(), t.tempo) << t.text;
        EXPECT_EQ(SendMIDItimingX[0].load(), 16);
        EXPECT_EQ(popup(PeakPopup::popupSendMIDItiming)->titleOfSelectedItem(), "others...");
        EXPECT_DOUBLE_EQ(tlongX[0].load(), 60.0 / t.tempo);
        EXPECT_EQ(shown(PeakField::TempoField), platform::formatNumber(t.tempo));
    }
}

TEST_F(PeakWindowTest, TimingItemsSetTheirTempoAndRoundedPeriod) {
    open();
    choose(PeakPopup::popupSendMIDItiming, 7);
    EXPECT_EQ(SendMIDItimingX[0].load(), 7);
    EXPECT_FLOAT_EQ(static_cast<float>(tlongX[0].load()), 0.545f);
    EXPECT_FLOAT_EQ(TempoX[0].load(), 110);
    EXPECT_EQ(shown(PeakField::TempoField), "110");
    EXPECT_DOUBLE_EQ(slider(PeakSlider::setTempoSlider)->doubleValue(), 110);
}

TEST_F(PeakWindowTest, BrainStateStepperStoresLikeTheMenu) {
    open();
    platform::Stepper* st = w()[PeakStepper::setSetBSCH];
    st->clickUp();
    st->clickUp();
    EXPECT_EQ(BSchannelX[0].load(), 2);
    EXPECT_EQ(popup(PeakPopup::popupBSchannel)->indexOfSelectedItem(), 2);
    choose(PeakPopup::popupBSchannel, 5);
    EXPECT_EQ(BSchannelX[0].load(), 5);
    EXPECT_EQ(st->intValue(), 5);
}

TEST_F(PeakWindowTest, StoredIndexesOutsideTheListsSelectNothing) {
    open();
    MIDIchannelX[0] = 20;
    ProgramChangeXXX[0] = 300;
    BSchannelX[0] = 12;
    XelochannelX[0] = 12;
    SendMIDItimingX[0] = 40;
    pane->setSetupN(0);
    for (PeakPopup p : {PeakPopup::popupMIDIchannel, PeakPopup::popupProgramChange, PeakPopup::popupBSchannel,
                        PeakPopup::popupXelochannel, PeakPopup::popupSendMIDItiming})
        EXPECT_EQ(popup(p)->indexOfSelectedItem(), -1) << SetMIDIControls::kPopupNames[at(p)];
    EXPECT_EQ(shown(PeakField::XelodataChannelField), "CH 1");
}

TEST_F(PeakWindowTest, InstrumentPickerAnswersAreBroughtIntoThePrograms) {
    open();
    struct Case {
        int picked, program;
    } cases[] = {{-5, 0}, {200, 127}, {12, 12}};
    for (const Case& c : cases) {
        mProgram[0] = c.picked;
        click(button(PeakButton::setInstrument), 1);
        EXPECT_EQ(InstrumentNumber[0].load(), c.program) << c.picked;
        EXPECT_EQ(ProgramChangeXXX[0].load(), c.program);
        EXPECT_EQ(popup(PeakPopup::popupProgramChange)->indexOfSelectedItem(), c.program);
        EXPECT_EQ(shown(PeakField::InstrumentField).substr(0, 2), ": ");
    }
}

TEST_F(PeakWindowTest, CoherenceChannelsKeepPeakModeThreeWhenShown) {
    open();
    choose(PeakPopup::popupXelochannel, 4);
    EXPECT_EQ(UsePeakModeX[0].load(), 3);
    UsePeakModeX[0] = 1;
    UsePeakModeXZ[0] = 1;
    pane->setSetupN(0);
    EXPECT_EQ(UsePeakModeX[0].load(), 3);
    EXPECT_EQ(w().setUsePeakMode->selectedCell()->tag(), 3);
}

TEST_F(PeakWindowTest, CancelRestoresEachControllerSwitchFromItsOwnTwin) {
    open();
    MIDIcontrolchangeNVXZ[0] = 1;
    MIDIcontrolchangeVVXZ[0] = 0;
    MIDIcontrolchangeNVX[0] = 0;
    MIDIcontrolchangeVVX[0] = 1;
    click(button(PeakButton::setCancel), 0);
    EXPECT_EQ(MIDIcontrolchangeNVX[0].load(), 1);
    EXPECT_EQ(MIDIcontrolchangeVVX[0].load(), 0);
    EXPECT_EQ(w()[PeakSwitch::setMIDIcontrolchangeNV]->state(), 1);
    EXPECT_EQ(w()[PeakSwitch::setMIDIcontrolchangeVV]->state(), 0);
}

TEST_F(PeakWindowTest, SmallWindowSwitchReachesThePreferencesWindow) {
    open();
    click(button(PeakButton::setSmallWindow), 1);
    click(button(PeakButton::setSmallWindow), 0);
    EXPECT_EQ(smallWindow, (std::vector<int>{1, 0}));
}

// ---- MIDI sent -------------------------------------------------------------------------

TEST_F(PeakWindowTest, MidiOutSwitchSendsNoteOffsThenTheProgramChange) {
    open();
    MIDIchannelX[0] = 2;
    ProgramChangeXXX[0] = 40;
    MIDIoutONX[0] = 1;
    MidiOutOn(64, 100, 0, 2, pane->midiPortReturn(0), 1);
    capture->clear();
    click(button(PeakButton::setMIDIoutON), 0);
    EXPECT_EQ(all(), (Bytes{0x82, 64, 0}));
    MidiOutOn(64, 100, 0, 2, pane->midiPortReturn(0), 1);
    capture->clear();
    click(button(PeakButton::setMIDIoutON), 1);
    EXPECT_EQ(all(), (Bytes{0x82, 64, 0, 0xC2, 40}));
    EXPECT_EQ(MIDIoutONX[0].load(), 1);
}

TEST_F(PeakWindowTest, ShowingASetupSendsItsProgramChangeEvenWithMidiOutOff) {
    open();
    MIDIchannelX[3] = 1;
    ProgramChangeXXX[3] = 19;
    MIDIoutONX[3] = 0;
    pane->setSetupN(3);
    EXPECT_EQ(all(), (Bytes{0xC1, 19}));
}

TEST_F(PeakWindowTest, ProgramChangeToAllSetupsPlaysATestNoteForEachActiveSetup) {
    open();
    for (int i : {2, 9}) {
        MIDIoutONX[i] = 1;
        MIDIchannelX[i] = i;
        ProgramChangeXXX[i] = 10 + i;
    }
    SetMIDI::sharedSetMIDI().setProgramChangeToAllSetup();
    SetMIDI::sharedSetMIDI().waitProgramChanges();
    // Showing each set-up sends its program change twice (MIDI out on, then the
    // channel), the walk once more before the test note.
    EXPECT_EQ(all(), (Bytes{0xC2, 12, 0xC2, 12, 0xC2, 12, 0x92, 60, 60, 0x82, 60, 0,  //
                            0xC9, 19, 0xC9, 19, 0xC9, 19, 0x99, 60, 60, 0x89, 60, 0}));
    EXPECT_EQ(std::count(sleeps.begin(), sleeps.end(), 0.01), 2);
    EXPECT_EQ(s(), 9);
}

// ---- Mapping ---------------------------------------------------------------------------

TEST_F(PeakWindowTest, DefaultMappingShowsInputsAndOutputs) {
    open();
    struct Case {
        PeakField input;
        const char* text;
        PeakField output;
        const char* shownOutput;
    } cases[] = {
        {PeakField::InputFSliderField, "10", PeakField::OutputFSliderField, "45"},
        {PeakField::InputVSliderField, "10", PeakField::OutputVSliderField, "63.5"},
        {PeakField::InputFSliderField, "50", PeakField::OutputFSliderField, "90"},
        {PeakField::InputVSliderField, "30", PeakField::OutputVSliderField, "127"},
        {PeakField::InputVSliderField, "nan", PeakField::OutputVSliderField, "0"},
    };
    for (const Case& c : cases) {
        type(c.input, c.text);
        EXPECT_EQ(shown(c.output), c.shownOutput) << c.text;
    }
    EXPECT_FLOAT_EQ(OutputFX[0].load(), 90);
    EXPECT_DOUBLE_EQ(slider(PeakSlider::setOutputVSlider)->doubleValue(), 0);
}

TEST_F(PeakWindowTest, FrequencyPresetsSetTheBandAndKeepTheStoredValue) {
    open();
    struct Case {
        int preset;
        float low, high;
    } cases[] = {{1, 0, 1}, {8, 13, 30}, {11, 0, 40}, {-1, 0, 40}, {4, 8, 12}};
    for (const Case& c : cases) {
        pane->setInputFrequencyRange(c.preset);
        EXPECT_EQ(InputFrequencyRangeX[0].load(), c.preset);
        EXPECT_FLOAT_EQ(LowFX[0].load(), c.low) << c.preset;
        EXPECT_FLOAT_EQ(HighFX[0].load(), c.high) << c.preset;
        EXPECT_EQ(shown(PeakField::HighFSliderField), platform::formatNumber(c.high));
    }
    slider(PeakSlider::setHighFSlider)->setDoubleValue(20);
    slider(PeakSlider::setHighFSlider)->sendAction();
    EXPECT_EQ(InputFrequencyRangeX[0].load(), 10);
    EXPECT_EQ(w().setInputFrequencyRange->selectedCell()->tag(), 10);
    EXPECT_FLOAT_EQ(HighFX[0].load(), 20);
    w().setInputFrequencyRange->selectCellWithTag(4);
    w().setInputFrequencyRange->sendAction();
    EXPECT_FLOAT_EQ(LowFX[0].load(), 8);
    EXPECT_FLOAT_EQ(HighFX[0].load(), 12);
    type(PeakField::LowFSliderField, "9.5");
    EXPECT_EQ(InputFrequencyRangeX[0].load(), 10);
    EXPECT_FLOAT_EQ(LowFX[0].load(), 9.5f);
}

TEST_F(PeakWindowTest, ReversedOutputRangeAndTheReverseMapping) {
    open();
    type(PeakField::LowFNSliderField, "90");
    type(PeakField::HighFNSliderField, "30");
    type(PeakField::InputFSliderField, "0");
    EXPECT_FLOAT_EQ(OutputFX[0].load(), 90);
    type(PeakField::InputFSliderField, "40");
    EXPECT_FLOAT_EQ(OutputFX[0].load(), 30);
    // Output sliders map back without clamping: outside the output range gives an input
    // outside the input range.
    type(PeakField::LowFNSliderField, "30");
    type(PeakField::HighFNSliderField, "90");
    type(PeakField::OutputFSliderField, "120");
    EXPECT_FLOAT_EQ(InputFX[0].load(), 60);
    EXPECT_EQ(shown(PeakField::InputFSliderField), "60");
    // An empty range stores the low input instead of dividing by zero.
    type(PeakField::HighVNSliderField, "0");
    type(PeakField::OutputVSliderField, "5");
    EXPECT_FLOAT_EQ(InputVX[0].load(), LowVX[0].load());
    type(PeakField::LowFSliderField, "40");
    type(PeakField::OutputFSliderField, "50");
    EXPECT_FLOAT_EQ(InputFX[0].load(), 40);
    EXPECT_TRUE(std::isfinite(InputFX[0].load()));
}

TEST_F(PeakWindowTest, DisplayOnlyInputShowsTheMappingAndStoresNothing) {
    open();
    InputFX[0] = 3;
    OutputFX[0] = 7;
    pane->setInputFSliderX(10);
    EXPECT_EQ(shown(PeakField::InputFSliderField), "10");
    EXPECT_EQ(shown(PeakField::OutputFSliderField), "45");
    EXPECT_FLOAT_EQ(InputFX[0].load(), 3);
    EXPECT_FLOAT_EQ(OutputFX[0].load(), 7);
    LowFX[0] = 5;
    HighFX[0] = 5;
    pane->setInputFSliderX(10);
    EXPECT_EQ(shown(PeakField::OutputFSliderField), "30");  // 0 clamped into 30..90
}

TEST_F(PeakWindowTest, CoupledSwitchesSetTheirPartners) {
    open();
    auto sw = [&](PeakSwitch s) { return w()[s]; };
    auto stored = [](std::atomic<int>* a) { return a[0].load(); };
    click(sw(PeakSwitch::setMIDInoteF), 1);
    EXPECT_EQ(stored(MIDIvelocityVX), 1);
    EXPECT_EQ(stored(MIDInoteVX), 0);
    EXPECT_EQ(stored(MIDIvelocityFX), 0);
    EXPECT_EQ(sw(PeakSwitch::setMIDIvelocityV)->state(), 1);
    click(sw(PeakSwitch::setMIDInoteF), 0);
    EXPECT_EQ(stored(MIDInoteFX), 0);
    EXPECT_EQ(stored(MIDIvelocityVX), 1);
    MIDIcontrolchangeNFX[0] = 1;
    MIDIcontrolchangeVVX[0] = 1;
    click(sw(PeakSwitch::setMIDIcontrolchangeNV), 1);
    EXPECT_EQ(stored(MIDIcontrolchangeVFX), 1);
    EXPECT_EQ(stored(MIDIcontrolchangeNFX), 0);
    EXPECT_EQ(stored(MIDIcontrolchangeVVX), 0);
    click(sw(PeakSwitch::setMIDIpitchbendV), 1);
    EXPECT_EQ(stored(MIDIpitchbendVX), 1);
    EXPECT_EQ(stored(MIDIpitchbendFX), 0);
}

TEST_F(PeakWindowTest, PeakModesRelabelAndRangeTheSliders) {
    open();
    pane->setInputFrequencyRange(4);
    struct Case {
        int mode, channel;
        const char *name, *range, *unit;
        double levelMax, freqMin, freqMax;
        const char *maxF, *minF;
        bool averageHidden, threeHidden;
    } cases[] = {
        {0, 0, "Peak Power microV", "0 to 100", "microV", 100, 0, 60, "60", "0", true, false},
        {1, 0, "Peak Power microV", "0 to 100", "microV", 100, 8, 12, "12", "8", false, true},
        {1, 5, "Peak Coherence %", "0 to 100", "%", 100, 8, 12, "12", "8", false, true},
        {2, 0, "Peak Total Count", "0 to 64", "", 64, 0, 60, "60", "0", false, false},
        {3, 6, "Peak Total Count", "0 to 64", "", 64, 0, 60, "60", "0", false, false},
    };
    for (const Case& c : cases) {
        XelochannelX[0] = c.channel;
        InputVX[0] = 7;
        w().setUsePeakMode->selectCellWithTag(c.mode);
        w().setUsePeakMode->sendAction();
        EXPECT_EQ(UsePeakModeX[0].load(), c.mode);
        EXPECT_EQ(shown(PeakField::NameField), c.name) << c.mode;
        EXPECT_EQ(shown(PeakField::InputNameField), c.range);
        EXPECT_EQ(shown(PeakField::InputUnitField), c.unit);
        EXPECT_FLOAT_EQ(InputVX[0].load(), 50);
        for (PeakSlider sl :
             {PeakSlider::setInputVSlider, PeakSlider::setLowVSlider, PeakSlider::setHighVSlider})
            EXPECT_EQ(slider(sl)->maxValue(), c.levelMax);
        EXPECT_EQ(slider(PeakSlider::setInputFSlider)->minValue(), c.freqMin);
        EXPECT_EQ(slider(PeakSlider::setInputFSlider)->maxValue(), c.freqMax);
        EXPECT_EQ(shown(PeakField::MaxFInputField), c.maxF);
        EXPECT_EQ(shown(PeakField::MiniFInputField), c.minF);
        EXPECT_EQ(button(PeakButton::setAveragePower)->isHidden(), c.averageHidden);
        EXPECT_EQ(button(PeakButton::setPlay3Peaks)->isHidden(), c.threeHidden);
    }
    // A mode outside the four stores, keeps the level and only re-ranges the frequency.
    InputVX[0] = 7;
    pane->setUsePeakMode(9);
    EXPECT_EQ(UsePeakModeX[0].load(), 9);
    EXPECT_FLOAT_EQ(InputVX[0].load(), 7);
}

TEST_F(PeakWindowTest, TheRefreshFollowsTheInputWhileTheInputSwitchIsOn) {
    open();
    InputFX[0] = 10;
    InputVX[0] = 10;
    OutputFX[0] = 1;
    platform::NotificationCenter::defaultCenter().post("needUpdateInputDataNotification", nullptr);
    EXPECT_EQ(shown(PeakField::OutputVSliderField), "127");  // level 50 from showing set-up 1
    ONInputX[0] = 1;
    platform::NotificationCenter::defaultCenter().post("needUpdateInputDataNotification", nullptr);
    EXPECT_EQ(shown(PeakField::InputFSliderField), "10");
    EXPECT_EQ(shown(PeakField::OutputFSliderField), "45");
    EXPECT_FLOAT_EQ(OutputFX[0].load(), 1);  // the frequency side is shown only
    EXPECT_EQ(shown(PeakField::OutputVSliderField), "63.5");
    EXPECT_FLOAT_EQ(OutputVX[0].load(), 63.5f);
}
