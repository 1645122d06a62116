// The Preferences window: placement by the openers, the title rule, slots, pane loading,
// the small-window request and what a close leaves behind.
#include <string>
#include <vector>

#include "desktop/document/hooks.h"
#include "desktop/document/window_state.h"
#include "desktop/preferences/WindowController.h"
#include "desktop/preferences/globals.h"
#include "desktop/shell/AMAppController.h"
#include "desktop/shell/preferences_commands.h"
#include "desktop/transport/SetPortView.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/interface.h"
#include "platform/appkit/window.h"
#include "platform/foundation/notification.h"
#include "tests/preferences/fixture.h"

using platform::NSMakeRect;
using platform::Rect;
using platform::Window;

namespace {

Rect rectOf(const WindowFrame& f) { return NSMakeRect(f.x, f.y, f.width, f.height); }

class PreferencesWindow : public PreferencesTest {
  protected:
    // Opens a window on a tab as the menu commands do; returns it.
    Window* open(int tab) {
        const int before = WindowController::liveControllers();
        controller.showPanelX(tab);
        EXPECT_EQ(WindowController::liveControllers(), before + 1);
        return newest();
    }
    Window* newest() {
        Window* found = nullptr;
        int highest = -1;
        for (Window* w : platform::Application::shared().windows())
            if (controllerOf(w) && w->windowNumber() > highest) {
                highest = w->windowNumber();
                found = w;
            }
        return found;
    }
    AMAppController controller;  // a menu instance (no observers)
};

}  // namespace

TEST_F(PreferencesWindow, OpenersAskForTheCascadedFrameOfTheirTabAndTheWindowTakesIt) {
    struct Case {
        int tab;
        int number;  // numberPreferences before the opener runs
        double screenHeight;
        Rect frame;
        const char* trace;
    } cases[] = {
        {4, 0, 800, NSMakeRect(200, 200, 789, 515), "windowLocationDelta = 0\n"},
        {4, 10, 800, NSMakeRect(200, 200, 789, 515),
         "windowLocationDelta = 200\n"},  // would reach the bottom
        {4, 3, 800, NSMakeRect(260, 140, 789, 515), "windowLocationDelta = 60\n"},
        {4, 0, 540, NSMakeRect(200, 0, 789, 515), "windowLocationDelta = 0\n"},
        {6, 0, 540, NSMakeRect(100, 644, 789, 72), "windowLocationDelta = 0\n"},
        {1, 7, 540, NSMakeRect(100, 350, 789, 124), "windowLocationDelta = 140\n"},
        {12, 1, 768, NSMakeRect(220, 148, 789, 515), "windowLocationDelta = 20\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab * 1000 + c.number);
        platform::Application::shared().setScreenFrame(NSMakeRect(0, 0, 1280, c.screenHeight));
        EXPECT_EQ(rectOf(preferencesFrame(c.tab, c.number, static_cast<int>(c.screenHeight))), c.frame);
        numberPreferences = c.number;
        platform::LogCapture log;
        Window* w = open(c.tab);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->frame(), c.frame);
        EXPECT_NE(log.text().find(c.trace), std::string::npos);
        EXPECT_EQ(TabNX, 0) << "the tab is consumed by the window that opened";
        EXPECT_EQ(setWframeCotrolPreferenceX, 0);
        closeAllWindows();
    }
    // The MIDI openers use their fixed tab and file.
    numberPreferences = 0;
    platform::LogCapture log;
    controller.showPanelMIDIX(3);
    EXPECT_NE(log.text().find("windowLocationDelta MIDIX= 0\n"), std::string::npos);
    EXPECT_EQ(controllerOf(newest())->multipleNibTabView->selectedTabViewItem()->identifier, "7");
    controller.showPanelMIDIRhythmX(0);
    EXPECT_NE(log.text().find("windowLocationDelta MIDIRhythm = 20\n"), std::string::npos);
    EXPECT_EQ(controllerOf(newest())->multipleNibTabView->selectedTabViewItem()->identifier, "8");
}

TEST_F(PreferencesWindow, TitlesFollowTheTabExceptTheFirstWindowAndAfterCloseAll) {
    struct Step {
        int tab;
        int closeAll;  // closeAllWindowX before the window opens
        const char* title;
    };
    struct Sequence {
        const char* name;
        std::vector<Step> steps;
    } sequences[] = {
        {"first on tab 4",
         {{4, 0, "Preferences"}, {4, 0, "Analyze"}, {2, 0, "PreSet"}, {0, 0, "Preferences"}}},
        {"first on tab 1 keeps the first-window rule",
         {{1, 0, "Control Panel"}, {5, 0, "Preferences"}, {5, 0, "Display"}}},
        {"close-all names the next one", {{3, 0, "Preferences"}, {5, 1, "Control Panel"}, {5, 0, "Display"}}},
        {"the first window wins over close-all", {{4, 1, "Preferences"}, {4, 0, "Analyze"}}},
    };
    for (const Sequence& s : sequences) {
        SCOPED_TRACE(s.name);
        resetPreferenceValues();
        for (const Step& step : s.steps) {
            closeAllWindowX = step.closeAll;
            Window* w = open(step.tab);
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->title(), step.title) << "tab " << step.tab;
            EXPECT_EQ(closeAllWindowX, 0);
        }
        closeAllWindows();
    }
}

TEST_F(PreferencesWindow, TabsZeroAndOneShowTheTransportPanelButOnlyTabOneFloats) {
    Window* zero = open(0);
    Window* one = open(1);
    for (Window* w : {zero, one}) {
        WindowController* c = controllerOf(w);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->multipleNibTabView->selectedTabViewItem()->identifier, "1");
        ASSERT_NE(c->paneAt(0), nullptr);
        EXPECT_NE(c->paneAt(0)->view(), nullptr);
        EXPECT_EQ(c->tabViewItemidentifier, 1);
    }
    EXPECT_EQ(zero->level(), platform::NSNormalWindowLevel);
    EXPECT_EQ(one->level(), platform::NSStatusWindowLevel);
    EXPECT_EQ(one->title(), "Control Panel");
    EXPECT_EQ(ShowWindowPreference, 1);
    EXPECT_EQ(OpenPreference, 2);
}

// An open window is named after the tab chosen in it; the transport panel's tab is the
// "Control Panel" only in the floating window.
TEST_F(PreferencesWindow, AnOpenWindowTakesTheTitleOfTheTabChosenInIt) {
    Window* plain = open(4);
    Window* floating = open(1);
    struct Case {
        Window* window;
        const char* tab;
        const char* title;
    } cases[] = {
        {plain, "5", "Display"},
        {plain, "12", "External Port"},
        {plain, "1", "Preferences"},
        {plain, "4", "Analyze"},
        {floating, "3", "Device"},
        {floating, "1", "Control Panel"},
        {floating, "8", "Brain rhythm MIDI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        platform::TabView& tabs = *controllerOf(c.window)->multipleNibTabView;
        tabs.clickTabAtIndex(tabs.indexOfTabViewItemWithIdentifier(c.tab));
        EXPECT_EQ(c.window->title(), c.title);
    }
}

TEST_F(PreferencesWindow, APaneLoadsOnceInEachWindowAndAFailedOneIsTriedAgain) {
    Window* first = open(4);
    WindowController* c = controllerOf(first);
    const SubViewController* analysis = c->paneAt(3);
    ASSERT_NE(analysis, nullptr);
    ASSERT_NE(analysis->view(), nullptr);
    EXPECT_EQ(c->paneAt(4), nullptr) << "the display pane waits for its tab";
    platform::TabView& tabs = *c->multipleNibTabView;
    tabs.clickTabAtIndex(tabs.indexOfTabViewItemWithIdentifier("5"));
    EXPECT_EQ(c->tabViewItemidentifier, 5);
    ASSERT_NE(c->paneAt(4), nullptr);
    tabs.clickTabAtIndex(tabs.indexOfTabViewItemWithIdentifier("4"));
    EXPECT_EQ(c->paneAt(3), analysis) << "selected again, the tab keeps its pane";
    EXPECT_EQ(c->tabViewItemidentifier, 4);
    // The pane sits in the page's scroll view.
    auto* scroll = dynamic_cast<platform::ScrollView*>(
        tabs.pageAtIndex(tabs.indexOfTabViewItemWithIdentifier("4"))->subviews().front().get());
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->documentView(), analysis->view());

    Window* second = open(4);
    EXPECT_NE(controllerOf(second)->paneAt(3), analysis) << "each window loads its own";

    // A pane interface that is missing leaves the field empty, and the load is tried again on
    // the next selection.
    platform::InterfaceRegistry::shared().remove("SetExPort");
    platform::LogCapture log;
    const int beeps = platform::beepCount();
    tabs.clickTabAtIndex(tabs.indexOfTabViewItemWithIdentifier("12"));
    tabs.clickTabAtIndex(tabs.indexOfTabViewItemWithIdentifier("4"));
    tabs.clickTabAtIndex(tabs.indexOfTabViewItemWithIdentifier("12"));
    EXPECT_EQ(c->paneAt(8), nullptr);
    EXPECT_EQ(c->tabViewItemidentifier, 12);
    const std::string text = log.text();
    const auto firstFailure = text.find("Failed to load SetExPort.nib");
    ASSERT_NE(firstFailure, std::string::npos);
    EXPECT_NE(text.find("Failed to load SetExPort.nib", firstFailure + 1), std::string::npos);
    EXPECT_EQ(platform::beepCount(), beeps + 2);
    registerTransportInterfaces();
    tabs.clickTabAtIndex(tabs.indexOfTabViewItemWithIdentifier("4"));
    tabs.clickTabAtIndex(tabs.indexOfTabViewItemWithIdentifier("12"));
    EXPECT_NE(c->paneAt(8), nullptr) << "found once it is there";
}

// The External Port tab shows the three external output ports with the rows of the device
// pane's "Output ports" page: what one shows the other shows.
TEST_F(PreferencesWindow, TheExternalPortTabShowsTheThreeOutputPorts) {
    Window* w = open(12);
    const SubViewController* pane = controllerOf(w)->paneAt(8);
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(pane->view(), nullptr);
    auto* ports = pane->pane<SetPortView>();
    ASSERT_NE(ports, nullptr);
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        ASSERT_NE(ports->popupOutPorts[n], nullptr);
        EXPECT_NE(ports->onSerialOut[n], nullptr);
        EXPECT_NE(ports->offSerialOut[n], nullptr);
        EXPECT_NE(ports->sendOutputField[n], nullptr);
        EXPECT_NE(ports->displayOUTPortStatus[n], nullptr);
        const platform::View* top = ports->popupOutPorts[n];
        while (top->superview()) top = top->superview();
        EXPECT_EQ(top, &w->contentView()) << "shown in the window";
    }
    // Only the output ports: no acquisition or rule controls.
    EXPECT_EQ(ports->popupBxeloP, nullptr);
    EXPECT_EQ(ports->popupBrainChannel, nullptr);
}

TEST_F(PreferencesWindow, AClosedWindowsSlotGoesToTheNextWindow) {
    Window* w1 = open(4);
    Window* w2 = open(4);
    Window* w3 = open(4);
    EXPECT_EQ(numberPreferences, 3);
    EXPECT_EQ(numberPreferencesX[2], w2->windowNumber());
    EXPECT_EQ(controllerOf(w2)->getTheWindowNumber(w2), 2);
    platform::LogCapture log;
    w2->close();
    EXPECT_NE(log.text().find("windowNumber:2 \n"), std::string::npos);
    EXPECT_EQ(numberPreferences, 2);
    EXPECT_EQ(numberPreferencesClose[2], 1);
    EXPECT_EQ(ShowWindowPreference, 0);
    EXPECT_EQ(OpenPreference, 2);
    Window* w4 = open(4);
    EXPECT_EQ(numberPreferences, 2);
    EXPECT_EQ(numberPreferencesZZ, 3);
    EXPECT_EQ(numberPreferencesX[2], w4->windowNumber());
    EXPECT_EQ(numberPreferencesClose[2], 0);
    // The next one cascades by the slot of the window opened last.
    EXPECT_EQ(w4->frame(), NSMakeRect(240, 160, 789, 515));
    (void)w1;
    (void)w3;
}

TEST_F(PreferencesWindow, AClosedWindowReleasesItsControllerAtTheNextTurn) {
    Window* w = open(5);
    const int live = WindowController::liveControllers();
    platform::LogCapture log;
    platform::NotificationCenter::defaultCenter().post(PreferenceCloseWindowNotification);
    EXPECT_FALSE(w->isOpen());
    EXPECT_EQ(log.text().find("dealloc"), std::string::npos) << "not while the close is handled";
    EXPECT_NE(log.text().find("closeTheWindow"), std::string::npos);
    turnRunLoop();
    EXPECT_EQ(WindowController::liveControllers(), live - 1);
    EXPECT_NE(log.text().find("dealloc"), std::string::npos);
    EXPECT_EQ(OpenPreference, 0);
    EXPECT_EQ(numberPreferences, 0);
}

TEST_F(PreferencesWindow, TheSmallWindowBoxRetitlesAndClosesThePanesWindowOnce) {
    open(0);  // the first window: "Preferences"
    Window* w = open(4);
    ASSERT_EQ(w->title(), "Analyze");
    WindowController* c = controllerOf(w);
    scripts->clear();
    // Ticked with TabNX 0: titled "Preferences" and the first "Preferences" window closes.
    c->setSmallWindowBox->performClick();
    EXPECT_EQ(w->title(), "Preferences");
    EXPECT_EQ(scripts->texts(), std::vector<std::string>{
                                    "tell application \"Xelo\"\ntry\nclose the window \"Preferences\"\nend "
                                    "try\nend tell"});
    EXPECT_EQ(smallWindowNeedClose, 0);
    // Unticked: titled "Preferences", nothing closes, and the request waits ...
    scripts->clear();
    c->setSmallWindowBox->performClick();
    EXPECT_EQ(w->title(), "Preferences");
    EXPECT_TRUE(scripts->texts().empty());
    EXPECT_EQ(smallWindowNeedClose, 1);
    // ... for the next window, which closes the first window of its own title.
    Window* next = open(5);
    EXPECT_EQ(next->title(), "Display");
    EXPECT_EQ(
        scripts->texts(),
        std::vector<std::string>{"tell application \"Xelo\"\ntry\nclose the window \"Display\"\nend try\nend "
                                 "tell"});
    EXPECT_EQ(smallWindowNeedClose, 0);
    // The class-wide controller has no window: its requests only serve the flags.
    closeAllWindowX = 1;
    WindowController::sharedWindowController().setTheWindow(1);
    EXPECT_EQ(closeAllWindowX, 0);
}

TEST_F(PreferencesWindow, FramesGoToBoundsPreferenceAndComeBackFromADocument) {
    Window* w = open(4);
    w->setFrame(NSMakeRect(31, 42, 700, 400));
    EXPECT_EQ(boundsPreference, (WindowFrame{31, 42, 700, 400}));
    // A brain note's frame reaches the next window through the reader's hook.
    documentHooks().setWframe(WindowKind::Preferences, {50, 60, 789, 515});
    EXPECT_EQ(setWframeCotrolPreferenceX, 1);
    ASSERT_TRUE(platform::InterfaceRegistry::shared().load("Preferences"));
    EXPECT_EQ(newest()->frame(), NSMakeRect(50, 60, 789, 515));
    // Panes follow a resized window.
    Window* n = newest();
    n->setFrame(NSMakeRect(50, 60, 900, 600));
    WindowController* c = controllerOf(n);
    EXPECT_EQ(c->multipleNibTabView->frame().size.width, 900);
    auto* page = c->multipleNibTabView->pageAtIndex(c->multipleNibTabView->indexOfSelectedTabViewItem());
    EXPECT_EQ(page->subviews().front()->frame().size.width, 900);
}
