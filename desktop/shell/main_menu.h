#pragma once
// The main menu: the interface "MainMenu" makes the menu instance of AMAppController (its
// init is the first in the process, so it holds the observers) and fills the menu bar from
// one table per menu, each row a title bound to a command and, for items the controller
// ticks, to an outlet of the menu instance. Load it before the launch. Main thread only.
#include <span>
#include <string>

#include "desktop/shell/menu_outlets.h"

namespace platform {
class Control;
class Menu;
}  // namespace platform
class AMAppController;

// What choosing a row does, given the menu instance.
using MenuCommand = void (*)(AMAppController& menuInstance, platform::Control* sender);

struct MenuRow {
    const char* title = nullptr;  // none: a separator
    MenuCommand command = nullptr;
    MenuOutlet outlet = MenuOutlet::none;
    const char* key = nullptr;           // key equivalent (Ctrl+key)
    std::span<const MenuRow> submenu{};  // a row that opens a submenu
};

struct MenuTable {
    const char* title;
    std::span<const MenuRow> rows;
};

// The menus of the menu bar, left to right.
std::span<const MenuTable> mainMenuTables();

// Registers the builder of "MainMenu" (owner-less).
void registerMainMenuInterface();
// Loads "MainMenu" (registering it first when needed): makes the menu instance on the
// first load and (re)builds the menu bar. Later loads rebuild the bar on the same instance.
void loadMainMenu();
// Empties the menu bar; the menu instance lets go of the items first, so that nothing it
// ticks later reaches an item that is gone.
void unloadMainMenu();
// The menu instance; null before the first load.
AMAppController* menuInstance();

// Adds the menu of that title from its table to a menu bar (bound to the menu instance,
// made when missing); returns it, or null for an unknown title.
platform::Menu* addMainMenuTable(platform::Menu& bar, const char* title);

// The items that start another program: Sound > Start Xelosound A..C, Window > Glidewave.
// While the program starts, its item says so (kStartingMark after its title) and is
// disabled. Main thread only.
inline constexpr const char* kStartingMark = " (starting...)";
void showProgramStarting(const std::string& program, bool starting);
