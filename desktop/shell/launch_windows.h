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
    // Lays out the screen at launch with the windows the launch opened besides (`others`,
    // the raw-wave window then the note): the control panel at the top left, the device
    // pane whole at the bottom right in front of the others, the first other below the
    // control panel, each later one at the top right (below the control panel if it lies
    // there). Every title bar stays clear of the windows in front of it: a later window goes
    // behind the others where its title bar is clear of them, else in front of them below
    // their title bars. Windows that keep a place of their own (`keepers`, a sound
    // instance's control window) stay where they are unless a window of the layout covers
    // their title bar; such a one moves the shortest way that clears it (below, right or
    // left of what covers it), and is laid out as a later other only where none does.
    // With `shortestWay` off, a covered keeper is laid out as a later other straight away
    // (the windows a note reopens keep their order so).
    void arrange(const std::vector<platform::Window*>& others, double gap = 8,
                 const std::vector<platform::Window*>& keepers = {}, bool shortestWay = true);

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
