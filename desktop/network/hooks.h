#pragma once
// What the phone link panel, the live web link and the download window ask of higher layers
// (the display kit's drawers, the transport panel, the image auto-save, the desktop's opener),
// which the shell fills in at start-up. Each starts as the least that keeps the program
// running. Main thread only.
#include <functional>
#include <memory>
#include <string>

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
    // Switches the transport to play mode.
    std::function<void()> setPlay = [] {};
    // The image auto-save pauses while the download window exists (1) and goes on (0).
    std::function<void(int)> setTimerPause = [](int) {};
    // The download window's frame becomes the screen area the window-image auto-save copies.
    std::function<void(float x, float y, float width, float height)> setSelectSizeR = [](float, float, float,
                                                                                         float) {};
    // Hands a finished archive to the desktop's opener: 0 when it was handed over. By
    // default xdg-open, spawned without a shell.
    std::function<int(const std::string& path)> openArchive;
};

NetworkHooks& networkHooks();
// Back to the defaults (tests).
void resetNetworkHooks();
