#include "desktop/shell/launch_windows.h"

#include <algorithm>

#include "desktop/preferences/WindowController.h"
#include "desktop/preferences/globals.h"
#include "desktop/shell/AMAppController.h"
#include "desktop/shell/main_menu.h"
#include "platform/appkit/menu.h"
#include "platform/appkit/window.h"

void LaunchWindows::show() {
    registerPreferencesInterfaces();
    AMAppController opener;  // as the menu instance: no observers of its own
    numbers_.clear();
    for (int tab : {1, 3}) {
        // Each launch window takes its tab's title: the first-window title ("Preferences")
        // belongs to a window opened on another tab first, which the launch windows are.
        if (tab != 1) firstTimeOpenPreference = 0;
        opener.showPanelX(tab);
        if (platform::Window* opened = platform::Application::shared().keyWindow())
            numbers_.push_back(opened->windowNumber());
    }
    placeSideBySide(windows(), platform::Application::shared().visibleScreenFrame());
    if (!windows().empty()) windows().front()->makeKeyWindow();
}

std::vector<platform::Window*> LaunchWindows::windows() const {
    std::vector<platform::Window*> out;
    for (int number : numbers_)
        if (platform::Window* w = platform::Application::shared().windowWithNumber(number)) out.push_back(w);
    return out;
}

void addPreferencesMenu(platform::Menu& bar) { addMainMenuTable(bar, "Preferences"); }

void placeSideBySide(const std::vector<platform::Window*>& windows, platform::Rect screen, double gap) {
    const double rowStart = screen.minX() + gap;
    double left = rowStart;
    double top = screen.maxY() - gap;
    double rowBottom = top;  // the lowest bottom edge of the row so far
    platform::Window* previous = nullptr;
    for (platform::Window* w : windows) {
        const platform::Size size = w->frame().size;
        if (previous && left + size.width > screen.maxX() - gap) {
            if (rowBottom - gap - size.height >= screen.minY() + gap) {
                left = rowStart;
                top = rowBottom - gap;
                rowBottom = top;
            } else {
                left = previous->frame().minX() + platform::kTitleBarHeight;
                top = previous->frame().maxY() - platform::kTitleBarHeight;
            }
        }
        const double x = std::max(screen.minX(), std::min(left, screen.maxX() - size.width));
        const double y = std::min(screen.maxY(), std::max(top, screen.minY() + size.height));
        w->setFrameTopLeftPoint({x, y});
        rowBottom = std::min(rowBottom, y - size.height);
        left = x + size.width + gap;
        previous = w;
    }
}
