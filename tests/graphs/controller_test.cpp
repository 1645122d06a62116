// The raw-wave and bar-graph window controllers headless on the virtual clock: readouts,
// scales, hand-overs and their cancellation, the channel layouts, the alpha animation, the
// narrow-window rule, opening and closing.
#include "desktop/acquisition/globals.h"
#include "desktop/analysis/globals.h"
#include "desktop/display-kit/globals.h"
#include "desktop/document/window_state.h"
#include "desktop/editor/globals.h"
#include "desktop/graphs/AM2DBarGraphController.h"
#include "desktop/graphs/AMRawwaveGraphController.h"
#include "desktop/graphs/globals.h"
#include "desktop/shell/stand_in_menu.h"
#include "desktop/shell/window_menu.h"
#include "platform/appkit/appkit.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "tests/graphs/fixture.h"

namespace {

class GraphWindows : public GraphsTest {
  protected:
    // Opens one window of the kind and returns its controller.
    GraphWindowController& open(const char* interface) {
        EXPECT_TRUE(platform::InterfaceRegistry::shared().load(interface));
        auto kind =
            std::string_view(interface) == "AMRawwaveGraph" ? GraphKind::Rawwave : GraphKind::Bargraph;
        return *openGraphControllers(kind).back();
    }
    static std::string value(GraphWindowController& c, GraphReadout r) { return c.values[r]->stringValue(); }
    static bool shown(const std::vector<platform::View*>& group) {
        for (auto* v : group)
            if (v->isHidden()) return false;
        return !group.empty();
    }
    static bool hidden(const std::vector<platform::View*>& group) {
        for (auto* v : group)
            if (!v->isHidden()) return false;
        return true;
    }
};

}  // namespace

TEST_F(GraphWindows, RawwaveReadoutsShowTimeScalesAndPeakToPeakValues) {
    platform::LogCapture log;
    auto& c = open("AMRawwaveGraph");
    EXPECT_EQ(c.window->title(), "Rawwave Window");
    EXPECT_NE(log.text().find("OpenRawwave=1\n"), std::string::npos);
    ploop = 450061;
    ARawwavePP = 12.5;
    ERawwavePP = -3.25;
    advance(0.01);
    EXPECT_EQ(value(c, kReadoutPloop), "01:02:30.508");
    EXPECT_EQ(value(c, kReadoutFFTpoint), "256");
    EXPECT_EQ(value(c, kReadoutSampleSpeed), "120");
    EXPECT_EQ(value(c, kReadoutPPL), "12.5");
    EXPECT_EQ(value(c, kReadoutPPR4), "-3.25");
    // Gain index 5 (factor 1): amplitude 10 gives 6, amplitude 0 gives 206.
    EXPECT_EQ(value(c, kReadoutMaxV), "6");
    EXPECT_EQ(value(c, kReadoutCurrentV), "3");
    c.HSlider->setFloatValue(0);
    c.HSlider->sendAction();
    EXPECT_EQ(value(c, kReadoutMaxV), "206");
    EXPECT_FLOAT_EQ(setWRawGain, 0);
    setGain1Number = 0;  // factor 10
    c.setGainValue(10);
    EXPECT_EQ(value(c, kReadoutMaxV), "0.6");
    // A damaged document's gain index draws and scales as factor 1.
    setGain1Number = 42;
    advance(0.01);
    EXPECT_EQ(value(c, kReadoutMaxV), "6");
    // fftp 256 at 120 samples per second over the whole window: 1.0666667 s.
    EXPECT_EQ(value(c, kReadoutMaxF), "1.0666667");
    c.WSlider->setFloatValue(0.5f);
    c.WSlider->sendAction();
    EXPECT_EQ(value(c, kReadoutMaxF), "0.53333336");
    ploop = 0;
    advance(0.01);
    EXPECT_EQ(value(c, kReadoutPloop), "00:00:00.000");
    // Without a sampling rate the time and span stay as they were.
    SampleSpeed = 0;
    ploop = 240;
    advance(0.01);
    EXPECT_EQ(value(c, kReadoutPloop), "00:00:00.000");
    EXPECT_EQ(value(c, kReadoutMaxF), "0.53333336");
}

TEST_F(GraphWindows, BargraphReadoutsFollowTheLogarithmicModeAndRewriteTheDisplayGains) {
    auto& c = open("AM2DBarGraph");
    EXPECT_EQ(c.window->title(), "Bargraph Window");
    peakFFTX[0] = 30;
    peakFFTY[0] = 9.5f;
    advance(0.01);
    EXPECT_EQ(value(c, kReadoutFez), "0.46875");
    EXPECT_EQ(value(c, kReadoutMaxF), "60");
    EXPECT_EQ(value(c, kReadoutMaxV), "6");
    EXPECT_EQ(value(c, kReadoutPeakF1), "9.5");
    c.WSlider->setFloatValue(0.5f);
    c.WSlider->sendAction();
    EXPECT_EQ(value(c, kReadoutMaxF), "30");
    // The scale always uses the CH1 gain.
    setGain2Number = 0;
    advance(0.01);
    EXPECT_EQ(value(c, kReadoutMaxV), "6");

    LOGpowerONed = 1;
    advance(0.01);
    EXPECT_FLOAT_EQ(c.HSlider->floatValue(), 8.8f);
    EXPECT_EQ(value(c, kReadoutMaxV), "100");
    EXPECT_NEAR(std::stod(value(c, kReadoutCurrentV)), 3.17, 0.01);
    EXPECT_EQ(value(c, kReadoutPeakV1), "100");
    c.HSlider->setFloatValue(2);
    c.HSlider->sendAction();
    advance(0.01);
    EXPECT_FLOAT_EQ(c.HSlider->floatValue(), 8.8f);

    setGain3Number = 0;
    displayGainX[2] = 1;
    advance(0.01);
    EXPECT_FLOAT_EQ(displayGainX[2].load(), 10.0f);
    EXPECT_FLOAT_EQ(displayGainX[1].load(), 10.0f);
}

TEST_F(GraphWindows, ChannelPopupsAndLayoutsFollowTheDeviceAndTheMode) {
    DeviceConfig = 0;
    auto& raw = open("AMRawwaveGraph");
    EXPECT_EQ(raw.popup->itemTitles(),
              (std::vector<std::string>{"-", "--", "CH 1", "---", "CH 1 Play only", "---", "---"}));
    EXPECT_EQ(raw.popup->titleOfSelectedItem(), "CH 1");
    EXPECT_EQ(raw.popupselectX, 2);
    EXPECT_EQ(raw.currentView()->num, 2);
    EXPECT_TRUE(shown(raw.layoutGroups[kGroupV2Slider]));
    EXPECT_TRUE(hidden(raw.layoutGroups[kGroupVSlider]));
    EXPECT_EQ(raw.popup2->numberOfItems(), 10);

    struct Layout {
        int mode;
        bool lr, ch1, ch2, ch3, ch4;
        int chMode;
    };
    const Layout raws[] = {{0, true, true, true, false, false, 0},
                           {1, true, false, false, true, true, 2},
                           {3, false, false, true, false, false, 1},
                           {5, false, false, false, false, true, 3},
                           {6, false, true, true, true, true, 0}};
    for (const Layout& l : raws) {
        SCOPED_TRACE(l.mode);
        raw.popup->selectItemAtIndex(l.mode);
        raw.popup->sendAction();
        EXPECT_EQ(selectCHXX, l.mode);
        EXPECT_EQ(raw.currentView()->num, l.mode);
        EXPECT_EQ(shown(raw.layoutGroups[kGroupLRText]), l.lr);
        EXPECT_EQ(shown(raw.layoutGroups[kGroupChannel1]), l.ch1);
        EXPECT_EQ(shown(raw.layoutGroups[kGroupChannel2]), l.ch2);
        EXPECT_EQ(shown(raw.layoutGroups[kGroupChannel3]), l.ch3);
        EXPECT_EQ(shown(raw.layoutGroups[kGroupChannel4]), l.ch4);
        EXPECT_EQ(raw.CHmode, l.chMode);
    }
    // Mode 8 changes the popup and the saved mode only; 9 is invalid.
    platform::LogCapture log;
    raw.selectX(8);
    EXPECT_EQ(selectCHXX, 8);
    EXPECT_EQ(raw.CHmode, 0);
    EXPECT_TRUE(shown(raw.layoutGroups[kGroupChannel4]));
    EXPECT_EQ(log.text(), "");
    raw.selectX(9);
    EXPECT_EQ(log.text(), "Invalid item\n");

    DeviceConfig = 3;
    auto& bar = open("AM2DBarGraph");
    EXPECT_EQ(bar.popup->itemTitleAtIndex(9), "2 set of LR 2D BarGarph:Mirror");
    bar.selectX(2);
    EXPECT_TRUE(hidden(bar.layoutGroups[kGroupChannel1]));
    EXPECT_TRUE(shown(bar.layoutGroups[kGroupChannel3]));
    EXPECT_TRUE(shown(bar.layoutGroups[kGroupLRText]));
    bar.selectX(10);
    EXPECT_TRUE(shown(bar.layoutGroups[kGroupChannel3]));
    log.clear();
    bar.selectX(-1);
    EXPECT_EQ(log.text(), "Invalid item\n");
}

TEST_F(GraphWindows, HandOversAreSpreadOverTheTicksAndALaunchByDocumentDropsThem) {
    DeviceConfig = 3;
    auto& bar = open("AM2DBarGraph");
    auto& shared = AM2DBarGraphController::sharedAM2DBarGraphController();
    shared.scheduleTimer();
    selectCHX = 1;
    shared.setDemoNumberAto2DC(8);
    EXPECT_EQ(setDemoNumberBarACount, 3);
    advance(0.03);
    EXPECT_EQ(setDemoNumberBarACount, 0);
    EXPECT_EQ(bar.popup->titleOfSelectedItem(), "2 set of LR 2D BarGarph");
    for (int g : {kGroupChannel1, kGroupChannel2, kGroupChannel3, kGroupChannel4})
        EXPECT_TRUE(shown(bar.layoutGroups[g])) << g;
    EXPECT_EQ(selectCHX, 1);

    // The view choice through the raw-wave view's singleton: "Full View".
    auto& raw = open("AMRawwaveGraph");
    AMRawwaveGraphController::sharedAMRawwaveGraphController().scheduleTimer();
    AMRawwaveGraphController::sharedAMRawwaveGraphController().setDemoNumberBtoRawC(1);
    advance(0.05);
    EXPECT_EQ(raw.viewA, 1);
    EXPECT_EQ(raw.popup2->titleOfSelectedItem(), "Full View");
    EXPECT_FALSE(raw.bView->isHidden());
    EXPECT_TRUE(raw.aView->isHidden());
    EXPECT_TRUE(raw.gridSlider->isHidden());
    EXPECT_EQ(viewAX, 1);

    // Launched by a document: the pending counts of the start go at the first tick.
    setDemoNumberRawACount = setDemoNumberRawBCount = setDemoNumberRawCCount = 3;
    setDemoNumberRawCA = 5;
    windowColorRawNOX = 1;
    raw.selectX(1);
    advance(0.01);
    EXPECT_EQ(setDemoNumberRawACount, 0);
    EXPECT_EQ(setDemoNumberRawBCount, 0);
    EXPECT_EQ(setDemoNumberRawCCount, 0);
    EXPECT_EQ(raw.popupselectX, 1);
    EXPECT_EQ(windowColorRawNOX, 0);

    // A window colour from a script reaches the background well and the view.
    windowColor = platform::Color{0, 0.5, 0, 1};
    AMRawwaveGraphController::sharedAMRawwaveGraphController().setWindowColorValue();
    advance(0.02);
    EXPECT_EQ(raw.backgroundColorWell->color(), *windowColor);
    EXPECT_EQ(raw.currentView()->backgroundColor(), *windowColor);
}

TEST_F(GraphWindows, AlphaAnimationBouncesBetweenItsBoundsAndFixedChoicesKeepTheValue) {
    auto& c = open("AMRawwaveGraph");
    c.popup2->selectItemAtIndex(7);
    c.popup2->sendAction();
    EXPECT_EQ(c.AlphaAnime, 1);
    advance(0.01);
    EXPECT_DOUBLE_EQ(c.window->alphaValue(), 1.0);
    EXPECT_FLOAT_EQ(WRawAlphaValue, 1.01f);
    EXPECT_FLOAT_EQ(delta, -0.01f);
    advance(0.5);
    EXPECT_NEAR(c.window->alphaValue(), 0.52, 0.02);
    advance(0.6);
    EXPECT_FLOAT_EQ(delta, 0.01f);  // turned below 0.0
    EXPECT_LT(WRawAlphaValue, 0.1f);
    const float animated = WRawAlphaValue;
    c.selectX2(4);  // "Alpha 0.6"
    advance(0.1);
    EXPECT_DOUBLE_EQ(c.window->alphaValue(), 0.6);
    EXPECT_FLOAT_EQ(WRawAlphaValue, animated);
    EXPECT_EQ(selectBCHXX, 4);
    c.selectX2(9);  // 0.8 .. 0.4
    advance(1.0);
    EXPECT_GE(c.window->alphaValue(), 0.38);
    EXPECT_LE(c.window->alphaValue(), 0.82);
    c.selectX2(10);  // stops where it is
    const double stopped = c.window->alphaValue();
    advance(0.2);
    EXPECT_DOUBLE_EQ(c.window->alphaValue(), stopped);
    platform::LogCapture log;
    c.selectX2(11);
    EXPECT_EQ(log.text(), "Invalid item\n");
}

TEST_F(GraphWindows, NarrowWindowsGiveUpTheirColourControls) {
    auto& c = open("AM2DBarGraph");
    struct Width {
        double w;
        bool line, others;
    };
    for (const Width& w : {Width{591, false, false}, Width{592, true, false}, Width{599, true, false},
                           Width{600, true, true}}) {
        SCOPED_TRACE(w.w);
        platform::Rect f = c.window->frame();
        f.size.width = w.w;
        c.window->setFrame(f);
        EXPECT_EQ(!c.lineColorWell->isHidden(), w.line);
        for (platform::View* v : {static_cast<platform::View*>(c.backgroundColorWell),
                                  static_cast<platform::View*>(c.cursorColorWell), c.BackField,
                                  static_cast<platform::View*>(c.cursorON)})
            EXPECT_EQ(!v->isHidden(), w.others);
        EXPECT_FLOAT_EQ(boundsBargraph.width, static_cast<float>(w.w));
    }
    // The views follow the window.
    EXPECT_DOUBLE_EQ(c.aView->frame().size.width, 600 - 20);
}

TEST_F(GraphWindows, OpeningAndClosingCountWindowsAndRestoreTheSavedChoices) {
    selectCHXX = 6;
    selectBCHXX = 3;  // "Alpha 0.8"
    viewAX = 1;
    setWframeCotrol = 0;
    AMRawwaveGraphController::sharedAMRawwaveGraphController().setWframe(
        platform::NSMakeRect(33, 44, 700, 400));
    auto& first = open("AMRawwaveGraph");
    EXPECT_EQ(first.window->frame(), platform::NSMakeRect(33, 44, 700, 400));
    EXPECT_EQ(setWframeCotrol, 0);
    EXPECT_EQ(first.popupselectX, 6);
    EXPECT_EQ(first.viewA, 1);
    EXPECT_DOUBLE_EQ(first.window->alphaValue(), 0.8);
    EXPECT_EQ(ShowWindowRawwave, 1);
    EXPECT_EQ(std::vector<float>(GridColorY, GridColorY + 4), (std::vector<float>{1, 1, 1, 1}));
    EXPECT_TRUE(windowColor);  // the first opening's background

    // A second window shows the device's default mode, not the saved one.
    auto& second = open("AMRawwaveGraph");
    EXPECT_EQ(OpenRawwave, 2);
    EXPECT_EQ(second.popupselectX, 0);
    EXPECT_EQ(second.viewA, 0);

    platform::LogCapture log;
    first.window->close();
    EXPECT_EQ(OpenRawwave, 1);
    EXPECT_EQ(ShowWindowRawwave, 0);
    EXPECT_EQ(FrameUsingName[1], "RawwaveGraph 1");
    EXPECT_NE(log.text().find("windowWillClose OpenRawwave=1\n"), std::string::npos);
    EXPECT_NE(log.text().find("deallocRawwave\n"), std::string::npos);
    advance(0.01);
    EXPECT_EQ(openGraphControllers(GraphKind::Rawwave).size(), 1u);
    // The remaining window keeps its frame-rate readout going.
    FPSXXRawwave = 50;
    advance(0.01);
    EXPECT_EQ(second.values[kReadoutFPS]->stringValue(), "50");

    OpenRawwave = 0;
    second.window->close();
    EXPECT_EQ(OpenRawwave, 0);

    // The bar graph with one channel restores "CH 1" whatever the saved mode.
    DeviceConfig = 0;
    selectCHX = 8;
    auto& bar = open("AM2DBarGraph");
    EXPECT_EQ(bar.popupselectX, 4);
    EXPECT_EQ(bar.currentView()->num, 4);
    EXPECT_EQ(std::vector<float>(GridColorX, GridColorX + 4), (std::vector<float>{1, 1, 1, 1}));
    log.clear();
    bar.closeXWindow();
    EXPECT_EQ(log.text(), "closeTheWindow\n");
    EXPECT_EQ(Open2DBarGraph, 0);
}

TEST_F(GraphWindows, FrontFlagFloatsTheWindowAndTheCloseNotificationClosesIt) {
    showAM2DBarGarphFront = 1;
    auto& c = open("AM2DBarGraph");
    EXPECT_EQ(c.window->level(), platform::NSStatusWindowLevel);
    platform::NotificationCenter::defaultCenter().post(BargraphCloseWindowNotification);
    EXPECT_EQ(Open2DBarGraph, 0);
    EXPECT_FALSE(c.window->isVisible());
}

TEST_F(GraphWindows, TheWindowMenuKeepsItsCommandsAboveTheWindowList) {
    auto& launched = open("AMRawwaveGraph");  // a window titled like the command
    installStandInMenu([] { return std::vector<platform::Window*>{}; });
    platform::Menu& menu = installWindowMenu();
    installWindowMenu();  // once only
    menu.update();
    const int kCommands = windowMenuCommandCount();
    ASSERT_EQ(menu.numberOfItems(), kCommands + 2);
    EXPECT_EQ(menu.itemAtIndex(0)->title(), "Rawwave Window");
    EXPECT_EQ(menu.itemAtIndex(0)->tag(), kWindowCommandTag);
    EXPECT_EQ(menu.itemAtIndex(3)->title(), "Bargraph Window in Front");
    EXPECT_TRUE(menu.itemAtIndex(kCommands)->isSeparatorItem());
    EXPECT_EQ(menu.itemAtIndex(kCommands + 1)->tag(), launched.window->windowNumber());
    launched.window->close();
    menu.update();
    EXPECT_EQ(menu.numberOfItems(), kCommands + 1);
    ASSERT_TRUE(menu.performActionForItemAtIndex(3));
    EXPECT_EQ(Open2DBarGraph, 1);
    EXPECT_EQ(showAM2DBarGarphFront, 1);
    menu.update();
    EXPECT_EQ(menu.itemAtIndex(kCommands + 1)->title(), "Bargraph Window");
    platform::Application::shared().mainMenu().removeAllItems();
}
