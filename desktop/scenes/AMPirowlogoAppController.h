#pragma once
// The letter logo window ("AMPirowlogo"): every load makes a window with its own
// controller and view; the controller's 0.01 s timer asks the view to redraw, and the
// four buttons (tags 0..3) choose the background, tag 1 also restarting the fly-in.
// Main thread only.
#include <cstddef>
#include <memory>

namespace platform {
class Control;
class MenuItem;
class Timer;
class Window;
}  // namespace platform
class AMPirowlogoGLView;

class AMPirowlogoAppController {
  public:
    // Starts the repeating redraw timer at once.
    AMPirowlogoAppController();
    // Stops the timer before the window and its view go.
    ~AMPirowlogoAppController();
    AMPirowlogoAppController(const AMPirowlogoAppController&) = delete;
    AMPirowlogoAppController& operator=(const AMPirowlogoAppController&) = delete;

    void awakeFromNib();
    void showTheWindow(platform::Window* window);
    void timerUpdate();
    // Logs "Button %d!" with the tag; tag 1 restarts the fly-in; then the background.
    void button(platform::Control* sender);
    // The window is closing: no tick may ask the view to draw any more.
    void windowWillClose();

    AMPirowlogoGLView* _glView = nullptr;
    std::shared_ptr<platform::Timer> timer;
    std::unique_ptr<platform::Window> Window;
    platform::MenuItem* menuItem_New = nullptr;
};

// Registers the interface "AMPirowlogo". Safe to call more than once.
void registerLetterLogoInterface();
// The open logo windows, oldest first (tests).
size_t openLetterLogoWindowCount();
AMPirowlogoAppController* openLetterLogoWindow(size_t index);
