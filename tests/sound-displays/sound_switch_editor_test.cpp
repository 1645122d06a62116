// The sound brain-state editor's controls, headless: the row choice and reload, the ×10
// display of coherence rows, typed fields that store all sixteen of their kind, the range,
// count-resolution and offset pop-ups with their fallbacks, the warning sliders, and the
// pending reload on a window update before and after the window has been main.
#include "tests/sound-displays/sound_switch_fixture.h"

namespace {

class SoundEditorTest : public SoundSwitchTest {
  protected:
    static void choose(platform::PopUpButton* popup, int index) {
        popup->selectItemAtIndex(index);
        popup->sendAction();
    }
    static platform::TextField* field(BezierView& p, BSLimit l, int n) {
        return p.states[n - 1].limitField[static_cast<int>(l)];
    }
    static platform::Slider* slider(BezierView& p, BSLimit l, int n) {
        return p.states[n - 1].limitSlider[static_cast<int>(l)];
    }
};

}  // namespace

TEST_F(SoundEditorTest, RowPopupListsFiveRowsAndTheDashRowsShowLevelsAsStored) {
    BezierView& p = open();
    EXPECT_EQ(p.BrainChannelpopup->itemTitles(),
              (std::vector<std::string>{"CH 1", "CH 2", "-", "--", "CH 1 & CH 2 Coherence"}));
    EXPECT_EQ(p.states[1].actionPopup->numberOfItems(), 9);
    EXPECT_EQ(p.states[1].actionPopup->itemTitleAtIndex(8), "Start Speak BS2 when over WarningValue");
    EXPECT_EQ(p.states[0].countPopup, nullptr);  // the sound rows carry no count codes
    EXPECT_EQ(p.setApp, nullptr);                // and command iTunes only
    for (int row : {2, 3}) {
        SCOPED_TRACE(row);
        choose(p.BrainChannelpopup, row);
        EXPECT_EQ(p.BrainChannel, row);
        EXPECT_EQ(SoundSWZ[0].i(), row);
        EXPECT_EQ(TargetSoundCH.load(), row);
        type(field(p, BSLimit::PL, 1), "5");
        EXPECT_EQ(word(row, ssw::PLX, 1), 5.0f);
        EXPECT_EQ(field(p, BSLimit::PL, 1)->stringValue(), "5");
    }
}

TEST_F(SoundEditorTest, CoherenceRowShowsTenTimesTheStoredLevel) {
    BezierView& p = open();
    choose(p.BrainChannelpopup, 4);
    EXPECT_EQ(field(p, BSLimit::PL, 1)->stringValue(), "86.486");
    EXPECT_EQ(slider(p, BSLimit::PL, 1)->maxValue(), 10.0);
    type(field(p, BSLimit::PL, 1), "5");
    EXPECT_FLOAT_EQ(word(4, ssw::PLX, 1), 0.5f);
    EXPECT_EQ(field(p, BSLimit::PL, 1)->stringValue(), "5");
    EXPECT_EQ(needsSoundUpdateX, 1);
    p.windowDidUpdate();  // the pending reload
    EXPECT_EQ(slider(p, BSLimit::PL, 1)->maxValue(), 10.0);
    EXPECT_FLOAT_EQ(slider(p, BSLimit::PL, 1)->floatValue(), 0.5f);
    // A slider holds the stored value; its field shows ten times it.
    moveSlider(slider(p, BSLimit::PH, 2), 0.75);
    EXPECT_FLOAT_EQ(word(4, ssw::PHX, 2), 0.75f);
    EXPECT_EQ(field(p, BSLimit::PH, 2)->stringValue(), "7.5");
    // Frequencies show as stored on every row.
    EXPECT_EQ(field(p, BSLimit::FH, 8)->stringValue(), "15000");
}

TEST_F(SoundEditorTest, PowerRangeLastsUntilTheNextReloadAndTheSavedChoiceShows) {
    BezierView& p = open();
    // The set-up applied the saved choice (index 1, maximum 100) and the reload replaced it.
    EXPECT_EQ(p.BSMaxVsliderpopup->indexOfSelectedItem(), 1);
    EXPECT_EQ(slider(p, BSLimit::PL, 1)->maxValue(), 20.0);
    choose(p.BSMaxVsliderpopup, 0);
    EXPECT_EQ(VSliderSound_Max_value, 200.0f);
    EXPECT_EQ(slider(p, BSLimit::PH, 8)->maxValue(), 200.0);
    EXPECT_EQ(slider(p, BSLimit::FL, 1)->maxValue(), 20000.0);  // frequencies keep theirs
    EXPECT_EQ(setSoundBSMaxVsliderSaveX, 0);
    choose(p.BrainChannelpopup, 4);
    EXPECT_EQ(slider(p, BSLimit::PL, 1)->maxValue(), 10.0);
    choose(p.BrainChannelpopup, 1);
    EXPECT_EQ(slider(p, BSLimit::PL, 1)->maxValue(), 20.0);
    p.setBSMaxVslider(7);
    EXPECT_EQ(VSliderSound_Max_value, 5.0f);
}

TEST_F(SoundEditorTest, RowWidePopupsFallBackBeyondTheirTables) {
    BezierView& p = open();
    struct Case {
        int index;
        float frequency;
        int count;
        float offset;
    };
    for (Case c : {Case{0, 20000, 64, 5}, Case{4, 2000, 48, 1}, Case{5, 1000, 44, 0}, Case{9, 50, 24, 5},
                   Case{11, 10, 8, 5}, Case{12, 50, 64, 5}, Case{-1, 50, 64, 5}}) {
        SCOPED_TRACE(c.index);
        p.setBSMaxFsliderpopup(c.index);
        EXPECT_EQ(FSliderSound_Max_value, c.frequency);
        EXPECT_EQ(slider(p, BSLimit::FH, 3)->maxValue(), c.frequency);
        EXPECT_EQ(setSoundBSMaxFsliderSaveX, c.index);
        p.setBSMAxTotalCount(c.index);
        EXPECT_EQ(maxSoundBScount.load(), c.count);
        EXPECT_EQ(setmaxSoundBScountSaveX, c.index);
        p.setPeakAVCoherenceBandOffset(c.index);
        EXPECT_EQ(coherenceSoundSWoffset.load(), c.offset);
        EXPECT_EQ(setcoherenceSoundSWoffsetSaveX, c.index);
    }
    // The pop-ups show the index applied last, also from code.
    p.setBSMaxFsliderpopup(9);
    EXPECT_EQ(p.BSMaxFXsliderpopup->indexOfSelectedItem(), 9);
}

TEST_F(SoundEditorTest, CountResolutionSetsTheIndicatorsAndTheNormaliserOnlyWhileItIsOn) {
    BezierView& p = open();
    choose(p.BSMAxTotalCountpopup, 11);
    EXPECT_EQ(maxSoundBScount.load(), 8);
    EXPECT_EQ(TotalCountNormalizeSound.load(), 8.0f);
    for (const BSStateControls& s : p.states) EXPECT_EQ(s.levelIndicator->maxValue(), 8.0);
    p.setTotalCountNormalizeSWBox->performClick();
    EXPECT_EQ(setTotalCountNormalizeSoundSWX.load(), 0);
    EXPECT_EQ(TotalCountNormalizeSound.load(), 8.0f);
    choose(p.BSMAxTotalCountpopup, 0);
    EXPECT_EQ(maxSoundBScount.load(), 64);
    EXPECT_EQ(TotalCountNormalizeSound.load(), 8.0f);  // the factor changes only while normalising
    // Every reload applies the saved resolution and switch again.
    setmaxSoundBScountSaveX = 8;
    p.setReloadSW(0);
    EXPECT_EQ(maxSoundBScount.load(), 32);
    EXPECT_EQ(p.BSMAxTotalCountpopup->indexOfSelectedItem(), 8);
    EXPECT_EQ(p.setTotalCountNormalizeSWBox->state(), 0);
    // A row default starts the resolution over.
    p.SetDefaultThisChannelButton->performClick();
    EXPECT_EQ(maxSoundBScount.load(), 64);
    EXPECT_EQ(p.BSMAxTotalCountpopup->indexOfSelectedItem(), 0);
}

TEST_F(SoundEditorTest, TypingOneFrequencyStoresAllSixteenAndSlidersFollowAtTheUpdate) {
    BezierView& p = open();
    thisIsMainSoundWindow = 1;
    needsSoundUpdateX = 0;
    for (int n = 1; n <= 8; ++n) {
        field(p, BSLimit::FL, n)->setStringValue(std::to_string(100 * n));
        field(p, BSLimit::FH, n)->setStringValue(std::to_string(100 * n + 50));
    }
    type(field(p, BSLimit::FL, 3), "300");
    for (int n = 1; n <= 8; ++n) {
        EXPECT_EQ(word(0, ssw::FLX, n), 100.0f * n) << n;
        EXPECT_EQ(word(0, ssw::FHX, n), 100.0f * n + 50) << n;
    }
    EXPECT_EQ(word(0, ssw::PLX, 1), 2.52f);  // the power fields are another kind
    EXPECT_EQ(slider(p, BSLimit::FL, 3)->floatValue(), 400.0f);
    EXPECT_EQ(needsSoundUpdateX, 1);
    p.windowDidUpdate();
    EXPECT_EQ(slider(p, BSLimit::FL, 3)->floatValue(), 300.0f);
    EXPECT_EQ(needsSoundUpdateX, 0);
}

TEST_F(SoundEditorTest, WindowUpdatesReloadEveryTimeBeforeMainAndOncePerEditAfter) {
    BezierView& p = open();
    auto* pl1 = field(p, BSLimit::PL, 1);
    // Before the window has been main every reload leaves the next one pending.
    thisIsMainSoundWindow = 0;
    p.setReloadSW(1);
    EXPECT_EQ(needsSoundUpdateX, 1);
    SoundSWX[0][ssw::PLX].setF(3.0f);
    p.windowDidUpdate();
    EXPECT_EQ(pl1->stringValue(), "3");
    EXPECT_EQ(needsSoundUpdateX, 1);
    // Becoming main ends that; a document's reload through the shared instance then leaves
    // the visible controls alone.
    p.BSWindow->makeKeyAndOrderFront();
    platform::NotificationCenter::defaultCenter().post("NSWindowDidBecomeMainNotification", p.BSWindow);
    EXPECT_EQ(thisIsMainSoundWindow, 1);
    p.windowDidUpdate();
    EXPECT_EQ(needsSoundUpdateX, 0);
    SoundSWX[0][ssw::PLX].setF(4.0f);
    documentHooks().reloadSoundSW();
    p.windowDidUpdate();
    EXPECT_EQ(pl1->stringValue(), "3");
    // A typed edit stores the sixteen visible power fields (the document's 4 is replaced)
    // and one reload follows.
    type(field(p, BSLimit::PH, 1), "14");
    EXPECT_EQ(word(0, ssw::PLX, 1), 3.0f);
    EXPECT_EQ(needsSoundUpdateX, 1);
    p.windowDidUpdate();
    EXPECT_EQ(needsSoundUpdateX, 0);
    // A row change shows the table as it stands.
    SoundSWX[1][ssw::PLX].setF(6.0f);
    choose(p.BrainChannelpopup, 1);
    EXPECT_EQ(pl1->stringValue(), "6");
}

TEST_F(SoundEditorTest, WarningSlidersFollowTheRowAndTheirFieldsKeepTheLastSetting) {
    BezierView& p = open();
    moveSlider(p.states[0].warningSlider, 40);
    EXPECT_EQ(WarningValueSoundBS[0][0], 40.0f);
    EXPECT_EQ(p.states[0].warningField->stringValue(), "40");
    WarningValueSoundBS[1][0] = 12.0f;
    choose(p.BrainChannelpopup, 1);
    EXPECT_EQ(p.states[0].warningSlider->floatValue(), 12.0f);
    EXPECT_EQ(p.states[0].warningField->stringValue(), "40");
    EXPECT_EQ(WarningValueSoundBS[0][0], 40.0f);
    // The action pop-ups store the code only; a reload shows it.
    choose(p.states[2].actionPopup, 6);
    EXPECT_EQ(SoundSWX[1][ssw::BrainSWModeX + 2].i(), 6);
    SoundSWX[1][ssw::BrainSWModeX + 4].setI(8);
    p.setReloadSW(0);
    EXPECT_EQ(p.states[4].actionPopup->indexOfSelectedItem(), 8);
}

TEST_F(SoundEditorTest, ARowOutsideTheTableIsRefusedAndTheEditorKeepsItsRow) {
    BezierView& p = open();
    choose(p.BrainChannelpopup, 1);
    for (int bad : {10, -1, 1 << 20}) {
        SCOPED_TRACE(bad);
        SoundSWZ[0].setI(bad);  // as a document may leave it
        p.setReloadSW(0);
        EXPECT_EQ(p.BrainChannel, 1);
        EXPECT_EQ(p.BrainChannelpopup->indexOfSelectedItem(), 1);
        p.setBrainChannel(bad);
        EXPECT_EQ(p.BrainChannel, 1);
        EXPECT_EQ(TargetSoundCH.load(), 1);
        BezierViewSound::sharedBezierViewSound().setReloadSW(1);
        EXPECT_EQ(BezierViewSound::sharedBezierViewSound().BrainChannel, 0);
    }
    EXPECT_NE(log.text().find("row 10 refused"), std::string::npos);
}
