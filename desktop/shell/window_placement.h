#pragma once
// Where the shell's own tool windows first stand. Main thread only.
#include <memory>
#include <string>

#include "platform/appkit/window.h"

// A titled, closable and miniaturisable window whose content is width x height, its top-left
// corner `inset` in from the top left of the visible screen, so the title bar stays on it.
inline std::unique_ptr<platform::Window> makeToolWindowAtTopLeft(double width, double height, double inset,
                                                                 const std::string& title) {
    const platform::Rect screen = platform::Application::shared().visibleScreenFrame();
    return std::make_unique<platform::Window>(
        platform::NSMakeRect(
            screen.origin.x + inset,
            screen.origin.y + screen.size.height - height - platform::kTitleBarHeight - inset, width,
            height + platform::kTitleBarHeight),
        platform::NSTitledWindowMask | platform::NSClosableWindowMask | platform::NSMiniaturizableWindowMask,
        title);
}
