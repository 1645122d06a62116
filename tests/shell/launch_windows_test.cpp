// The windows shown at launch and the stand-in menu bar, headless: where the windows go on
// the screens the program is tried on, and how a closed window comes back.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "desktop/acquisition/globals.h"
#include "desktop/shell/launch_windows.h"
#include "desktop/shell/shell_hooks.h"
#include "desktop/shell/stand_in_menu.h"
#include "desktop/shell/window_menu.h"
#include "desktop/transport/SetPortView.h"
#include "platform/appkit/appkit.h"
#include "platform/foundation/runloop.h"
#include "tests/support/screen_run.h"

using platform::Application;
using platform::NSMakeRect;
using platform::Rect;
using platform::Window;

namespace {

class LaunchWindowsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::RunLoop::bindMainThread();
        platform::RunLoop::main().reset();
        firstTimeRun = 0;  // no worker threads
        Application::shared().reset();
        registerTransportInterfaces();
    }
    void TearDown() override {
        for (Window* w : Application::shared().windows()) w->close();
        platform::RunLoop::main().runOnce();
        Application::shared().reset();
        Application::shared().setScreenFrame(NSMakeRect(0, 0, 1280, 800));
        shellHooks().terminate = nullptr;
    }
};

bool inside(Rect inner, Rect outer) {
    return inner.minX() >= outer.minX() && inner.minY() >= outer.minY() && inner.maxX() <= outer.maxX() &&
           inner.maxY() <= outer.maxY();
}

bool overlap(Rect a, Rect b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

}  // namespace

TEST_F(LaunchWindowsTest, BothWindowsFitEachScreenWholeWithoutCoveringEachOther) {
    for (const ScreenSize& size : kScreenSizes) {
        SCOPED_TRACE(size.name());
        Application::shared().reset();
        Application::shared().setScreenFrame(NSMakeRect(0, 0, size.width, size.height));
        LaunchWindows launch;
        launch.show();
        const std::vector<Window*> windows = launch.windows();
        ASSERT_EQ(windows.size(), 2u);
        EXPECT_EQ(windows[0]->title(), "Control Panel");
        EXPECT_EQ(windows[1]->title(), "Device");
        const Rect screen = Application::shared().visibleScreenFrame();
        for (Window* w : windows) {
            EXPECT_TRUE(w->isVisible());
            EXPECT_TRUE(inside(w->frame(), screen)) << w->title();
        }
        // The control panel floats over the other windows; the device pane is a normal one.
        EXPECT_TRUE(windows[0]->isFloating());
        EXPECT_FALSE(windows[1]->isFloating());
        EXPECT_FALSE(overlap(windows[0]->frame(), windows[1]->frame()));
        EXPECT_TRUE(windows[0]->isKeyWindow());
    }
}

TEST_F(LaunchWindowsTest, PlacementFillsRowsThenStacksWhatFitsNowhere) {
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> sizes;  // width, height
        Rect screen;
        std::vector<std::pair<double, double>> topLefts;
    };
    const Case cases[] = {
        {"SideBySide", {{300, 200}, {400, 300}}, NSMakeRect(0, 0, 1000, 700), {{8, 692}, {316, 692}}},
        // The third does not fit beside the others: a new row below the taller one.
        {"NewRow",
         {{300, 200}, {400, 300}, {500, 100}},
         NSMakeRect(0, 0, 800, 700),
         {{8, 692}, {316, 692}, {8, 384}}},
        // No room below either: stacked a title bar down and right of the one before.
        {"Stacked", {{440, 500}, {560, 400}}, NSMakeRect(0, 0, 800, 578), {{8, 570}, {30, 548}}},
        // Larger than the screen: the top-left corner stays on it.
        {"TooBig", {{900, 900}}, NSMakeRect(0, 0, 800, 578), {{0, 578}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<Window>> owned;
        std::vector<Window*> windows;
        for (auto [w, h] : c.sizes) {
            owned.push_back(std::make_unique<Window>(NSMakeRect(0, 0, w, h)));
            windows.push_back(owned.back().get());
        }
        placeSideBySide(windows, c.screen);
        for (size_t i = 0; i < windows.size(); ++i) {
            EXPECT_EQ(windows[i]->frame().minX(), c.topLefts[i].first) << i;
            EXPECT_EQ(windows[i]->frame().maxY(), c.topLefts[i].second) << i;
        }
    }
}

TEST_F(LaunchWindowsTest, TheMenuBarReopensClosedWindowsListsTheOthersAndQuits) {
    LaunchWindows launch;
    launch.show();
    installStandInMenu([&launch] { return launch.windows(); });
    platform::Menu& bar = Application::shared().mainMenu();
    ASSERT_NE(bar.itemWithTitle("Xelo"), nullptr);
    platform::Menu* windowMenu = bar.itemWithTitle("Window")->submenu();
    ASSERT_NE(windowMenu, nullptr);
    // The list follows the window commands and their separator.
    const int first = windowMenuCommandCount() + 1;
    auto listed = [first](const platform::Menu& m) { return m.numberOfItems() - first; };

    windowMenu->update();
    ASSERT_EQ(listed(*windowMenu), 2);
    EXPECT_EQ(windowMenu->itemAtIndex(first + 0)->title(), "Control Panel");
    EXPECT_EQ(windowMenu->itemAtIndex(first + 1)->title(), "Device");
    // Every window closed: they go from the list, and the Preferences menu opens a window
    // on a tab again.
    for (Window* w : launch.windows()) w->performClose();
    platform::RunLoop::main().runOnce();
    EXPECT_TRUE(Application::shared().windows().empty());
    windowMenu->update();
    EXPECT_EQ(listed(*windowMenu), 0);
    addPreferencesMenu(bar);
    platform::Menu* preferences = bar.itemWithTitle("Preferences")->submenu();
    ASSERT_NE(preferences, nullptr);
    ASSERT_EQ(preferences->numberOfItems(), 12);
    EXPECT_EQ(preferences->itemAtIndex(0)->title(), "Control Panel");
    EXPECT_EQ(preferences->itemAtIndex(8)->title(), "External Port");
    EXPECT_EQ(preferences->itemAtIndex(11)->title(), "Save Preferences...");
    preferences->performActionForItemAtIndex(2);
    ASSERT_EQ(Application::shared().windows().size(), 1u);
    Window* device = Application::shared().windows().front();
    EXPECT_EQ(device->title(), "Device");
    EXPECT_TRUE(device->isKeyWindow());
    windowMenu->update();
    ASSERT_EQ(listed(*windowMenu), 1);
    EXPECT_EQ(windowMenu->itemAtIndex(first + 0)->state(), platform::NSOnState);
    device->close();
    windowMenu->update();

    // Another open window follows the kept ones; it goes from the list when it closes.
    Window other(NSMakeRect(0, 0, 200, 100), platform::NSTitledWindowMask, "GUI Check");
    other.orderFront();
    windowMenu->update();
    ASSERT_EQ(listed(*windowMenu), 1);
    EXPECT_EQ(windowMenu->itemAtIndex(first + 0)->title(), "GUI Check");
    platform::MenuItem* kept = windowMenu->itemAtIndex(first + 0);
    windowMenu->update();
    EXPECT_EQ(windowMenu->itemAtIndex(first + 0), kept);  // nothing changed: the items stay
    other.close();
    windowMenu->update();
    EXPECT_EQ(listed(*windowMenu), 0);

    // Quit: the same road as the quit script.
    platform::MenuItem* quit = bar.itemWithTitle("Xelo")->submenu()->itemWithTitle("Quit Xelo");
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->keyEquivalent(), "q");
    int quits = 0;
    shellHooks().terminate = [&quits] { ++quits; };
    quit->sendAction();
    EXPECT_EQ(quits, 1);
}

// A sound instance's control window keeps its own place (its origin is made for wide screens)
// unless the launch layout covers its title bar, as on a screen narrower than that origin.
TEST_F(LaunchWindowsTest, AControlWindowKeepsItsPlaceUnlessTheLayoutCoversItsTitleBar) {
    struct Case {
        const char* name;
        Rect screen;
        Rect control;  // where the control window stands before the layout
        bool keepsItsPlace;
        bool justClearOfThePanel;  // moved no further than to the control panel's right edge
    };
    const Case cases[] = {
        // The origin beyond a narrow screen, fitted onto it: under the control panel.
        {"Narrow", NSMakeRect(0, 0, 1024, 768), NSMakeRect(388, 668, 636, 90), false, false},
        // A wide screen: clear of every launch window.
        {"Wide", NSMakeRect(0, 0, 2560, 1440), NSMakeRect(1920, 1300, 636, 90), true, false},
        // Its title bar under the control panel's right part: it steps just clear of it,
        // not over to the far side of the screen.
        {"UnderThePanelsEdge", NSMakeRect(0, 0, 1920, 1080), NSMakeRect(646, 900, 636, 90), false, true},
    };
    auto titleBar = [](const Window& w) {
        const Rect f = w.frame();
        return NSMakeRect(f.minX(), f.maxY() - platform::kTitleBarHeight, f.size.width, platform::kTitleBarHeight);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Application::shared().reset();
        Application::shared().setScreenFrame(c.screen);
        Window control(c.control, platform::NSTitledWindowMask, "RerizEreri Monitor Control Window : C");
        control.orderFront();
        LaunchWindows launch;
        launch.show();
        Window note(NSMakeRect(0, 0, 480, 500), platform::NSTitledWindowMask, "Untitled");
        note.orderFront();
        launch.arrange({&note}, 8, {&control});
        if (c.keepsItsPlace) {
            EXPECT_EQ(control.frame().minX(), c.control.minX());
            EXPECT_EQ(control.frame().maxY(), c.control.maxY());
        }
        if (c.justClearOfThePanel) {
            // Straight down below the panel or straight right of it, whichever is shorter.
            ASSERT_FALSE(launch.windows().empty());
            const Rect panel = launch.windows().front()->outerFrame();
            const double down = c.control.maxY() - (panel.minY() - 8), right = panel.maxX() + 8 - c.control.minX();
            const double dx = control.frame().minX() - c.control.minX(), dy = c.control.maxY() - control.frame().maxY();
            EXPECT_TRUE((dx == 0 && dy > 0) || (dy == 0 && dx > 0)) << dx << ", " << dy;
            EXPECT_LE(dx + dy, std::min(down, right));
        }
        EXPECT_TRUE(inside(control.frame(), Application::shared().visibleScreenFrame()));
        // Nothing in front of it covers its title bar.
        const std::vector<Window*> order = Application::shared().windows();
        const auto at = std::find(order.begin(), order.end(), &control);
        ASSERT_NE(at, order.end());
        for (auto front = order.begin(); front != at; ++front)
            EXPECT_FALSE(overlap(titleBar(control), (*front)->frame())) << (*front)->title();
        note.close();
        control.close();
    }
}
