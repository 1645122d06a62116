#include "desktop/shell/launch_windows.h"

#include <algorithm>

#include "desktop/preferences/WindowController.h"
#include "desktop/preferences/globals.h"
#include "desktop/shell/AMAppController.h"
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

void addPreferencesMenu(platform::Menu& bar) {
    platform::Menu* menu = bar.addSubmenu("Preferences");
    using Command = void (AMAppController::*)(platform::Control*);
    // The tabs in the order of the window's tab view, then the preference files.
    static constexpr struct {
        int tab;
        Command command;
    } kTabs[] = {
        {1, &AMAppController::setControlPanelAction},  {2, &AMAppController::setPreSetAction},
        {3, &AMAppController::setDeviceAction},        {4, &AMAppController::setAnalyzeAction},
        {5, &AMAppController::setDisplayAction},       {6, &AMAppController::setInternetAction},
        {7, &AMAppController::setBrainPeakMIDIAction}, {8, &AMAppController::setBrainRhythmAction},
        {12, &AMAppController::setExPortAction},
    };
    static_assert(std::size(kTabs) == kPreferencePanes);
    auto on = [](Command command) {
        return [command](platform::Control* sender) {
            (AMAppController::sharedAMAppController().*command)(sender);
        };
    };
    for (const auto& t : kTabs) menu->addItem(preferenceTab(t.tab)->title, on(t.command));
    menu->addSeparator();
    menu->addItem("Load Preferences...", on(&AMAppController::setLoadPreferenceAction));
    menu->addItem("Save Preferences...", on(&AMAppController::setSavePreferenceAction));
}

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
