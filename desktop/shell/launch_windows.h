#pragma once
// The windows a display shows at launch, until the Preferences window holds the panes:
// the transport panel as "Control Panel" and the port pane as "Device", the titles their
// Preferences tabs give them, each window holding its pane alone, side by side along the
// top of the screen. Main thread only.
#include <memory>
#include <vector>

#include "platform/appkit/geometry.h"

namespace platform {
class Window;
}
class TypeTextHere;
class SetPortView;

class LaunchWindows {
  public:
    LaunchWindows();
    ~LaunchWindows();
    LaunchWindows(const LaunchWindows&) = delete;
    LaunchWindows& operator=(const LaunchWindows&) = delete;

    // Loads both panes, puts each in its window, places and shows them.
    void show();
    // The windows shown, open or closed since (a closed one can be shown again).
    std::vector<platform::Window*> windows() const;

  private:
    // The panes go before their windows, which own the views.
    std::unique_ptr<platform::Window> controlPanel_;
    std::unique_ptr<platform::Window> device_;
    std::unique_ptr<TypeTextHere> transport_;
    std::unique_ptr<SetPortView> port_;
};

// Places windows left to right along the top of the screen area, `gap` apart and from
// its edges. A window that does not fit beside the row so far starts a new row below it;
// one that fits nowhere is stacked a title bar's height below and right of the one
// before. Every window keeps its top-left corner on the screen.
void placeSideBySide(const std::vector<platform::Window*>& windows, platform::Rect screen, double gap = 8);
