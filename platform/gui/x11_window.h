#pragma once
// What the screen host asks of the X server and the window manager beyond what GLFW offers:
// window kinds and states, transient and group hints, override-redirect pop-ups, stacking,
// the pointer on the root window, the work area and a picture of the screen. Every call does
// nothing (or answers nothing) when the windows are not on X11. Main thread only.
#include <optional>
#include <string>
#include <vector>

#include "platform/appkit/geometry.h"
#include "platform/appkit/image.h"

struct GLFWwindow;

namespace platform::gui::x11 {

// The X window behind a GLFW window (0 when it is not on X11).
unsigned long windowOf(GLFWwindow* window);
// The file descriptor of the X connection GLFW reads (-1 when there is none).
int connectionNumber();

// What a window is to the window manager (_NET_WM_WINDOW_TYPE).
enum class Kind { Normal, Utility, Dialog, DropdownMenu, Tooltip };

// Hints read when the window is mapped: its kind, its group (all of a program's windows
// share the leader's), the window it stays above (null: every window of its group), whether
// it blocks its parent (_NET_WM_STATE_MODAL), stays off the task bar, or above every window
// of the screen.
struct Hints {
    Kind kind = Kind::Normal;
    GLFWwindow* leader = nullptr;
    bool transient = false;
    GLFWwindow* transientFor = nullptr;
    bool modal = false;
    bool skipTaskbar = false;
    bool above = false;
};
void setHints(GLFWwindow* window, const Hints& hints);
// Changes which window it stays above once mapped (null: its group).
void setTransientFor(GLFWwindow* window, GLFWwindow* parent);
// A pop-up the window manager leaves alone: no decorations, no focus, placed exactly. Set
// before the window is first shown.
void setOverrideRedirect(GLFWwindow* window);
void raise(GLFWwindow* window);
// Brings the window forward with the keyboard focus, as the user's click would.
void activate(GLFWwindow* window);
// Stacks the windows in this order, back to front, as a group: the first stays where it is,
// each next one directly above the one before.
void restack(const std::vector<GLFWwindow*>& backToFront);

// While a menu or pop-up list is open: the pointer's events outside the program's windows come
// to `window`, so a click elsewhere closes it, as a menu closes. False when another program
// holds the pointer.
bool grabPointer(GLFWwindow* window);
void ungrabPointer();

// What every window on the screen covers, this program's and the others' (pixels, top-left
// origin): the window manager's frames, the pop-ups left out.
std::vector<Rect> screenWindowFrames();

// Where the pointer is on the screen (pixels, top-left origin) and which buttons are down.
struct Pointer {
    double x = 0, y = 0;
    bool button1 = false;
};
std::optional<Pointer> pointer();
void bell();
// Flushes the requests made and waits until the server has handled them.
void sync();
// Whether a compositing manager draws the screen (window opacity shows only then).
bool compositing();
// Whether a window manager runs (_NET_SUPPORTING_WM_CHECK).
bool windowManagerRunning();
// The area windows may use on the screen (pixels, top-left origin), when the window manager
// tells (_NET_WORKAREA).
std::optional<Rect> workArea();
// The screen as it shows now, or the part of it in `area` (pixels, top-left origin).
std::optional<ImageRGBA> screenPicture(std::optional<Rect> area = std::nullopt);

}  // namespace platform::gui::x11
