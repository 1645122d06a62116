// The output-port window on its control models: one port at a time, each group's boxes
// ticking the stored code, the defaults and closing.
#include <gtest/gtest.h>

#include "desktop/output-windows/port_window.h"
#include "desktop/output/globals.h"
#include "desktop/output/serial_rules.h"
#include "platform/foundation/log.h"

namespace {

class PortWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        installOutputPortWindow();
        for (int p = 0; p < 3; ++p) {
            OutportBPS[p] = 2;
            OutportDatabit[p] = 2;
            OutportParity[p] = 0;
            OutportCTSflowControl[p] = 0;
        }
        firstTimesetOptionPort1Q = firstTimesetOptionPort2Q = firstTimesetOptionPort3Q = 1;
        OptionPortWindowNumber = 0;
    }
    void TearDown() override { CloseOptionPortSetup(); }
    static OutputPortWindow& w() { return OutputPortWindow::shared(); }
    platform::LogCapture log;
};

}  // namespace

TEST_F(PortWindowTest, EachBoxStoresItsCodeAndTicksOnlyItselfInItsGroup) {
    struct Case {
        platform::Button* OutputPortWindow::*box;
        std::atomic<int>* array;
        int code;
        std::vector<platform::Button * OutputPortWindow::*> group;
    };
    using W = OutputPortWindow;
    const std::vector<platform::Button* W::*> bits = {
        &W::setOptionOutputData6bit, &W::setOptionOutputData7bit, &W::setOptionOutputData8bit};
    const std::vector<platform::Button* W::*> parity = {
        &W::setOptionOutputNoParity, &W::setOptionOutputOddParity, &W::setOptionOutputEvenParity};
    const std::vector<platform::Button* W::*> cts = {&W::setOptionOutputCTSflowOFF,
                                                     &W::setOptionOutputCTSflowON};
    const Case cases[] = {
        {&W::setOptionOutputData6bit, OutportDatabit, 0, bits},
        {&W::setOptionOutputData7bit, OutportDatabit, 1, bits},
        {&W::setOptionOutputData8bit, OutportDatabit, 2, bits},
        {&W::setOptionOutputOddParity, OutportParity, 1, parity},
        {&W::setOptionOutputEvenParity, OutportParity, 2, parity},
        {&W::setOptionOutputNoParity, OutportParity, 0, parity},
        {&W::setOptionOutputCTSflowON, OutportCTSflowControl, 1, cts},
        {&W::setOptionOutputCTSflowOFF, OutportCTSflowControl, 0, cts},
    };
    for (int port = 1; port <= 3; ++port) {
        setOptionPortQ(port);
        EXPECT_TRUE(w().OptionPortWindow().isVisible());
        EXPECT_EQ(w().portTitle->stringValue(), "Port " + std::to_string(port));
        for (const auto& c : cases) {
            SCOPED_TRACE((w().*c.box)->title() + " on port " + std::to_string(port));
            (w().*c.box)->setState(0);
            (w().*c.box)->performClick();
            EXPECT_EQ(c.array[port - 1].load(), c.code);
            for (auto other : c.group) EXPECT_EQ((w().*other)->state(), other == c.box ? 1 : 0);
        }
        w().popupOutportBPS->clickItemAtIndex(6);
        EXPECT_EQ(OutportBPS[port - 1].load(), 6);
    }
    // Another port shows its own settings.
    OutportDatabit[0] = 0;
    setOptionPortQ(1);
    EXPECT_EQ(w().setOptionOutputData6bit->state(), 1);
    EXPECT_EQ(w().setOptionOutputData8bit->state(), 0);
    EXPECT_EQ(w().popupOutportBPS->indexOfSelectedItem(), 6);
}

TEST_F(PortWindowTest, FirstOpeningDefaultsTheDefaultButtonAndClose) {
    OutportBPS[1] = 7;
    OutportParity[1] = 2;
    setOptionPortQ(2);  // first opening of port 2: its defaults
    EXPECT_EQ(OutportBPS[1].load(), 2);
    EXPECT_EQ(w().setOptionOutputNoParity->state(), 1);
    OutportBPS[1] = 7;
    OutportParity[1] = 2;
    setOptionPortQ(2);  // later openings keep what is stored
    EXPECT_EQ(w().popupOutportBPS->titleOfSelectedItem(), "230400");
    EXPECT_EQ(w().setOptionOutputEvenParity->state(), 1);
    SetToDefaultPortSetup();
    EXPECT_EQ(OutportBPS[1].load(), 2);
    EXPECT_EQ(w().popupOutportBPS->titleOfSelectedItem(), "9600");
    EXPECT_EQ(w().setOptionOutputNoParity->state(), 1);
    CloseOptionPortSetup();
    EXPECT_FALSE(w().OptionPortWindow().isVisible());
    EXPECT_EQ(OptionPortWindowNumber.load(), 0);
    // With no port edited the boxes change nothing.
    w().setOptionOutputData7bit->performClick();
    EXPECT_EQ(OutportDatabit[1].load(), 2);
}
