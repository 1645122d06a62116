#pragma once
// A screen of a fixed size in pixels that the program paints itself (the phone companion's
// 320 × 480 screen): one GLFW window shows the image the program paints, the mouse becomes
// a pointer of the program's own and the keys go to it. Main thread only.
#include <functional>
#include <string>

#include "platform/appkit/image.h"

namespace platform::gui {

enum class PointerPhase { Down, Drag, Up };
// The modifier keys held when the press began, as bits.
enum ScreenModifier : unsigned { kShiftModifier = 1, kControlModifier = 2, kAltModifier = 4 };
enum class ScreenKey { Left, Right, Up, Down, Return, Backspace, Escape, Other };

struct PixelScreen {
    std::string title;
    int width = 0, height = 0;
    // The image to show, painted when asked (at most 30 times a second).
    std::function<ImageRGBA()> paint;
    // Mouse presses, drags and releases in screen pixels (top-left origin); a drag and its
    // release carry the modifiers of their press.
    std::function<void(PointerPhase phase, double x, double y, unsigned modifiers)> pointer;
    // Keys pressed (and repeated); typed characters as UTF-8.
    std::function<void(ScreenKey key)> key;
    std::function<void(const std::string& text)> text;
    // The window gained or lost the focus.
    std::function<void(bool focused)> focus;
    // Asked every turn; true ends the run.
    std::function<bool()> shouldQuit;
};

// With a display: opens the window and runs the main run loop between frames until the
// window is closed or shouldQuit answers true; returns true. Without a display (or when no
// window can be made) says so in one line and returns false at once.
bool runPixelScreen(const PixelScreen& screen);

}  // namespace platform::gui
