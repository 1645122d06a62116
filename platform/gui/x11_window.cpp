// The X window behind a GLFW window. Alone in its file: the native header brings X11's
// macros (None, Bool, Status), which clash with names elsewhere.
#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <utility>

#include "platform/foundation/log.h"
#include "platform/gui/input_events.h"

namespace platform::gui {

unsigned long x11WindowOf(GLFWwindow* window) { return static_cast<unsigned long>(glfwGetX11Window(window)); }

namespace {

std::mutex lostMutex;
std::function<void()>& lostAction() {
    static std::function<void()> action;
    return action;
}

// Xlib's own ending would exit from here at once, while every worker thread still runs
// over the objects that exit() destroys: the program ends as a quit does first.
void screenConnectionLost(Display*, void*) {
    static std::atomic<bool> ending{false};
    if (ending.exchange(true)) return;  // the ending's own calls that reach the dead server
    NSLog("The display went away; the program ends");
    std::function<void()> action;
    {
        std::lock_guard lock(lostMutex);
        action = lostAction();
    }
    if (action) action();
    std::exit(1);
}

}  // namespace

void setDisplayLostAction(std::function<void()> action) {
    std::lock_guard lock(lostMutex);
    lostAction() = std::move(action);
}

void watchScreenConnection() {
    if (Display* display = glfwGetX11Display()) {
        sayWhenXConnectionBreaks();
        XSetIOErrorExitHandler(display, &screenConnectionLost, nullptr);
    }
}

}  // namespace platform::gui
