// The motion-command rule panel: each load a controller over the shared rules, its
// controls showing and editing them, its timer, and the controller let go on close.
#include "desktop/output-windows/motion_panel.h"
#include "platform/appkit/interface.h"
#include "platform/appkit/window.h"
#include "tests/output/motion_fixture.h"

namespace {

class Panel : public MotionTest {
  protected:
    void SetUp() override {
        MotionTest::SetUp();
        installMotionPanel();
    }
    void TearDown() override {
        while (openMotionPanelCount() > 0) close(0);
        MotionTest::TearDown();
    }
    static VUdedadazeveAppController& open() {
        EXPECT_TRUE(platform::loadNibNamed("VUdedadazeve"));
        return *motionPanel(openMotionPanelCount() - 1);
    }
    static void close(size_t i) {
        motionPanel(i)->Window->close();
        platform::RunLoop::main().runOnce();
    }
};

}  // namespace

TEST_F(Panel, ASecondPanelKeepsTheRulesEditedInTheFirst) {
    brainChannelPXZ = 1;
    VUdedadazeveAppController& first = open();
    EXPECT_TRUE(first.Window->isVisible());
    EXPECT_EQ(first.popupBrainChannel->indexOfSelectedItem(), 1);
    first.OptionOutputSendBSStr[3]->setStringValue("AHD");
    first.OptionOutputSendBSStr[3]->performClick();
    first.OptionOutputSendBSInt[3]->setStringValue("64");
    first.OptionOutputSendBSInt[3]->performClick();
    first.popupBSCondition[3]->selectItemAtIndex(12);
    first.popupBSCondition[3]->performClick();
    first.setOptionOutputElse_[3]->performClick();
    EXPECT_EQ(OptionOutputSendBSPPXstrZ[3][1].get(), "AHD");
    EXPECT_EQ(OptionOutputSendBSPPXintZ[3][1], 64);
    EXPECT_EQ(BSConditionPXZ[3][1], 12);
    EXPECT_EQ(OptionOutputElsePXZ[3][1], 1);
    close(0);
    EXPECT_EQ(openMotionPanelCount(), 0u) << "the controller goes with its window";

    VUdedadazeveAppController& second = open();
    EXPECT_EQ(second.OptionOutputSendBSStr[3]->stringValue(), "AHD");
    EXPECT_EQ(second.OptionOutputSendBSInt[3]->stringValue(), "64");
    EXPECT_EQ(second.popupBSCondition[3]->indexOfSelectedItem(), 12);
    EXPECT_EQ(second.setOptionOutputElse_[3]->state(), 1);
    EXPECT_EQ(second.popupBSCondition[5]->numberOfItems(), 11) << "Back's rule knows codes 0..10";
    EXPECT_EQ(second.popupBSCondition[8]->numberOfItems(), 22);
    OptionOutputSendBSPPXstrZ[3][1].store("AHB50000, AHC50000, AHD50000");
    OptionOutputSendBSPPXintZ[3][1] = 9;
    BSConditionPXZ[3][1] = 3;
}

TEST_F(Panel, ControlsSetTheSharedSwitches) {
    VUdedadazeveAppController& p = open();
    EXPECT_EQ(p.popupSerialOutputTiming->indexOfSelectedItem(), SerialOutTimingPXZ.load());
    p.setSerialOutputON_->performClick();
    EXPECT_EQ(SerialOutPXZ, 1);
    p.setNewLineChar_->performClick();
    EXPECT_EQ(setNewLineCharPXZ, 1);
    p.setOptionOutputSendBS_[6]->performClick();
    EXPECT_EQ(written(1), "AHF50000, AHB50000\r\n") << "a rule switched on sends its text once";
    for (auto* box : p.setOptionOutputSendBS_) box->setState(1);
    p.motionButtons[VUdedadazeveAppController::kFly]->performClick();
    VUdedadazeveAppController::waitForPresses();
    EXPECT_EQ(written(1), "AHF50000\r\n");
    EXPECT_EQ(FlyState, 1);
    // All off: the nine switches of the channel and the master switch.
    platform::Button* allOff = nullptr;
    for (const auto& v : p.Window->contentView().subviews())
        if (v->identifier() == "SetAllOutputOFFSetup") allOff = dynamic_cast<platform::Button*>(v.get());
    ASSERT_NE(allOff, nullptr);
    allOff->performClick();
    EXPECT_EQ(SerialOutPXZ, 0);
    EXPECT_EQ(OptionOutputSendBSPXZ[6][0], 0);
    EXPECT_EQ(p.setOptionOutputSendBS_[0]->state(), 0);
}

TEST_F(Panel, TheTimerRedrawsTheScene) {
    VUdedadazeveAppController& p = open();
    ASSERT_NE(p._glView, nullptr);
    ASSERT_TRUE(p.timer);
    p._glView->setNeedsDisplay(false);
    p.timerUpdate();
    EXPECT_TRUE(p._glView->needsDisplay());
    close(0);
}
