#pragma once
// What the phone, web and update links ask of higher layers, which fill it in as they come
// into being. Each starts as the least that keeps the program running. Main thread only.
#include <functional>
#include <memory>

namespace platform {
class Drawer;
class Window;
}  // namespace platform

struct NetworkHooks {
    // The drawers' controller of the phone link window (the display kit's), kept by the
    // window's controller while the window lives. Empty: the window has no drawer controller.
    std::function<std::shared_ptr<void>(platform::Window& window, platform::Drawer* leftDrawer)>
        makeDrawerController;
    // Ends the program as the Quit menu command does. Empty: nothing.
    std::function<void()> terminate;
};

NetworkHooks& networkHooks();
