#pragma once
// The menu bar until the program's main menu is built (which replaces it wholesale): a
// "Xelo" menu with "Quit Xelo" (Ctrl+Q), and a "Window" menu listing the windows, so that
// closing every window still leaves a way to open them again and to quit. Main thread.
#include <functional>
#include <vector>

namespace platform {
class Window;
class Menu;
}  // namespace platform

// `kept` gives the windows the program keeps for the whole run (the launch windows): they
// are listed open or closed, and choosing one shows it again. The other open windows
// follow them. The key window's item is ticked. Quitting asks for the termination.
void installStandInMenu(std::function<std::vector<platform::Window*>()> kept);

// The "Window" menu's items for these windows (kept ones first, then every other open
// window), brought up to date in place: items are made again only when the list changed.
void updateWindowMenu(platform::Menu& menu, const std::vector<platform::Window*>& kept);
