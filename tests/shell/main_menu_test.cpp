// The main menu: its tables bound to the menu instance, radio groups, the shared
// instance that ticks nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <span>
#include <string>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/globals.h"
#include "desktop/shell/AMAppController.h"
#include "desktop/shell/AMCopyAController.h"
#include "desktop/shell/main_menu.h"
#include "desktop/shell/window_menu.h"
#include "desktop/screen-grab/MainController.h"
#include "platform/appkit/menu.h"
#include "platform/appkit/window.h"
#include "platform/capture/screen_capture.h"
#include "tests/support/test_output.h"

namespace {

class MainMenuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SampleSpeed = 120;
        AMSerialPort::sharedAMSerialPort().initMalloc(2000);
        loadMainMenu();
    }
    void TearDown() override {
        unloadMainMenu();
        AMSerialPort::sharedAMSerialPort().initMalloc(432000);
    }
    static platform::Menu& bar() { return platform::Application::shared().mainMenu(); }
};

// Every item in the tree below a menu, with its submenus.
void collect(const platform::Menu& menu, std::vector<platform::MenuItem*>& out) {
    for (const auto& item : menu.items()) {
        out.push_back(item.get());
        if (item->submenu()) collect(*item->submenu(), out);
    }
}

void checkRows(std::span<const MenuRow> rows, const std::string& where, std::set<int>& outlets) {
    std::set<std::string> titles;
    for (const MenuRow& row : rows) {
        if (!row.title) continue;
        // The GUI script and the user find items by title: unique within their menu.
        EXPECT_TRUE(titles.insert(row.title).second) << where << ": " << row.title;
        if (!row.submenu.empty()) {
            EXPECT_EQ(row.command, nullptr) << row.title;
            checkRows(row.submenu, where + " > " + row.title, outlets);
            continue;
        }
        EXPECT_NE(row.command, nullptr) << where << ": " << row.title;
        if (row.outlet != MenuOutlet::none) {
            EXPECT_TRUE(outlets.insert(static_cast<int>(row.outlet)).second) << "bound twice: " << row.title;
        }
    }
}

}  // namespace

TEST_F(MainMenuTest, EveryRowIsBoundAndEveryOutletConnectedOnceOnTheMenuInstance) {
    std::set<int> outlets;
    for (const MenuTable& t : mainMenuTables()) checkRows(t.rows, t.title, outlets);
    EXPECT_EQ(outlets.size(), kMenuOutletCount);

    AMAppController* menu = menuInstance();
    ASSERT_NE(menu, nullptr);
    std::vector<platform::MenuItem*> items;
    collect(bar(), items);
    for (size_t i = 0; i < kMenuOutletCount; ++i) {
        platform::MenuItem* outlet = menu->menuItem(static_cast<MenuOutlet>(i));
        ASSERT_NE(outlet, nullptr) << i;
        EXPECT_NE(std::find(items.begin(), items.end(), outlet), items.end()) << i;
        // The shared instance has no menu items.
        EXPECT_EQ(AMAppController::sharedAMAppController().menuItem(static_cast<MenuOutlet>(i)), nullptr);
    }
    // The menu bar in table order; the existing rows kept their titles.
    ASSERT_EQ(bar().numberOfItems(), static_cast<int>(mainMenuTables().size()));
    for (const char* path : {"Xelo", "Preferences", "Window", "Buffer", "Test Signal"})
        EXPECT_NE(bar().itemWithTitle(path), nullptr) << path;
    EXPECT_NE(bar().itemWithTitle("Xelo")->submenu()->itemWithTitle("Quit Xelo"), nullptr);
    EXPECT_NE(bar().itemWithTitle("Preferences")->submenu()->itemWithTitle("Device"), nullptr);
    EXPECT_NE(bar().itemWithTitle("Window")->submenu()->itemWithTitle("Composition Graph: Butterfly"),
              nullptr);
    // The dialogs are connected on the menu instance only.
    EXPECT_NE(menu->GoToTimePointWindow, nullptr);
    EXPECT_NE(menu->SetMaxBufferHHField, nullptr);
    EXPECT_EQ(AMAppController::sharedAMAppController().SetMaxBufferWindow, nullptr);
}

TEST_F(MainMenuTest, ChoosingARadioItemTicksExactlyThatItemOfItsGroup) {
    AMAppController& menu = *menuInstance();
    // The image auto-save modes tick once their grab gave an image; the images are saved
    // in a home of the test's own.
    const std::string home = (testOutputFolder("shell") / "main-menu-home").string();
    std::filesystem::create_directories(home + "/Desktop");
    const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", home.c_str(), 1);
    auto grabs = std::make_unique<platform::capture::ScriptedCapture>();
    for (int i = 0; i < 4; ++i) grabs->pushColour(8, 8, 0, 0, 0);
    platform::capture::setScreenCaptureBackend(std::move(grabs));
    registerVideoInterfaces();
    registerCopyFrameInterface();
    for (const MenuRadioGroup& group : menu_groups::kAll) {
        // The last item first: the buffers end at 3 minutes before the test signals fill them.
        for (int chosen = group.count - 1; chosen >= 0; chosen -= group.count - 1) {
            const auto outlet = static_cast<MenuOutlet>(static_cast<int>(group.first) + chosen);
            platform::MenuItem* item = menu.menuItem(outlet);
            ASSERT_NE(item, nullptr);
            item->sendAction();
            int ticked = 0;
            for (int i = 0; i < group.count; ++i)
                ticked +=
                    menu.menuItem(static_cast<MenuOutlet>(static_cast<int>(group.first) + i))->state() ==
                    platform::NSOnState;
            EXPECT_EQ(ticked, 1) << item->title();
            EXPECT_EQ(item->state(), platform::NSOnState) << item->title();
        }
    }
    platform::capture::setScreenCaptureBackend(nullptr);
    for (platform::Window* w : platform::Application::shared().windows()) w->close();
    if (!oldHome.empty()) setenv("HOME", oldHome.c_str(), 1);
}

TEST_F(MainMenuTest, TheSharedInstanceChangesTheGlobalsButTicksNothing) {
    AMAppController& menu = *menuInstance();
    menu.setMaxTime5mAction(nullptr);
    platform::MenuItem* fiveMinutes = menu.menuItem(MenuOutlet::setMaxTime5mMenuItem);
    ASSERT_EQ(fiveMinutes->state(), platform::NSOnState);
    AMAppController::sharedAMAppController().setMaxTime3mAction(nullptr);
    EXPECT_EQ(maxploop.load(), 180 * 120);
    EXPECT_EQ(fiveMinutes->state(), platform::NSOnState);
    EXPECT_EQ(menu.menuItem(MenuOutlet::setMaxTime3mMenuItem)->state(), platform::NSOffState);
}

TEST_F(MainMenuTest, TheWindowMenuListsWindowsBelowItsCommandsAndTheBarReloadsOnTheSameInstance) {
    AMAppController* first = menuInstance();
    platform::Menu& windows = installWindowMenu();
    EXPECT_EQ(windows.numberOfItems(), windowMenuCommandCount() + 1);
    EXPECT_TRUE(windows.itemAtIndex(windowMenuCommandCount())->isSeparatorItem());
    for (int i = 0; i < windowMenuCommandCount(); ++i)
        EXPECT_EQ(windows.itemAtIndex(i)->tag(), kWindowCommandTag) << windows.itemAtIndex(i)->title();
    loadMainMenu();
    EXPECT_EQ(menuInstance(), first);
    // The ticks follow the new items.
    EXPECT_EQ(first->menuItem(MenuOutlet::setMaxTime1hMenuItem),
              bar().itemWithTitle("Buffer")->submenu()->itemWithTitle("1 Hour"));
}
