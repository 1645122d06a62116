// The band MIDI window: a SetMIDIband instance with controls, driven headless on the
// capture backend and the virtual clock; the edge write-back's scripts are recorded.
#include <cmath>

#include "desktop/acquisition/globals.h"
#include "desktop/analysis/globals.h"
#include "desktop/brainstate/box_scripts.h"
#include "desktop/brainstate/globals.h"
#include "desktop/preferences/SetMIDI_interface.h"
#include "desktop/shell/globals.h"
#include "platform/script/applescript.h"
#include "tests/midi/midi_fixture.h"

class BandWindowTest : public MidiTest {
  protected:
    void SetUp() override {
        MidiTest::SetUp();
        DeviceConfig = 3;
        AppleScriptON = 1;
        SetMIDI::sharedSetMIDI().setSetToDefault(2);
        SetMIDIband::sharedSetMIDIband().setSetToDefault(2);
        SetMIDIband::sharedSetMIDIband().initPortStr();
        start();
        initbrainSWX();
        setMIDISleeper([this](double s) { sleeps.push_back(s); });
    }
    void TearDown() override {
        pane.reset();
        stopWindFunction = 0;
        AppleScriptON = 1;
        MidiTest::TearDown();
    }
    SetMIDIband& open() {
        pane = buildSetMIDIbandPane();
        sleeps.clear();
        capture->clear();
        scripts->clear();
        return *pane;
    }
    SetMIDIbandControls& w() { return *pane->window; }
    const BandRowControls& row(int k) { return w().rows[k - 1]; }
    platform::PopUpButton* popup(BandPopup p) { return w()[p]; }
    platform::Button* button(BandButton b) { return w()[b]; }
    std::string shown(BandField f) { return w()[f].display->stringValue(); }
    std::string shown(int k, BandRowField f) { return row(k)[f].display->stringValue(); }
    std::string column(int k) { return row(k)[BandRowField::bandNoteField].entry->stringValue(); }
    void type(BandField f, const std::string& text) { w()[f].entry->userEdit(text); }
    void type(int k, BandRowField f, const std::string& text) { row(k)[f].entry->userEdit(text); }
    void choose(BandPopup p, int index) { popup(p)->clickItemAtIndex(index); }
    void click(platform::Button* b, int state) {
        b->setState(state);
        b->sendAction();
    }
    void moveSlider(platform::Slider* s, double v) {
        s->setDoubleValue(v);
        s->sendAction();
    }
    int s() { return SetupBandNX.load(); }

    std::shared_ptr<SetMIDIband> pane;
    std::vector<double> sleeps;
    std::shared_ptr<platform::RecordingScriptRunner> scripts =
        std::make_shared<platform::RecordingScriptRunner>();
    platform::ScopedScriptRunner scriptScope{scripts};
};

// ---- Set-up controls (7.109) -----------------------------------------------------------

TEST_F(BandWindowTest, LoadingFillsTheMenusAndShowsTheStoredSetup) {
    SetupPopupEX = 600;
    open();
    EXPECT_EQ(s(), 127);
    EXPECT_EQ(itsOpendE.load(), 1);
    EXPECT_EQ(popup(BandPopup::popupSetupN)->numberOfItems(), 128);
    EXPECT_EQ(shown(BandField::SetupNinputField), "128");
    EXPECT_EQ(popup(BandPopup::popupSendMIDItiming)->itemTitleAtIndex(6), "every 1 second");
    EXPECT_EQ(popup(BandPopup::popupBSchannel)->itemTitles().front(), "1");
    EXPECT_EQ(popup(BandPopup::popupBSchannel)->numberOfItems(), 8);
    for (int k = 1; k <= 8; ++k) {
        EXPECT_EQ(row(k).channel->itemTitles(), midiwindow::channelItems()) << k;
        EXPECT_EQ(row(k).channel->indexOfSelectedItem(), k - 1);
    }
    EXPECT_EQ(stopWindFunction.load(), 0);
}

TEST_F(BandWindowTest, DataChannelItemsChooseTheirRowAndCoherenceSwitchesTheSource) {
    struct Case {
        int config, item, row, source;
    } cases[] = {{1, 4, 4, 1}, {1, 3, 3, 0}, {0, 5, 5, 1}, {3, 9, 9, 1}, {3, 2, 2, 0}};
    for (const Case& c : cases) {
        DeviceConfig = c.config;
        UsePeakModeEX[0] = 0;
        XelochannelEX[0] = 0;  // a coherence row from the case before would switch the source on loading
        open();
        choose(BandPopup::popupXelochannel, c.item);
        EXPECT_EQ(XelochannelEX[0].load(), c.row) << c.config << "/" << c.item;
        EXPECT_EQ(UsePeakModeEX[0].load(), c.source);
        EXPECT_EQ(shown(BandField::XelodataChannelField),
                  popup(BandPopup::popupXelochannel)->itemTitleAtIndex(c.item));
        EXPECT_EQ(row(1).label->isHidden(), c.source == 0);
    }
    EXPECT_EQ(scripts->count(), 0u) << "switching the source moves no box";
}

TEST_F(BandWindowTest, ScaleChannelPresetsAndPowerPair) {
    open();
    setMIDIbandBSMaxFsliderSaveX = 7;
    open();
    EXPECT_FLOAT_EQ(MIDIbandFSlider_Max_value.load(), 50);
    EXPECT_EQ(row(3).lowSlider->maxValue(), 50);
    choose(BandPopup::BSMaxFXsliderpopup, 1);
    EXPECT_EQ(setMIDIbandBSMaxFsliderSaveX.load(), 1);
    EXPECT_EQ(row(8).highSlider->maxValue(), 200);

    choose(BandPopup::popupSetCH, 12);
    for (int k = 1; k <= 8; ++k) {
        EXPECT_EQ(bandChannel[k - 1][0].load(), 10);
        EXPECT_EQ(shown(k, BandRowField::MIDIchannelField), "11");
        EXPECT_EQ(row(k).channel->indexOfSelectedItem(), 10);
    }
    click(button(BandButton::setCHto9to16), 0);
    EXPECT_EQ(bandChannel[7][0].load(), 15);

    PeakPowerEX[0] = 1;
    AveragePowerEX[0] = 1;
    pane->setSetupN(0);
    EXPECT_EQ(AveragePowerEX[0].load(), 1);
    EXPECT_EQ(PeakPowerEX[0].load(), 0);
    EXPECT_EQ(button(BandButton::setPeakPower)->state(), 0);
    EXPECT_EQ(button(BandButton::setAveragePower)->state(), 1);
}

TEST_F(BandWindowTest, StyleButtonsReadingZeroChangeNothing) {
    open();
    NoteOnOffEX[0] = 0;
    NoteOffOnEX[0] = 1;
    ControlEX[0] = 0;
    click(button(BandButton::setNoteOnOff), 0);
    click(button(BandButton::setControl), 0);
    EXPECT_EQ(NoteOffOnEX[0].load(), 1);
    EXPECT_EQ(NoteOnOffEX[0].load(), 0);
    EXPECT_EQ(ControlEX[0].load(), 0);
    click(button(BandButton::setControl), 1);
    EXPECT_EQ(ControlEX[0].load(), 1);
    EXPECT_EQ(NoteOffOnEX[0].load(), 0);
    EXPECT_EQ(column(2), "61") << "the controller style shows the fixed notes";
}

TEST_F(BandWindowTest, ShowingASetupPausesFiftyFourTimesAndNormalisesIt) {
    open();
    bandChannel[2][0] = 40;
    bandNote[4][0] = 500;
    bandOut[1][0] = 999;
    pane->setMIDIsetupWindow(0);
    EXPECT_EQ(std::count(sleeps.begin(), sleeps.end(), 0.003), 54);
    EXPECT_EQ(bandChannel[2][0].load(), 15);
    EXPECT_EQ(bandNote[4][0].load(), 127);
    EXPECT_FLOAT_EQ(bandOut[1][0].load(), 300);
}

TEST_F(BandWindowTest, ChoosingASetupShutsDownTwiceAndThriceWhenItsOutputIsOff) {
    open();
    // A note sounds again at every pause, so each shut-down silences it once.
    const int port = pane->midiPortReturn(0);
    auto sound = [port] { MidiOutOn(70, 90, 0, 0, port, 0); };
    setMIDISleeper([&](double) { sound(); });
    for (auto [on, shutDowns] : {std::pair{1, 2}, {0, 3}}) {
        MIDIoutONEX[0] = on;
        sound();
        capture->clear();
        setSoloBandX = 1;
        choose(BandPopup::popupSetupN, 0);
        const Bytes b = all();
        int offs = 0;
        for (size_t i = 0; i + 2 < b.size(); i += 3) offs += b[i] == 0x80 && b[i + 1] == 70;
        EXPECT_EQ(offs, shutDowns) << "MIDI out " << on;
        EXPECT_EQ(setSoloBandX.load(), 0);
    }
}

TEST_F(BandWindowTest, TypedSetupNumbersChannelsAndNotesAreBroughtIntoRange) {
    open();
    struct Setup {
        const char* text;
        int setup;
    } setups[] = {{"0", 0}, {"-3", 0}, {"text", 0}, {"129", 127}, {"12", 11}};
    for (const Setup& c : setups) {
        type(BandField::SetupNinputField, c.text);
        EXPECT_EQ(s(), c.setup) << c.text;
        EXPECT_EQ(shown(BandField::SetupNstringField), strEX[c.setup]);
        EXPECT_EQ(shown(BandField::SetupNField), std::to_string(c.setup + 1));
        EXPECT_EQ(popup(BandPopup::popupSetupN)->indexOfSelectedItem(), c.setup);
    }
    type(BandField::SetupNinputField, "1");
    struct Channel {
        const char* text;
        int stored;
    } channels[] = {{"0", 0}, {"17", 15}, {"", 0}, {"5", 4}};
    for (const Channel& c : channels) {
        type(3, BandRowField::MIDIchannelField, c.text);
        EXPECT_EQ(bandChannel[2][0].load(), c.stored) << c.text;
        EXPECT_EQ(shown(3, BandRowField::MIDIchannelField), std::to_string(c.stored + 1));
        EXPECT_EQ(row(3).channel->indexOfSelectedItem(), c.stored);
    }
    struct Note {
        const char* text;
        int stored;
    } notes[] = {{"200", 127}, {"-5", 0}, {"64", 64}};
    for (const Note& c : notes) {
        type(6, BandRowField::bandNoteField, c.text);
        EXPECT_EQ(bandNote[5][0].load(), c.stored) << c.text;
        EXPECT_EQ(shown(6, BandRowField::bandNoteField), std::to_string(c.stored));
    }
}

TEST_F(BandWindowTest, RenameKeepsThePlace) {
    open();
    choose(BandPopup::popupSetupN, 4);
    type(BandField::SetupNstringField, "Alpha");
    EXPECT_EQ(strEX[4], "Alpha");
    EXPECT_EQ(popup(BandPopup::popupSetupN)->itemTitleAtIndex(4), "Alpha");
    EXPECT_EQ(popup(BandPopup::popupSetupN)->itemTitleAtIndex(5), "6");
    EXPECT_EQ(popup(BandPopup::popupSetupN)->indexOfSelectedItem(), 4);
    EXPECT_EQ(shown(BandField::SetupNstringField), "Alpha");
}

// ---- Band table (7.110) ----------------------------------------------------------------

TEST_F(BandWindowTest, LevelsAreCappedAndTheRefreshShowsThemScaled) {
    open();
    moveSlider(row(2).levelControl, 450);
    EXPECT_FLOAT_EQ(bandOut[1][0].load(), 300);
    EXPECT_EQ(shown(2, BandRowField::bandField), "300");
    pane->bandSlider(2, -20);
    EXPECT_FLOAT_EQ(bandOut[1][0].load(), -20);

    NoteOnOffEX[0] = 1;
    gainNoteX[0] = 2;
    bandOut[3][0] = 200;
    platform::NotificationCenter::defaultCenter().post("needUpdateInputBandDataNotification", nullptr);
    EXPECT_EQ(shown(4, BandRowField::bandField), "300");
    EXPECT_DOUBLE_EQ(row(4).level->doubleValue(), 300);
    EXPECT_EQ(column(4), "300");
    EXPECT_FLOAT_EQ(bandOut[3][0].load(), 200);

    bandOut[0][0] = 41;
    moveSlider(w().GainNoteSlider, 1.5);
    EXPECT_EQ(column(1), "61");
    EXPECT_FLOAT_EQ(gainNoteX[0].load(), 1.5f);
    NoteOnOffEX[0] = 0;
    moveSlider(w().GainNoteSlider, 3);
    EXPECT_EQ(column(1), "61") << "other styles leave the note column alone";
}

TEST_F(BandWindowTest, TypedEdgesAreStoredAsTheyCome) {
    open();
    struct Case {
        const char* text;
        float stored;
    } cases[] = {{"25", 25}, {"-4", -4}, {"1e400", 0}, {"nan", 0}, {"abc", 0}};
    for (const Case& c : cases) {
        type(2, BandRowField::LowFSliderField, c.text);
        EXPECT_FLOAT_EQ(bandLowF[1][0].load(), c.stored) << c.text;
        EXPECT_EQ(shown(2, BandRowField::LowFSliderField), platform::formatNumber(c.stored));
    }
    // A low edge above the high one is accepted.
    EXPECT_FLOAT_EQ(bandHighF[1][0].load(), 3.5f);
}

TEST_F(BandWindowTest, MovedEdgesWriteTheBrainStateAndMoveItsBox) {
    open();
    XelochannelEX[0] = 1;
    UsePeakModeEX[0] = 1;
    moveSlider(row(3).lowSlider, 9.5);
    EXPECT_FLOAT_EQ(brainSWX[1][44].f(), 9.5f);
    const BrainSWWord* r = brainSWX[1];
    ASSERT_EQ(scripts->count(), 1u);
    EXPECT_EQ(scripts->texts()[0],
              setBSrectangleScript(6, r[bsw::PLX + 2].f(), r[bsw::PHX + 2].f(), 9.5f, r[bsw::FHX + 2].f()));
    type(3, BandRowField::HighFSliderField, "14");
    EXPECT_FLOAT_EQ(brainSWX[1][bsw::FHX + 2].f(), 14);
    EXPECT_EQ(scripts->texts().back(),
              setBSrectangleScript(6, r[bsw::PLX + 2].f(), r[bsw::PHX + 2].f(), 9.5f, 14));

    // Source 0: only the band's edge changes.
    scripts->clear();
    UsePeakModeEX[0] = 0;
    const float before = brainSWX[1][44].f();
    moveSlider(row(3).lowSlider, 7);
    EXPECT_FLOAT_EQ(bandLowF[2][0].load(), 7);
    EXPECT_FLOAT_EQ(brainSWX[1][44].f(), before);
    EXPECT_EQ(scripts->count(), 0u);

    // Showing a set-up with source 1 moves no box.
    UsePeakModeEX[0] = 1;
    pane->setSetupN(0);
    EXPECT_EQ(scripts->count(), 0u);

    // With scripting off the brain state still changes.
    AppleScriptON = 0;
    moveSlider(row(5).highSlider, 17);
    EXPECT_FLOAT_EQ(brainSWX[1][bsw::FHX + 4].f(), 17);
    EXPECT_EQ(scripts->count(), 0u);
}

TEST_F(BandWindowTest, DataChannelFromAFileOutsideTheTableWritesNothing) {
    open();
    for (int stored : {10, -1, 1000000}) {
        UsePeakModeEX[0] = 1;
        XelochannelEX[0] = stored;
        moveSlider(row(1).lowSlider, 3);
        EXPECT_FLOAT_EQ(bandLowF[0][0].load(), 3) << stored;
    }
    EXPECT_EQ(scripts->count(), 0u);
}

TEST_F(BandWindowTest, BandQueryWithEdgesOutsideTheSpectrumReadsNoBinOutside) {
    setMIDIAnalysisInputs(nullptr);  // the real spectral engine
    for (auto [low, high] : {std::pair{-50.0f, 4.0f}, {2.0f, 1e9f}, {-1e9f, 1e9f}, {5000.0f, 9000.0f}})
        for (int source : {0, 3, 4, 9})
            for (int mode : {0, 1}) {
                const float v = SetMIDIband::sharedSetMIDIband().FFTband(source, low, high, mode);
                EXPECT_TRUE(std::isfinite(v)) << source << " " << low << ".." << high;
            }
    setMIDIAnalysisInputs(&fake);
}
