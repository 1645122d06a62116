// The protocol set-up window loaded headless: its clamps, the exclusive mirror buttons, the
// simple and detailed layers, the show/hide table of the graph modes, the start and what
// opening does to the 64-band mode.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "desktop/analysis/globals.h"
#include "desktop/neurofeedback/AMVeskAppController.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/window.h"
#include "platform/foundation/log.h"
#include "tests/neurofeedback/protocol_fixture.h"

namespace {

class ProtocolSetup : public ProtocolTest {
  protected:
    AMVeskAppController& open() {
        EXPECT_TRUE(platform::loadNibNamed("AMVeskSetting"));
        auto setups = openProtocolSetups();
        EXPECT_FALSE(setups.empty());
        return *setups.back();
    }
    void TearDown() override {
        for (AMVeskAppController* c : openProtocolSetups()) c->closeXWindow();
        ProtocolTest::TearDown();
    }
    static void type(platform::TextField* field, const std::string& text) { field->userEdit(text); }
};

TEST_F(ProtocolSetup, TypedValuesAreClampedIntoTheirRanges) {
    AMVeskAppController& c = open();
    platform::TextField session;  // the window shows no session-length input of its own
    struct Case {
        const char* typed;
        void (AMVeskAppController::*action)(platform::Control*);
        std::string shown;
        std::function<double()> stored;
        double expected;
    };
    const Case cases[] = {
        {"0", &AMVeskAppController::sendsessionlength, "1", [] { return sessionlength; }, 1},
        {"75", &AMVeskAppController::sendsessionlength, "60", [] { return sessionlength; }, 60},
        {"100", &AMVeskAppController::sendcoherenceAV, "99", [] { return coherenceLevel; }, 99},
        {"0", &AMVeskAppController::sendcoherenceAV, "1", [] { return coherenceLevel; }, 1},
        {"12", &AMVeskAppController::sendcoherenceMin, "10", [] { return coherenceTime; }, 6000},
        {"0.05", &AMVeskAppController::sendTwoPersonGain, "0.1", [] { return TwoPersonGain; }, 0.1F},
        {"25", &AMVeskAppController::sendTwoPersonGain, "10", [] { return TwoPersonGain; }, 10},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        session.setStringValue(k.typed);
        (c.*k.action)(&session);
        EXPECT_DOUBLE_EQ(k.stored(), k.expected);
    }
    // The displays show the accepted values.
    type(c.coherenceAVField, "100");
    EXPECT_EQ(c.displayHerecoherenceAV->stringValue(), "99");
    type(c.coherenceMinField, "12");
    EXPECT_EQ(c.displayHerecoherenceMin->stringValue(), "10");
    type(c.TwoPersonGainField, "0.05");
    EXPECT_EQ(c.displayHereTwoPersonGain->stringValue(), "0.1");
    // Custom edges are taken as typed.
    type(c.Costum2HighFField, "-3");
    EXPECT_EQ(Costum2High, -3);
    EXPECT_EQ(c.displayHereCostum2HighF->stringValue(), "-3");
}

TEST_F(ProtocolSetup, MirrorScaleButtonsExcludeEachOther) {
    AMVeskAppController& c = open();
    c.mirrorPercent->performClick();
    EXPECT_EQ(mirrorPercentX, 1);
    EXPECT_EQ(mirrorMicroVX, 0);
    EXPECT_EQ(c.mirrorMicroV->state(), 0);
    c.mirrorMicroV->performClick();
    EXPECT_EQ(mirrorMicroVX, 1);
    EXPECT_EQ(mirrorPercentX, 0);
    EXPECT_EQ(c.mirrorPercent->state(), 0);
}

TEST_F(ProtocolSetup, SimpleOffTurnsDetailedOnButDetailedOffLeavesSimple) {
    AMVeskAppController& c = open();
    c.selectXGraph->selectCellWithTag(1);
    c.selectXGraph->sendAction();
    c.setsimpleGraphMode(0);
    EXPECT_EQ(simpleGraphModeX, 0);
    EXPECT_EQ(detailedGraphModeX, 1);
    EXPECT_EQ(c.detailedGraphMode->state(), 1);
    EXPECT_FALSE(c.LinearXMode->isHidden());
    EXPECT_FALSE(c.LogXMode->isHidden());
    c.setdetailedGraphMode(0);
    EXPECT_EQ(detailedGraphModeX, 0);
    EXPECT_EQ(simpleGraphModeX, 0);
    c.setsimpleGraphMode(1);
    EXPECT_EQ(detailedGraphModeX, 0);
    EXPECT_EQ(c.LogXMode->state(), 1);
    EXPECT_TRUE(c.LinearXMode->isHidden());
}

TEST_F(ProtocolSetup, GraphModesShowAndHideTheirGroups) {
    AMVeskAppController& c = open();
    // Opening on the mirror graph: its scale buttons only; the coherence and two-person rows,
    // which share one place, both hidden.
    EXPECT_TRUE(c.selectXProtocol->isHidden());
    EXPECT_TRUE(c.selectXHemisphericMode->isHidden());
    EXPECT_TRUE(c.Costum1LowFField->isHidden());
    EXPECT_TRUE(c.coherenceAVField->isHidden());
    EXPECT_TRUE(c.TwoPersonGainField->isHidden());
    EXPECT_FALSE(c.mirrorMicroV->isHidden());
    struct Row {
        int mode;
        bool protocol, hemisphere, custom, coherence, twoPerson, mirror;
    };
    const Row rows[] = {
        {1, true, true, true, false, false, false}, {0, false, false, false, false, false, true},
        {2, true, false, true, true, false, false}, {3, true, true, true, false, true, false},
        {4, true, false, true, true, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.mode);
        c.selectXGraph->selectCellWithTag(r.mode);
        c.selectXGraph->sendAction();
        EXPECT_EQ(selectGraphModeX, r.mode);
        EXPECT_EQ(!c.selectXProtocol->isHidden(), r.protocol);
        EXPECT_EQ(!c.selectXProtocolText->isHidden(), r.protocol);
        EXPECT_EQ(!c.selectXHemisphericMode->isHidden(), r.hemisphere);
        EXPECT_EQ(!c.Costum3HighFField->isHidden(), r.custom);
        EXPECT_EQ(!c.displayHereCostum1LowF->isHidden(), r.custom);
        EXPECT_EQ(!c.coherenceAVField->isHidden(), r.coherence);
        EXPECT_EQ(!c.TwoPersonGainField->isHidden(), r.twoPerson);
        EXPECT_EQ(!c.mirrorMicroV->isHidden(), r.mirror);
        EXPECT_EQ(!c.mirrorPercent->isHidden(), r.mirror);
        // Mode 0 after mode 1 leaves the spectrum buttons hidden.
        EXPECT_TRUE(c.simpleGraphMode->isHidden());
        EXPECT_TRUE(c.LinearXMode->isHidden());
    }
}

// A window opened on the mode chosen last time shows that mode's rows, never the coherence
// and two-person rows together (they share one place).
TEST_F(ProtocolSetup, ReopeningShowsTheRowsOfTheModeLeftChosen) {
    selectGraphModeX = 3;
    AMVeskAppController& c = open();
    EXPECT_EQ(c.selectXGraph->selectedRow(), 3);
    EXPECT_FALSE(c.TwoPersonGainField->isHidden());
    EXPECT_TRUE(c.coherenceAVField->isHidden());
    EXPECT_FALSE(c.selectXProtocol->isHidden());
    EXPECT_TRUE(c.mirrorMicroV->isHidden());
}

TEST_F(ProtocolSetup, OpeningShowsTheProtocolAndSwitchesThe64BandModeOff) {
    selectProtocolX = 3;
    selectHemisphericModeX = 2;
    fftp512Band = 1;
    clientNameXZF = "Ann";
    AMVeskAppController& c = open();
    EXPECT_EQ(fftp512Band.load(), 0);
    EXPECT_EQ(c.protocolNameField()->stringValue(), "Full spectrum");
    EXPECT_EQ(c.lowFqNumberField()->stringValue(), "1");
    EXPECT_EQ(c.highFqNumberRField()->stringValue(), "40");
    EXPECT_EQ(c.hemispheresField()->stringValue(), "Right hemisphere");
    EXPECT_EQ(c.selectXHemisphericMode->selectedRow(), 2);
    EXPECT_EQ(c.displayHereclientName->stringValue(), "Ann");
    EXPECT_EQ(c.sessionlengthField()->stringValue(), "15");
    // A name typed now outlives the window for the next opening.
    c.sendclientName(nullptr);
    platform::TextField name;
    name.setStringValue("Bo");
    c.sendclientName(&name);
    c.closeXWindow();
    AMVeskAppController& again = open();
    EXPECT_EQ(again.displayHereclientName->stringValue(), "Bo");
    // A custom protocol shows the edges as they are now.
    again.closeXWindow();
    selectProtocolX = 5;
    Costum2LowF = 20;
    EXPECT_EQ(open().lowFqNumberField()->stringValue(), "20");
}

TEST_F(ProtocolSetup, StartClosesTheWindowAndOpensTheModesWindow) {
    AMVeskAppController& c = open();
    platform::Window* setup = c.myParentWindow;
    c.selectXGraph->selectCellWithTag(2);
    c.selectXGraph->sendAction();
    platform::LogCapture log;
    platform::Button* start = setup->contentView().find<platform::Button>("EEGSpectrumX");
    ASSERT_TRUE(start);
    start->performClick();
    EXPECT_FALSE(setup->isVisible());
    EXPECT_NE(log.text().find("selectGraphMode =2\n"), std::string::npos);
    EXPECT_NE(log.text().find("windowWillClose setup \n"), std::string::npos);
    auto views = openProtocolViews();
    ASSERT_EQ(views.size(), 1u);
    EXPECT_TRUE(dynamic_cast<DrawingView3*>(views[0]));
    EXPECT_EQ(views[0]->window->title(), "Coherence Step Animation");
}

TEST_F(ProtocolSetup, AMissingGraphInterfaceIsLoggedAndBeeped) {
    AMVeskAppController& c = open();
    selectGraphModeX = 4;
    platform::InterfaceRegistry::shared().remove("MainQCLines5");
    const int beeps = platform::beepCount();
    platform::LogCapture log;
    c.EEGSpectrumX(nullptr);
    EXPECT_NE(log.text().find("Failed to load MainQCLines5.nib"), std::string::npos);
    EXPECT_EQ(platform::beepCount(), beeps + 1);
    EXPECT_TRUE(openProtocolViews().empty());
    // Another mode opens nothing and says nothing more.
    selectGraphModeX = 7;
    c.EEGSpectrumX(nullptr);
    EXPECT_EQ(platform::beepCount(), beeps + 1);
}

}  // namespace
