#pragma once
// The selection frame: a translucent window floating at the status level that the user
// moves and resizes over the area a selection auto-save records. Every move and resize
// copies its frame into SelectSizeR; the auto-save waits (TimerPause) while it is open.
// One controller per "AMCopy" load; it ends when its window closes. Main thread only.
#include <memory>

namespace platform {
class Button;
class Control;
class Timer;
class Window;
}  // namespace platform

class AMCopyAController {
  public:
    // The class-wide instance; it has no window.
    static AMCopyAController& sharedAMCopyAController();

    AMCopyAController() = default;
    AMCopyAController& init() { return *this; }

    void awakeFromNib();
    void showTheWindow(platform::Window* window);
    void windowDidMove();
    void windowDidResize();
    void CloseWinodw(platform::Control* sender);
    void setCloseWinodw(int ignored);
    void closeXWindow();
    void closeTheWindow(platform::Window* window);
    void windowWillClose();
    void timerUpdate(platform::Timer*) {}
    void setWframe() {}

    std::unique_ptr<platform::Window> window;
    platform::Button* setCloseWinodwButton = nullptr;  // the frame's close button
    platform::Timer* timer = nullptr;                  // never set
};

// Registers the interface "AMCopy" (owner: the application controller). Safe to call
// more than once.
void registerCopyFrameInterface();
// Open selection frames (tests).
size_t openSelectionFrameCount();
AMCopyAController* selectionFrame(size_t index);
