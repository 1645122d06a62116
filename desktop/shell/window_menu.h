#pragma once
// The "Window" menu of the main menu: the commands that open the analysis windows. Made
// when missing; the commands go first, each once. Main thread only.
namespace platform {
class Menu;
}

// Adds the window commands to the main menu's "Window" menu (made when missing) and
// returns that menu.
platform::Menu& installWindowMenu();
