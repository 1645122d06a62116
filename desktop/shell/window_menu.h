#pragma once
// The "Window" menu of the main menu: the commands that open the analysis windows (the
// main menu's "Window" table), then a separator, then the list of open windows
// (stand_in_menu.h keeps it up to date). Main thread only.
namespace platform {
class Menu;
}

// The tag of the command items (the window list below them carries window numbers).
inline constexpr int kWindowCommandTag = -1;

// The main menu's "Window" menu; the main menu is loaded when the menu bar has none.
platform::Menu& installWindowMenu();
// How many items the commands take before the separator.
int windowMenuCommandCount();
