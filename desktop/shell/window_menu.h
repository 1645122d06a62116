#pragma once
// The "Window" menu of the main menu: the commands that open the analysis windows, then a
// separator (the stand-in menu lists the windows below it). Made when missing; the commands
// go first, each once. Main thread only.
namespace platform {
class Menu;
}

// The tag of the command items (the window list below them carries window numbers).
inline constexpr int kWindowCommandTag = -1;

// Adds the window commands to the main menu's "Window" menu (made when missing) and
// returns that menu.
platform::Menu& installWindowMenu();
