// The switch panel's table editing on its control models: the row choice by device
// configuration, the reload, slider drags with their box scripts, typed limits, the
// row-wide pop-ups, warning levels and the defaults.
#include <cmath>

#include "desktop/brainstate/box_scripts.h"
#include "desktop/editor/globals.h"
#include "tests/switch-panel/fixture.h"

namespace {

class SwitchPanelTableTest : public SwitchPanelTest {
  protected:
    static float word(int row, int w) { return brainSWX[row][w].f(); }
    static std::string text(platform::Control* c) { return c->stringValue(); }
};

}  // namespace

TEST_F(SwitchPanelTableTest, ChannelListFollowsTheDeviceConfiguration) {
    struct Case {
        int config;
        int choose;
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {0, 2, {"CH 1", "-", "CH 1 Play only", "-", "-", "-", "-", "-"}},
        {1,
         5,
         {"CH 1 (L)", "CH 2 (R)", "CH 1 (L) Play only", "CH 2 (R) Play only", "Coherence",
          "Coherence Play only", "---", "---"}},
        {3,
         9,
         {"CH 1", "CH 2", "CH 3", "CH 4", "CH 1 & CH 2 Coherence", "CH 3 & CH 4 Coherence",
          "CH 1 & CH 3 Coherence", "CH 2 & CH 4 Coherence", "CH 1 & CH 4 Coherence",
          "CH 2 & CH 3 Coherence"}},
    };
    BezierView& p = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        DeviceConfig = c.config;
        p.setReloadSW(1);  // the list follows at the next reload
        p.BrainChannelpopup->clickItemAtIndex(c.choose);
        EXPECT_EQ(p.BrainChannelpopup->itemTitles(), c.items);
        EXPECT_EQ(p.BrainChannelpopup->indexOfSelectedItem(), c.choose);
        EXPECT_EQ(p.BrainChannel, c.choose);
        EXPECT_EQ(brainSWZ[0].i(), c.choose);
        EXPECT_EQ(TargetBrainCH.load(), c.choose);
        EXPECT_NE(log.text().find("TargetBrainCH=" + std::to_string(c.choose) + "\n"), std::string::npos);
    }
}

TEST_F(SwitchPanelTableTest, CoherenceRowShowsTenTimesItsLevelsAndDividesTypedOnes) {
    DeviceConfig = 1;
    brainSWX[5][bsw::PLX + 0].setF(8.6486f);
    brainSWX[5][bsw::PHX + 2].setF(9.5f);
    BezierView& p = open();
    p.BrainChannelpopup->clickItemAtIndex(5);
    EXPECT_EQ(p.BrainChannelpopup->titleOfSelectedItem(), "Coherence Play only");
    BSStateControls& bs1 = p.states[0];
    EXPECT_FLOAT_EQ(bs1.limitField[0]->floatValue(), 86.486f);
    EXPECT_FLOAT_EQ(p.states[2].limitField[1]->floatValue(), 95.0f);
    // Sliders and frequency fields stay unscaled; level sliders top out at 10 here.
    EXPECT_FLOAT_EQ(bs1.limitSlider[0]->floatValue(), 8.6486f);
    EXPECT_DOUBLE_EQ(bs1.limitSlider[0]->maxValue(), 10.0);
    EXPECT_FLOAT_EQ(bs1.limitField[2]->floatValue(), 0.29f);

    bs1.limitField[0]->userEdit("86.5");
    EXPECT_FLOAT_EQ(word(5, bsw::PLX), 8.65f);
    EXPECT_FLOAT_EQ(word(5, bsw::PHX + 2), 9.5f);  // the other typed levels are committed as shown
    EXPECT_EQ(needsUpdateX, 1);
    EXPECT_EQ(scripts->count(), 8u);  // every state's box follows
    // A channel row takes typed levels as they stand.
    p.setBrainChannel(1);
    p.states[3].limitField[1]->userEdit("7.25");
    EXPECT_FLOAT_EQ(word(1, bsw::PHX + 3), 7.25f);
}

TEST_F(SwitchPanelTableTest, FrequencyDragStoresTheWordAnnouncesAndMovesTheBox) {
    BezierView& p = open();
    auto waterfall = count(WaterfallBSupdateNotification);
    moveSlider(p.states[2].limitSlider[3], 10.0);  // FHcSlider on row 0
    EXPECT_FLOAT_EQ(word(0, 52), 10.0f);
    EXPECT_FLOAT_EQ(p.SliderValue[3][2], 10.0f);
    EXPECT_EQ(p.states[2].limitField[3]->stringValue(), "10");
    EXPECT_EQ(*waterfall, 1);
    ASSERT_EQ(scripts->count(), 1u);
    // Box 6 is BS3's: levels 2.52..15.05 µV, 5..10 Hz.
    EXPECT_EQ(scripts->texts()[0],
              "tell application \"Xelo\"\nset the properties of box 6 of front document to {x position: 105, "
              "y position: 132, width:  69, height: 140}\nend tell");
    EXPECT_EQ(scripts->texts()[0], setBSrectangleScript(6, 2.52f, 15.05f, 5.0f, 10.0f));
    // The setter alone stores and shows but leaves the slider where it is.
    p.setPL2SliderX(4.5f);
    EXPECT_FLOAT_EQ(word(0, bsw::PLX + 1), 4.5f);
    EXPECT_EQ(p.states[1].limitField[0]->stringValue(), "4.5");
    EXPECT_FLOAT_EQ(p.states[1].limitSlider[0]->floatValue(), 2.52f);
}

TEST_F(SwitchPanelTableTest, ALevelMaximumLastsUntilTheNextRowChange) {
    BezierView& p = open();
    p.BSMaxVsliderpopup->clickItemAtIndex(0);
    EXPECT_FLOAT_EQ(VSlider_Max_value, 200.0f);
    EXPECT_DOUBLE_EQ(p.states[7].limitSlider[1]->maxValue(), 200.0);
    EXPECT_EQ(setBSMaxVsliderSaveX, 0);
    p.BrainChannelpopup->clickItemAtIndex(2);
    EXPECT_DOUBLE_EQ(p.states[7].limitSlider[1]->maxValue(), 20.0);
    p.BSMaxVsliderpopup->clickItemAtIndex(0);
    p.BrainChannelpopup->clickItemAtIndex(7);
    EXPECT_DOUBLE_EQ(p.states[0].limitSlider[0]->maxValue(), 10.0);
    // Frequency sliders keep the frequency maximum.
    p.BSMaxFXsliderpopup->clickItemAtIndex(1);
    EXPECT_DOUBLE_EQ(p.states[0].limitSlider[2]->maxValue(), 200.0);
    EXPECT_DOUBLE_EQ(p.states[0].limitSlider[0]->maxValue(), 10.0);
}

TEST_F(SwitchPanelTableTest, RowWidePopupsFallBackBeyondTheirLists) {
    BezierView& p = open();
    struct Case {
        int index;
        int count;
        float offset, levelMax, frequencyMax;
    };
    const Case cases[] = {
        {0, 64, 5, 200, 300}, {5, 32, 0, 5, 10}, {11, 1, 5, 5, 50}, {12, 64, 5, 5, 50}, {-1, 64, 5, 5, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        p.setBSMAxTotalCount(c.index);
        p.setPeakAVCoherenceBandOffset(c.index);
        p.setBSMaxVslider(c.index);
        p.setBSMaxFsliderpopup(c.index);
        EXPECT_EQ(maxBScount.load(), c.count);
        EXPECT_FLOAT_EQ(coherenceSWoffset.load(), c.offset);
        EXPECT_FLOAT_EQ(VSlider_Max_value, c.levelMax);
        EXPECT_FLOAT_EQ(FSlider_Max_value, c.frequencyMax);
        EXPECT_EQ(setmaxBScountSaveX, c.index);
        EXPECT_EQ(setsetBSMaxFsliderSaveX, c.index);
    }
}

TEST_F(SwitchPanelTableTest, CountResolutionSetsEveryStatesEpochCode) {
    BezierView& p = open();
    p.setBrainChannel(4);
    auto none = count(setNoneBrainNoteNotification);
    p.BSMAxTotalCountpopup->clickItemAtIndex(8);
    EXPECT_EQ(maxBScount.load(), 8);
    EXPECT_EQ(*none, 8);
    for (int n = 1; n <= 8; ++n) {
        EXPECT_EQ(brainSWX[4][bsw::BrainSWCMode + n - 1].i(), 8) << n;
        EXPECT_EQ(p.states[n - 1].countPopup->indexOfSelectedItem(), 8) << n;
    }
    EXPECT_EQ(brainSWX[0][bsw::BrainSWCMode].i(), 0);
    // One state's count pop-up changes its own code only.
    p.states[5].countPopup->clickItemAtIndex(3);
    EXPECT_EQ(brainSWX[4][bsw::BrainSWCMode + 5].i(), 3);
    EXPECT_EQ(brainSWX[4][bsw::BrainSWCMode + 4].i(), 8);
    EXPECT_EQ(*none, 9);
}

TEST_F(SwitchPanelTableTest, WarningDragStandsInForTheLiveValueOnlyWithCodeZero) {
    BezierView& p = open();
    auto storage = count(didchangeupdateDataStorageHMNotification);
    setLive(0, 2, 11.0f);
    moveSlider(p.states[1].warningSlider, 40.0);
    EXPECT_FLOAT_EQ(WarningValueBS[0][1], 40.0f);
    EXPECT_EQ(p.states[1].warningField->stringValue(), "40");
    EXPECT_FLOAT_EQ(brainStateLevel(0, 2), 40.0f);
    EXPECT_DOUBLE_EQ(p.states[1].levelIndicator->doubleValue(), 40.0);
    EXPECT_EQ(p.states[1].liveField->stringValue(), "40");
    EXPECT_EQ(*storage, 1);

    p.states[1].actionPopup->clickItemAtIndex(2);
    EXPECT_EQ(brainSWX[0][bsw::BrainSWModeX + 1].i(), 2);
    moveSlider(p.states[1].warningSlider, 20.0);
    EXPECT_FLOAT_EQ(WarningValueBS[0][1], 20.0f);
    EXPECT_FLOAT_EQ(brainStateLevel(0, 2), 40.0f);
    EXPECT_EQ(*storage, 1);
}

TEST_F(SwitchPanelTableTest, ReloadShowsStoredCodesAndWarningMarks) {
    for (int n = 1; n <= 8; ++n) {
        brainSWX[6][bsw::BrainSWModeX + n - 1].setI(n);
        brainSWX[6][bsw::BrainSWCMode + n - 1].setI(n + 2);
        WarningValueBS[6][n - 1] = 7.0f * n;
    }
    brainSWX[6][bsw::BrainSWModeX].setI(0);
    brainSWZ[0].setI(6);
    BezierView& p = open();
    EXPECT_EQ(p.BrainChannel, 6);
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        const BSStateControls& s = p.states[n - 1];
        EXPECT_EQ(s.actionPopup->numberOfItems(), 9);
        EXPECT_EQ(s.actionPopup->indexOfSelectedItem(), n == 1 ? 0 : n);
        EXPECT_EQ(s.actionPopup->itemTitleAtIndex(8),
                  "Start Speak BS" + std::to_string(n) + " when over WarningValue");
        EXPECT_EQ(s.countPopup->indexOfSelectedItem(), n + 2);
        EXPECT_FLOAT_EQ(static_cast<float>(s.levelIndicator->warningValue()), 7.0f * n);
        EXPECT_FLOAT_EQ(s.warningSlider->floatValue(), 7.0f * n);
    }
    EXPECT_EQ(p.states[6].actionPopup->itemTitleAtIndex(7), "Start Speak BS7 when max");
}

TEST_F(SwitchPanelTableTest, ARowOutsideTheTableIsRefused) {
    BezierView& p = open();
    p.setBrainChannel(3);
    p.setBrainChannel(10);
    p.setBrainChannel(-1);
    EXPECT_EQ(p.BrainChannel, 3);
    EXPECT_EQ(TargetBrainCH.load(), 3);
    // A working copy from a document naming row 12 leaves the panel on its row.
    brainSWZ[0].setI(12);
    p.setReloadSW(1);
    EXPECT_EQ(p.BrainChannel, 3);
    moveSlider(p.states[0].warningSlider, 30.0);  // code 0, but no row to write a live value into
    EXPECT_FLOAT_EQ(WarningValueBS[3][0], 30.0f);
    EXPECT_NE(log.text().find("brain-state row 12 refused"), std::string::npos);
}

TEST_F(SwitchPanelTableTest, RowResetKeepsActionCodesAndStaysOnItsRow) {
    BezierView& p = open();
    p.setBrainChannel(7);
    for (int n = 1; n <= 8; ++n) {
        brainSWX[7][bsw::BrainSWModeX + n - 1].setI(n);
        brainSWX[7][bsw::PLX + n - 1].setF(1.0f);
        brainSWX[7][bsw::TLX + n - 1].setF(3.0f);
        WarningValueBS[7][n - 1] = 5.0f;
    }
    brainSWX[7][bsw::BrainSWCMode + 3].setI(6);
    brainSWX[7][0].setI(0);  // an earlier writer's row number
    p.SetDefaultThisChannelButton->performClick();
    EXPECT_EQ(p.BrainChannel, 7);
    EXPECT_EQ(brainSWZ[0].i(), 7);
    EXPECT_EQ(maxBScount.load(), 64);
    const float lows[] = {0.29f, 1.957f, 5.0f, 8.333f, 12.246f, 15.87f, 20.072f, 31.0f};
    const float highs[] = {1.667f, 4.855f, 8.261f, 12.101f, 15.652f, 19.928f, 30.0f, 50.0f};
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        EXPECT_FLOAT_EQ(word(7, bsw::PLX + n - 1), 8.6486f);
        EXPECT_FLOAT_EQ(word(7, bsw::PHX + n - 1), 10.0f);
        EXPECT_FLOAT_EQ(word(7, bsw::FLX + n - 1), lows[n - 1]);
        EXPECT_FLOAT_EQ(word(7, bsw::FHX + n - 1), highs[n - 1]);
        EXPECT_FLOAT_EQ(word(7, bsw::TLX + n - 1), 0.0f);
        EXPECT_FLOAT_EQ(WarningValueBS[7][n - 1], 32.0f);
        EXPECT_EQ(brainSWX[7][bsw::BrainSWCMode + n - 1].i(), 0);
        EXPECT_EQ(brainSWX[7][bsw::BrainSWModeX + n - 1].i(), n);
        EXPECT_EQ(brainSWZ[bsw::FLX + n - 1].bits(), brainSWX[7][bsw::FLX + n - 1].bits());
    }
    EXPECT_EQ(p.states[0].limitField[0]->stringValue(), "86.486");
    // The other rows keep their values.
    EXPECT_FLOAT_EQ(word(6, bsw::PLX), 8.6486f);
}

TEST_F(SwitchPanelTableTest, SharedPanelReloadsOnlyProcessWideStateAndRaisesTheUpdate) {
    BezierView& shared = BezierView::sharedBezierView();
    brainSWZ[0].setI(8);
    setcoherenceSWoffsetSaveX = 2;
    needsUpdateX = 0;
    shared.setReloadSW(1);
    EXPECT_EQ(shared.BrainChannel, 8);
    EXPECT_FLOAT_EQ(VSlider_Max_value, 10.0f);
    EXPECT_FLOAT_EQ(coherenceSWoffset.load(), 3.0f);
    EXPECT_EQ(needsUpdateX, 1);
    shared.showBSWindow();  // no window: nothing to show
    // The visible panel follows at its window's next update.
    BezierView& p = open();
    brainSWZ[0].setI(2);
    needsUpdateX = 1;
    p.windowDidUpdate();
    EXPECT_EQ(p.BrainChannel, 2);
    // While the panel is the main window a reload raises no further update.
    p.windowDidBecomeMain();
    needsUpdateX = 0;
    p.setReloadSW(1);
    EXPECT_EQ(needsUpdateX, 0);
    EXPECT_EQ(thisIsMainWindow, 1);
    brainSWZ[0].setI(0);
    shared.setReloadSW(1);
}
