// The output-mode window on its control models: the settings both ways, one row's rules
// edited through their controls, the format boxes as one choice, the format and help windows.
#include <gtest/gtest.h>

#include "desktop/output-windows/mode_window.h"
#include "desktop/output/globals.h"
#include "desktop/output/serial_output.h"
#include "desktop/output/serial_rules.h"
#include "platform/foundation/log.h"

namespace {

class ModeWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        installOutputModeWindow();
        applySerialRuleDefaults();
        setOutputPause([](int) {});
        SerialOutX = SerialOutTimingX = 0;
        OptionOutputSendRawdataX = OptionOutputSendCoherenceX = OptionOutputSendLRCoherenceX = 0;
        OptionOutput64X = 0;
        OptionOutputFormatX = 2;
        OptionBrainRhythmFormatX = 0;
        setSendNumberOnly63X = 0;
        setSendNumberOnly255X = 1;
        brainChannelX = 0;
        firstTimesetOptionModeQ = 0;
        setOptionModeQ();
    }
    void TearDown() override {
        w().OptionOutPutWindow().close();
        setOutputPause(nullptr);
        applySerialRuleDefaults();
    }
    static OutputModeWindow& w() { return OutputModeWindow::shared(); }
    platform::LogCapture log;
};

}  // namespace

TEST_F(ModeWindowTest, SettingsBoxesReachTheirGlobalsAndShowThem) {
    EXPECT_TRUE(w().OptionOutPutWindow().isVisible());
    using W = OutputModeWindow;
    struct Case {
        platform::Button* W::*box;
        std::atomic<int>* global;
    } cases[] = {
        {&W::setSerialOutputON, &SerialOutX},
        {&W::setOptionOutputSendRawdata, &OptionOutputSendRawdataX},
        {&W::setOptionOutputSendCoherence, &OptionOutputSendCoherenceX},
        {&W::setOptionOutputSendLRCoherence, &OptionOutputSendLRCoherenceX},
        {&W::setOptionOutput64, &OptionOutput64X},
        {&W::setSendNumberOnly63, &setSendNumberOnly63X},
        {&W::setReturnChar, &setReturnCharX},
        {&W::setNewLineChar, &setNewLineCharX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((w().*c.box)->identifier());
        const int before = c.global->load();
        EXPECT_EQ((w().*c.box)->state(), before);
        (w().*c.box)->performClick();
        EXPECT_EQ(c.global->load(), 1 - before);
        EXPECT_EQ((w().*c.box)->state(), 1 - before);
    }
    // Formats are one choice each.
    w().setOptionOutputFormat[0]->performClick();
    EXPECT_EQ(OptionOutputFormatX.load(), 0);
    for (int f = 0; f < 4; ++f)
        EXPECT_EQ(w().setOptionOutputFormat[static_cast<size_t>(f)]->state(), f == 0) << f;
    w().setOptionBrainRhythmFormat[1]->performClick();
    EXPECT_EQ(OptionBrainRhythmFormatX.load(), 1);
    EXPECT_EQ(w().setOptionBrainRhythmFormat[0]->state(), 0);
    w().popupSerialOutputTiming->clickItemAtIndex(10);
    EXPECT_EQ(getSerialOutputTiming(), 10);
    w().OptionOutputDelayTimeStr->setStringValue("25");
    w().OptionOutputDelayTimeStr->sendAction();
    EXPECT_EQ(DelayTimeSendStringX.load(), 25);
}

TEST_F(ModeWindowTest, TheRowsRulesAreEditedThroughTheirControls) {
    w().popupBrainChannel->clickItemAtIndex(5);
    EXPECT_EQ(brainChannelX.load(), 5);
    const size_t bs3 = 3;
    EXPECT_EQ(w().OptionOutputSendBSStr[bs3]->stringValue(), "string3");
    EXPECT_EQ(w().OptionOutputSendBSInt[bs3]->stringValue(), "13");
    EXPECT_EQ(w().popupBSCondition[bs3]->indexOfSelectedItem(), 2);
    struct Edit {
        platform::TextField* field;
        const char* text;
    } edits[] = {
        {w().OptionOutputSendBSStr[bs3], "alpha up"},
        {w().OptionOutputSendBSXStr[bs3], "alpha down"},
        {w().OptionOutputXXSendBSStr[bs3], "!"},
        {w().OptionOutputSendBSInt[bs3], "42"},
    };
    for (const auto& e : edits) {
        e.field->setStringValue(e.text);
        e.field->sendAction();
    }
    EXPECT_EQ(OptionOutputSendBSXstr[3][5].get(), "alpha up");
    EXPECT_EQ(OptionOutputSendBSEXstr[3][5].get(), "alpha down");
    EXPECT_EQ(OptionOutputXXSendBSXstr[3][5].get(), "!");
    EXPECT_EQ(OptionOutputSendBSXint[3][5].load(), 42);
    w().popupBSCondition[bs3]->clickItemAtIndex(8);
    EXPECT_EQ(BSConditionX[3][5].load(), 8);
    for (auto box : {w().setOptionOutputSendBS[bs3], w().setOptionOutputXSendBS[bs3],
                     w().setNumberOutputXSendBS[bs3], w().setOptionOutputXXSendBS[bs3]})
        box->performClick();
    EXPECT_EQ(OptionOutputSendBSX[3][5].load(), 1);
    EXPECT_EQ(BSConditionEX[3][5].load(), 1);
    EXPECT_EQ(BSNumberOutoutEX[3][5].load(), 1);
    EXPECT_EQ(OptionOutputXXSendBSX[3][5].load(), 1);
    // Row 0 keeps its own rules; row 5 shows its edits again when chosen.
    w().popupBrainChannel->clickItemAtIndex(0);
    EXPECT_EQ(w().OptionOutputSendBSStr[bs3]->stringValue(), "string3");
    EXPECT_EQ(w().setOptionOutputSendBS[bs3]->state(), 0);
    w().popupBrainChannel->clickItemAtIndex(5);
    EXPECT_EQ(w().OptionOutputSendBSStr[bs3]->stringValue(), "alpha up");
    EXPECT_EQ(w().popupBSCondition[bs3]->titleOfSelectedItem(), "within 5");
    EXPECT_EQ(w().setNumberOutputXSendBS[bs3]->state(), 1);
    // All Off clears the send switches and the main switch.
    SerialOutX = 1;
    setSetAllOutputOFFSetup();
    w().refresh();
    EXPECT_EQ(w().setOptionOutputSendBS[bs3]->state(), 0);
    EXPECT_EQ(w().setSerialOutputON->state(), 0);
}

TEST_F(ModeWindowTest, FormatAndHelpWindowsOpenAndClose) {
    for (platform::Window* window : {&w().FormatWindow(), &w().HelpWindow()}) {
        EXPECT_FALSE(window->isVisible());
        window->makeKeyAndOrderFront();
        EXPECT_TRUE(window->isVisible());
        auto* close = window->contentView().viewWithIdentifier("Close");
        ASSERT_NE(close, nullptr);
        static_cast<platform::Control*>(close)->performClick();
        EXPECT_FALSE(window->isVisible());
    }
}
