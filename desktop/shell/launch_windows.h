#pragma once
// The windows a display shows at launch, until the launch opens the raw-wave window: the
// Preferences window on the transport panel's tab ("Control Panel", floating) and on the
// port pane's tab ("Device"), placed along the top of the screen. Each is a Preferences
// window like any other: closed, it goes; the Preferences menu opens one again. Main
// thread only.
#include <vector>

#include "platform/appkit/geometry.h"

namespace platform {
class Menu;
class Window;
}  // namespace platform

class LaunchWindows {
  public:
    // Opens both windows, places them and makes the control panel the key window.
    void show();
    // The launch windows still open.
    std::vector<platform::Window*> windows() const;

  private:
    std::vector<int> numbers_;  // window numbers: a closed window is not looked at again
};

// Adds the "Preferences" menu to the menu bar: one item per tab, each opening a window on
// it as the tab commands do, then loading and saving the all-preferences file.
void addPreferencesMenu(platform::Menu& bar);

// Places windows left to right along the top of the screen area, `gap` apart and from
// its edges. A window that does not fit beside the row so far starts a new row below it;
// one that fits nowhere is stacked a title bar's height below and right of the one
// before. Every window keeps its top-left corner on the screen.
void placeSideBySide(const std::vector<platform::Window*>& windows, platform::Rect screen, double gap = 8);
