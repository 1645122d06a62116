#pragma once
// The GUI backend: Dear ImGui on GLFW with its OpenGL 2 renderer, drawing every open
// window of the application from its models. Main thread only.
//
// Model windows keep the original's screen coordinates (origin bottom left); the GUI
// turns them into screen positions and writes the user's moves and resizes back.
// Quartz and OpenGL views render into images that are shown inside their windows.
// Actions the user triggers run after the frame is built, never in the middle of it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/appkit/geometry.h"
#include "platform/appkit/image.h"

namespace platform {
class View;
class Window;
struct Event;
}  // namespace platform

namespace platform::gui {

class GuiCore;

// Whether a display is there (DISPLAY or WAYLAND_DISPLAY set, XELO_HEADLESS not 1).
bool displayAvailable();

// With a display: opens the screen window, shows the windows and the main menu and
// runs the main run loop's timers between frames until the screen window is closed
// or quit() is called; returns true. Alerts and file panels are then asked on screen.
// Without a display: tells the user "No display: running without windows" and returns false.
//
// XELO_GUI_SCRIPT names a file of automation commands run frame by frame (see
// automation.h), which the Xvfb test uses to click controls and take screenshots.
// onScreen runs once the screen's size is known, before the first frame: the place to
// open the windows shown at launch.
bool runIfDisplay(const std::function<void()>& onScreen = {});
// Ends runIfDisplay's loop after the current frame.
void quit();
// What the program does when the X server that shows its windows goes away (killed, or
// its session ended): run once on the main thread, then the program exits with status 1.
void setDisplayLostAction(std::function<void()> action);
// Whether runIfDisplay is showing the windows now: without it no window is ever drawn.
// Any library may ask; runIfDisplay sets it.
bool showingWindows();
void setShowingWindows(bool showing);

// The same drawing without a screen: ImGui rendering into an offscreen OpenGL
// framebuffer, with the mouse driven by the caller. Tests use it.
class OffscreenGui {
  public:
    // Null when no offscreen OpenGL context can be made.
    static std::unique_ptr<OffscreenGui> create(int width, int height);
    ~OffscreenGui();

    // One frame: renders changed Quartz and OpenGL views, draws every window, then runs
    // the actions the frame triggered.
    void frame();
    // The mouse, in screen coordinates with the origin top left (as ImGui's).
    void moveMouse(double x, double y);
    void setMouseDown(bool down);
    // The modifier keys held from the next frame on (an event's flags: shift, control...).
    void setModifierFlags(unsigned flags);
    // Moves there, presses and releases over a few frames.
    void click(double x, double y);
    // A key as the screen host delivers it: after the next frame, to a menu item with
    // that key equivalent (command or control held) or else to the key window.
    void key(const Event& e);
    // The screen point (top-left origin) at the centre of a view of a window.
    bool screenCenterOf(const View& view, double& x, double& y) const;
    ImageRGBA screenshot();
    // A modal question as the screen host asks one (drawn from the next frame until
    // answered); answer() gives the button pressed once it is, and ends the question.
    void ask(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
             int defaultButton = 0, int cancelButton = -1);
    std::optional<int> answer();
    bool questionButtonCenter(int button, double& x, double& y) const;

  private:
    OffscreenGui() = default;
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace platform::gui
