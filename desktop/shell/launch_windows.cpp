#include "desktop/shell/launch_windows.h"

#include <algorithm>
#include <cmath>
#include <optional>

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

namespace {

bool overlaps(const platform::Rect& a, const platform::Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

// The title bar and the menu bar under it.
platform::Rect titleBarOf(const platform::Window& w) { return w.titleStrip(); }

}  // namespace

void LaunchWindows::arrange(const std::vector<platform::Window*>& others, double gap,
                            const std::vector<platform::Window*>& keepers, bool shortestWay) {
    const std::vector<platform::Window*> launch = windows();
    platform::Window* panel = launch.size() > 0 ? launch[0] : nullptr;
    platform::Window* device = launch.size() > 1 ? launch[1] : nullptr;
    // The monitor the control panel is on (windows are placed as they cover the screen,
    // the window manager's title bars included).
    const platform::Rect screen =
        panel ? platform::Application::shared().visibleFrameOfScreenWith(panel->outerFrame())
              : platform::Application::shared().visibleScreenFrame();
    auto topLeftOnScreen = [&](platform::Window& w, double x, double top) {
        const platform::Size size = w.outerFrame().size;
        x = std::max(screen.minX(), std::min(x, screen.maxX() - size.width));
        top = std::min(screen.maxY(), std::max(top, screen.minY() + size.height));
        w.setOuterFrameTopLeftPoint({x, top});
    };
    if (panel) topLeftOnScreen(*panel, screen.minX() + gap, screen.maxY() - gap);
    if (device) topLeftOnScreen(*device, screen.maxX(), screen.minY() + device->outerFrame().size.height);
    const double belowPanel = panel ? panel->outerFrame().minY() - gap : screen.maxY() - gap;
    std::vector<platform::Window*> placed;
    std::vector<platform::Window*> backToFront;
    auto titleBarClearOfPlaced = [&](platform::Window& w) {
        return std::none_of(placed.begin(), placed.end(),
                            [&](platform::Window* o) { return overlaps(titleBarOf(w), o->outerFrame()); });
    };
    // A later window: at the top right, below the control panel if it lies there, then
    // behind the others where its title bar is clear of them, else in front of them below
    // their title bars.
    auto placeLater = [&](platform::Window& w) {
        topLeftOnScreen(w, screen.maxX(), screen.maxY() - gap);
        if (panel && overlaps(titleBarOf(w), panel->outerFrame()))
            topLeftOnScreen(w, w.outerFrame().minX(), belowPanel);
        if (titleBarClearOfPlaced(w)) {
            // Its title bar shows where it is: it goes behind the others.
            backToFront.insert(backToFront.begin(), &w);
        } else {
            for (size_t step = 0; step <= placed.size(); ++step) {
                double top = w.outerFrame().maxY();
                for (platform::Window* o : placed)
                    if (overlaps(w.outerFrame(), titleBarOf(*o)))
                        top = std::min(top, o->titleStrip().minY() - 1);
                if (top == w.outerFrame().maxY()) break;
                topLeftOnScreen(w, w.outerFrame().minX(), top);
            }
            backToFront.push_back(&w);
        }
        placed.push_back(&w);
    };
    for (platform::Window* w : others) {
        if (placed.empty()) {
            topLeftOnScreen(*w, screen.minX() + gap, belowPanel);
            backToFront.push_back(w);
            placed.push_back(w);
            continue;
        }
        placeLater(*w);
    }
    // A window that keeps its own place moves only as far as its title bar needs to come
    // clear: below, right or left of what covers it, whichever is the shortest way on the
    // screen; only where none is clear does it go where a later window would.
    // Nor does its move cover the title bar of a window already laid out.
    auto shiftClear = [&](platform::Window& w) {
        std::vector<platform::Window*> obstacles = placed;
        if (panel) obstacles.push_back(panel);
        if (device) obstacles.push_back(device);
        const platform::Rect outer = w.outerFrame();
        const platform::Rect strip = titleBarOf(w);
        auto shifted = [](platform::Rect r, double dx, double dy) {
            return platform::NSMakeRect(r.minX() + dx, r.minY() + dy, r.size.width, r.size.height);
        };
        auto clearAt = [&](double dx, double dy) {
            const platform::Rect movedStrip = shifted(strip, dx, dy), movedFrame = shifted(outer, dx, dy);
            const bool stripClear = std::none_of(obstacles.begin(), obstacles.end(), [&](platform::Window* o) {
                return o != &w && overlaps(movedStrip, o->outerFrame());
            });
            const bool coversNone = (dx == 0 && dy == 0) ||
                                    std::none_of(placed.begin(), placed.end(), [&](platform::Window* o) {
                                        return o != &w && overlaps(movedFrame, titleBarOf(*o));
                                    });
            return stripClear && coversNone;
        };
        if (clearAt(0, 0)) {
            placed.push_back(&w);
            return;
        }
        if (!shortestWay) {
            placeLater(w);
            return;
        }
        std::vector<platform::Point> tops;  // candidate top-left corners of the outer frame
        for (platform::Window* o : obstacles) {
            if (o == &w || !overlaps(strip, o->outerFrame())) continue;
            const platform::Rect f = o->outerFrame();
            tops.push_back({outer.minX(), f.minY() - gap});
            tops.push_back({f.maxX() + gap, outer.maxY()});
            tops.push_back({f.minX() - gap - outer.size.width, outer.maxY()});
        }
        std::optional<platform::Point> best;
        double shortest = 0;
        for (platform::Point top : tops) {
            top.x = std::max(screen.minX(), std::min(top.x, screen.maxX() - outer.size.width));
            top.y = std::min(screen.maxY(), std::max(top.y, screen.minY() + outer.size.height));
            const double dx = top.x - outer.minX(), dy = top.y - outer.maxY();
            if (!clearAt(dx, dy)) continue;
            const double distance = std::hypot(dx, dy);
            if (!best || distance < shortest) {
                best = top;
                shortest = distance;
            }
        }
        if (!best) {
            placeLater(w);
            return;
        }
        w.setOuterFrameTopLeftPoint(*best);
        placed.push_back(&w);
    };
    for (platform::Window* w : keepers) shiftClear(*w);
    // Back to front: the others, the device pane, the control panel (which floats above
    // them all anyway).
    for (platform::Window* w : backToFront) w->orderFront();
    if (device) device->orderFront();
    if (panel) panel->makeKeyAndOrderFront();
}

void addPreferencesMenu(platform::Menu& bar) { addMainMenuTable(bar, "Preferences"); }

void placeSideBySide(const std::vector<platform::Window*>& windows, platform::Rect screen, double gap) {
    const double rowStart = screen.minX() + gap;
    double left = rowStart;
    double top = screen.maxY() - gap;
    double rowBottom = top;  // the lowest bottom edge of the row so far
    platform::Window* previous = nullptr;
    for (platform::Window* w : windows) {
        const platform::Size size = w->outerFrame().size;
        if (previous && left + size.width > screen.maxX() - gap) {
            if (rowBottom - gap - size.height >= screen.minY() + gap) {
                left = rowStart;
                top = rowBottom - gap;
                rowBottom = top;
            } else {
                left = previous->outerFrame().minX() + platform::kTitleBarHeight;
                top = previous->outerFrame().maxY() - platform::kTitleBarHeight;
            }
        }
        const double x = std::max(screen.minX(), std::min(left, screen.maxX() - size.width));
        const double y = std::min(screen.maxY(), std::max(top, screen.minY() + size.height));
        w->setOuterFrameTopLeftPoint({x, y});
        rowBottom = std::min(rowBottom, y - size.height);
        left = x + size.width + gap;
        previous = w;
    }
}
