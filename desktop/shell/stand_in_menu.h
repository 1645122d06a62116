#pragma once
// The list of windows in the main menu's "Window" menu, below its commands, so that closing
// every window still leaves a way to bring the kept ones back. Main thread only.
#include <functional>
#include <vector>

namespace platform {
class Window;
class Menu;
}  // namespace platform

// `kept` gives the windows the program keeps for the whole run (the launch windows): they
// are listed open or closed, and choosing one shows it again. The other open windows
// follow them. The key window's item is ticked. The main menu is loaded when missing.
void installStandInMenu(std::function<std::vector<platform::Window*>()> kept);

// The "Window" menu's items for these windows (kept ones first, then every other open
// window), brought up to date in place: items are made again only when the list changed.
void updateWindowMenu(platform::Menu& menu, const std::vector<platform::Window*>& kept);
