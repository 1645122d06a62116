// The port pane's serial-output half: command rows for port 2 whose switches send their
// texts once, fixed direction commands, and settings that are only stored and shown.
#include "desktop/output-windows/motion_panel.h"
#include "desktop/transport/SetPortView.h"
#include "platform/appkit/window.h"
#include "tests/output/motion_fixture.h"

namespace {

class PaneHalf : public MotionTest {
  protected:
    void SetUp() override {
        MotionTest::SetUp();
        installPortPaneOutput();
        SetPortView::serialOutputHalf().applyDefaults();
        brainChannelPX = 0;
        SerialOutPX = 0;
        SerialOutTimingPX = 1;
        // A pane with the half's controls.
        pane.popupBrainChannel = &channel;
        for (int r = 0; r < 12; ++r) channel.addItemWithTitle("row " + std::to_string(r));
        pane.setSerialOutputON_ = &on;
        pane.popupSerialOutputTiming = &timing;
        for (int n = 0; n < 9; ++n) {
            pane.setOptionOutputSendBS_[n] = &switches[n];
            pane.OptionOutputSendBSStr[n] = &texts[n];
            pane.OptionOutputSendBSInt[n] = &numbers[n];
            pane.popupBSCondition[n] = &conditions[n];
        }
        pane.setBackButton_ = &back;
        SetPortView::serialOutputHalf().connect(pane);
    }
    void TearDown() override {
        SetPortView::serialOutputHalf() = {};
        MotionTest::TearDown();
    }

    SetPortView pane;
    platform::PopUpButton channel, timing, conditions[9];
    platform::Button on, switches[9], back;
    platform::TextField texts[9], numbers[9];
};

}  // namespace

TEST_F(PaneHalf, SwitchingARuleOnSendsItsRowsTextOnce) {
    switches[4].setState(1);
    switches[4].performClick();
    EXPECT_EQ(written(1), "AHF50000\r");
    EXPECT_EQ(OptionOutputSendBSPX[4][0], 1);
    EXPECT_EQ(Output2SendTextStr.get(), "AHF50000") << "the pane shows the last text sent";
    switches[4].setState(0);
    switches[4].performClick();
    EXPECT_EQ(written(1), "");
}

TEST_F(PaneHalf, LoadingARowSendsItsSwitchedOnRulesInOrder) {
    OptionOutputSendBSPX[6][5] = 1;
    OptionOutputSendBSPX[0][5] = 1;
    channel.selectItemAtIndex(5);
    channel.performClick();
    EXPECT_EQ(written(1), "AHB, ALB\rAHF50000, AHB50000\r");
    EXPECT_EQ(texts[8].stringValue(), "AHB, AHC, AHD");
    EXPECT_EQ(numbers[0].stringValue(), "50");
    EXPECT_EQ(conditions[0].indexOfSelectedItem(), 2);
    EXPECT_EQ(switches[6].state(), 1);
}

TEST_F(PaneHalf, DirectionButtonsSendOnEveryPress) {
    back.performClick();
    back.performClick();
    EXPECT_EQ(written(1), "AHE50000\rAHE50000\r") << "whatever the switches";
    for (auto [press, text] : {std::pair{&SetPortView::setFrontButton, "AHB50000\r"},
                               std::pair{&SetPortView::setLeftButton, "AHC50000\r"},
                               std::pair{&SetPortView::setRightButton, "AHD50000\r"},
                               std::pair{&SetPortView::setFlyButton, "AHF50000\r"}}) {
        (pane.*press)(0);
        EXPECT_EQ(written(1), text);
    }
}

TEST_F(PaneHalf, AllOffClearsTheShownRowAndTheOnSwitchOnly) {
    OptionOutputSendBSPX[2][0] = 1;
    OptionOutputSendBSPX[2][3] = 1;
    pane.setSerialOutputON(1);
    pane.setSetAllOutputOFFSetup(0);
    EXPECT_EQ(OptionOutputSendBSPX[2][0], 0);
    EXPECT_EQ(OptionOutputSendBSPX[2][3], 1);
    EXPECT_EQ(SerialOutPX, 0);
    EXPECT_EQ(on.state(), 0);
    OptionOutputSendBSPX[2][3] = 0;
}

TEST_F(PaneHalf, StoredSettingsSendNothing) {
    numbers[3].setStringValue("77");
    numbers[3].performClick();
    conditions[3].selectItemAtIndex(4);
    conditions[3].performClick();
    texts[3].setStringValue(std::string(700, 'y'));
    texts[3].performClick();
    on.setState(1);
    on.performClick();
    pane.setReturnChar(0);
    pane.setNewLineChar(1);
    pane.setpopupSerialOutputTiming(6);
    EXPECT_EQ(written(1), "");
    EXPECT_EQ(OptionOutputSendBSPPXint[3][0], 77);
    EXPECT_EQ(BSConditionPX[3][0], 4);
    EXPECT_EQ(OptionOutputSendBSPPXstr[3][0].get().size(), 511u);
    EXPECT_EQ(SerialOutPX, 1);
    EXPECT_EQ(timing.indexOfSelectedItem(), 6);
    // The pane's line-end switches are its own: port 2 keeps the rule panel's.
    EXPECT_EQ(setReturnCharPXZ, 1);
    pane.setReturnChar(1);
    pane.setNewLineChar(0);
    SerialOutPX = 0;
}

TEST_F(PaneHalf, EveryInitShowsTheStoredSettings) {
    SerialOutPX = 1;
    SerialOutTimingPX = 4;
    brainChannelPX = 2;
    SetPortView::serialOutputHalf().showSettings(pane);
    EXPECT_EQ(on.state(), 1);
    EXPECT_EQ(timing.indexOfSelectedItem(), 4);
    EXPECT_EQ(channel.indexOfSelectedItem(), 2);
    EXPECT_EQ(texts[2].stringValue(), "AHC50000, AHD50000");
    SerialOutPX = 0;
}

TEST_F(PaneHalf, TheRulesButtonOpensTheMotionPanel) {
    installMotionPanel();
    platform::Button rules;
    pane.openLS = &rules;
    SetPortView::serialOutputHalf().connect(pane);
    const size_t before = openMotionPanelCount();
    rules.performClick();
    ASSERT_EQ(openMotionPanelCount(), before + 1);
    motionPanel(before)->Window->close();
    platform::RunLoop::main().runOnce();
    EXPECT_EQ(openMotionPanelCount(), before);
}
