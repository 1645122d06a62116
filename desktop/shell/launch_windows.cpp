#include "desktop/shell/launch_windows.h"

#include <algorithm>
#include <string>

#include "desktop/transport/SetPortView.h"
#include "desktop/transport/TypeTextHere.h"
#include "platform/appkit/window.h"

namespace {

// A window the size of the pane, holding it.
std::unique_ptr<platform::Window> holding(std::unique_ptr<platform::View> pane, std::string title) {
    const platform::Size size = pane->frame().size;
    auto window = std::make_unique<platform::Window>(
        platform::NSMakeRect(0, 0, size.width, size.height + platform::kTitleBarHeight),
        platform::NSTitledWindowMask | platform::NSClosableWindowMask | platform::NSMiniaturizableWindowMask,
        std::move(title));
    pane->setFrameOrigin({0, 0});
    window->contentView().addSubview(std::move(pane));
    return window;
}

}  // namespace

LaunchWindows::LaunchWindows() = default;
LaunchWindows::~LaunchWindows() = default;

void LaunchWindows::show() {
    transport_ = TypeTextHere::loadInterface();
    if (transport_ && transport_->view) controlPanel_ = holding(std::move(transport_->view), "Control Panel");
    port_ = SetPortView::loadInterface();
    if (port_ && port_->view) device_ = holding(std::move(port_->view), "Device");
    placeSideBySide(windows(), platform::Application::shared().visibleScreenFrame());
    for (platform::Window* w : windows()) w->orderFront();
    if (controlPanel_) controlPanel_->makeKeyWindow();
}

std::vector<platform::Window*> LaunchWindows::windows() const {
    std::vector<platform::Window*> out;
    for (const auto* w : {&controlPanel_, &device_})
        if (*w) out.push_back(w->get());
    return out;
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
