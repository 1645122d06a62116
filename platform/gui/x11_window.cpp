// The X11 side of the screen host. Alone in its file: the native headers bring X11's macros
// (None, Bool, Status), which clash with names elsewhere.
//
//   [connection]  the display GLFW opened, and what ends the program when it breaks
//   [hints]       window kinds, groups, transient and state hints, override-redirect
//   [stacking]    raise and restack through the window manager
//   [screen]      the pointer, the bell, the work area, compositing, a picture of the screen
#include "platform/gui/x11_window.h"

#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <utility>

#include "platform/foundation/log.h"
#include "platform/gui/gui.h"
#include "platform/gui/input_events.h"

namespace platform::gui {

// ---- [connection] ----------------------------------------------------------------------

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

Display* display() { return glfwGetX11Display(); }

Atom atom(const char* name) { return XInternAtom(display(), name, False); }

}  // namespace

void setDisplayLostAction(std::function<void()> action) {
    std::lock_guard lock(lostMutex);
    lostAction() = std::move(action);
}

void watchScreenConnection() {
    if (Display* d = display()) {
        sayWhenXConnectionBreaks();
        XSetIOErrorExitHandler(d, &screenConnectionLost, nullptr);
    }
}

namespace x11 {

unsigned long windowOf(GLFWwindow* window) {
    return window && display() ? static_cast<unsigned long>(glfwGetX11Window(window)) : 0;
}

int connectionNumber() {
    Display* d = display();
    return d ? ConnectionNumber(d) : -1;
}

// ---- [hints] ---------------------------------------------------------------------------

void setHints(GLFWwindow* window, const Hints& hints) {
    Display* d = display();
    const ::Window w = windowOf(window);
    if (!d || !w) return;
    const char* kind = "_NET_WM_WINDOW_TYPE_NORMAL";
    switch (hints.kind) {
        case Kind::Normal: break;
        case Kind::Utility: kind = "_NET_WM_WINDOW_TYPE_UTILITY"; break;
        case Kind::Dialog: kind = "_NET_WM_WINDOW_TYPE_DIALOG"; break;
        case Kind::DropdownMenu: kind = "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU"; break;
        case Kind::Tooltip: kind = "_NET_WM_WINDOW_TYPE_TOOLTIP"; break;
    }
    Atom types[] = {atom(kind), atom("_NET_WM_WINDOW_TYPE_NORMAL")};
    XChangeProperty(d, w, atom("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(types), hints.kind == Kind::Normal ? 1 : 2);
    if (const ::Window leader = windowOf(hints.leader)) {
        XWMHints* wm = XGetWMHints(d, w);
        if (!wm) wm = XAllocWMHints();
        wm->flags |= WindowGroupHint;
        wm->window_group = leader;
        XSetWMHints(d, w, wm);
        XFree(wm);
        ::Window value = leader;
        XChangeProperty(d, w, atom("WM_CLIENT_LEADER"), XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&value), 1);
    }
    if (hints.transient) {
        const ::Window parent = windowOf(hints.transientFor);
        // Transient for the root: for the whole group.
        XSetTransientForHint(d, w, parent ? parent : DefaultRootWindow(d));
    }
    std::vector<Atom> states;
    if (hints.modal) states.push_back(atom("_NET_WM_STATE_MODAL"));
    if (hints.skipTaskbar) {
        states.push_back(atom("_NET_WM_STATE_SKIP_TASKBAR"));
        states.push_back(atom("_NET_WM_STATE_SKIP_PAGER"));
    }
    if (hints.above) states.push_back(atom("_NET_WM_STATE_ABOVE"));
    XChangeProperty(d, w, atom("_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(states.data()), static_cast<int>(states.size()));
}

void setTransientFor(GLFWwindow* window, GLFWwindow* parent) {
    Display* d = display();
    const ::Window w = windowOf(window);
    if (!d || !w) return;
    const ::Window p = windowOf(parent);
    XSetTransientForHint(d, w, p ? p : DefaultRootWindow(d));
}

void setOverrideRedirect(GLFWwindow* window) {
    Display* d = display();
    const ::Window w = windowOf(window);
    if (!d || !w) return;
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    XChangeWindowAttributes(d, w, CWOverrideRedirect, &attributes);
}

// ---- [stacking] ------------------------------------------------------------------------

namespace {
// A request to the window manager about a client, in the name of a pager (the user's own
// tools), which window managers carry out even where they keep programs from taking the
// focus or the front.
void askWindowManager(::Window w, const char* message, long a, long b, long c) {
    Display* d = display();
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = atom(message);
    e.xclient.format = 32;
    e.xclient.data.l[0] = 2;
    e.xclient.data.l[1] = a;
    e.xclient.data.l[2] = b;
    e.xclient.data.l[3] = c;
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XFlush(d);
}
}  // namespace

void raise(GLFWwindow* window) {
    Display* d = display();
    const ::Window w = windowOf(window);
    if (!d || !w) return;
    XWindowAttributes a{};
    if (windowManagerRunning() && XGetWindowAttributes(d, w, &a) && !a.override_redirect)
        askWindowManager(w, "_NET_RESTACK_WINDOW", 0, Above, 0);
    else
        XRaiseWindow(d, w);
}

void activate(GLFWwindow* window) {
    Display* d = display();
    const ::Window w = windowOf(window);
    if (!d || !w) return;
    if (windowManagerRunning()) {
        askWindowManager(w, "_NET_ACTIVE_WINDOW", CurrentTime, 0, 0);
    } else {
        XRaiseWindow(d, w);
        XSetInputFocus(d, w, RevertToParent, CurrentTime);
    }
}

void restack(const std::vector<GLFWwindow*>& backToFront) {
    Display* d = display();
    if (!d || backToFront.size() < 2) return;
    const bool managed = windowManagerRunning();
    for (size_t i = 1; i < backToFront.size(); ++i) {
        const ::Window w = windowOf(backToFront[i]), below = windowOf(backToFront[i - 1]);
        if (!w || !below) continue;
        if (managed) {
            // The window manager stacks the frames.
            askWindowManager(w, "_NET_RESTACK_WINDOW", static_cast<long>(below), Above, 0);
        } else {
            XWindowChanges changes{};
            changes.sibling = below;
            changes.stack_mode = Above;
            XConfigureWindow(d, w, CWSibling | CWStackMode, &changes);
        }
    }
    XFlush(d);
}

bool grabPointer(GLFWwindow* window) {
    Display* d = display();
    const ::Window w = windowOf(window);
    if (!d || !w) return false;
    const unsigned mask =
        ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask;
    return XGrabPointer(d, w, True, mask, GrabModeAsync, GrabModeAsync, 0, 0, CurrentTime) == GrabSuccess;
}

void ungrabPointer() {
    if (Display* d = display()) {
        XUngrabPointer(d, CurrentTime);
        XFlush(d);
    }
}

std::vector<Rect> screenWindowFrames() {
    std::vector<Rect> out;
    Display* d = display();
    if (!d) return out;
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) return out;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable || a.override_redirect)
            continue;
        if (a.width <= 1 && a.height <= 1) continue;
        out.push_back({{static_cast<double>(a.x), static_cast<double>(a.y)},
                       {static_cast<double>(a.width + 2 * a.border_width),
                        static_cast<double>(a.height + 2 * a.border_width)}});
    }
    if (children) XFree(children);
    return out;
}

// ---- [screen] --------------------------------------------------------------------------

std::optional<Pointer> pointer() {
    Display* d = display();
    if (!d) return std::nullopt;
    ::Window root = 0, child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    if (!XQueryPointer(d, DefaultRootWindow(d), &root, &child, &rx, &ry, &wx, &wy, &mask))
        return std::nullopt;
    return Pointer{static_cast<double>(rx), static_cast<double>(ry), (mask & Button1Mask) != 0};
}

void bell() {
    if (Display* d = display()) {
        XBell(d, 0);
        XFlush(d);
    }
}

void sync() {
    if (Display* d = display()) XSync(d, False);
}

bool compositing() {
    Display* d = display();
    if (!d) return false;
    const std::string name = "_NET_WM_CM_S" + std::to_string(DefaultScreen(d));
    return XGetSelectionOwner(d, atom(name.c_str())) != 0;
}

namespace {
// A root window property of CARDINAL or WINDOW values.
std::vector<long> rootProperty(const char* name, Atom type) {
    Display* d = display();
    std::vector<long> out;
    if (!d) return out;
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, DefaultRootWindow(d), atom(name), 0, 1024, False, type, &actual, &format,
                           &count, &after, &data) == Success &&
        data) {
        if (format == 32)
            for (unsigned long i = 0; i < count; ++i) out.push_back(reinterpret_cast<long*>(data)[i]);
        XFree(data);
    }
    return out;
}
}  // namespace

bool windowManagerRunning() { return !rootProperty("_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty(); }

std::optional<Rect> workArea() {
    const std::vector<long> area = rootProperty("_NET_WORKAREA", XA_CARDINAL);
    const std::vector<long> current = rootProperty("_NET_CURRENT_DESKTOP", XA_CARDINAL);
    size_t desktop = current.empty() ? 0 : static_cast<size_t>(current[0]);
    if (area.size() < 4 * (desktop + 1)) desktop = 0;
    if (area.size() < 4) return std::nullopt;
    const long* a = &area[4 * desktop];
    if (a[2] <= 0 || a[3] <= 0) return std::nullopt;
    return Rect{{static_cast<double>(a[0]), static_cast<double>(a[1])},
                {static_cast<double>(a[2]), static_cast<double>(a[3])}};
}

std::optional<ImageRGBA> screenPicture(std::optional<Rect> area) {
    Display* d = display();
    if (!d) return std::nullopt;
    XSync(d, False);
    const int screen = DefaultScreen(d);
    int x = 0, y = 0, w = DisplayWidth(d, screen), h = DisplayHeight(d, screen);
    if (area) {
        const int x1 = std::min(w, static_cast<int>(area->maxX())),
                  y1 = std::min(h, static_cast<int>(area->maxY()));
        x = std::max(0, static_cast<int>(area->minX()));
        y = std::max(0, static_cast<int>(area->minY()));
        w = x1 - x;
        h = y1 - y;
    }
    if (w <= 0 || h <= 0) return std::nullopt;
    XImage* image = XGetImage(d, DefaultRootWindow(d), x, y, static_cast<unsigned>(w),
                              static_cast<unsigned>(h), AllPlanes, ZPixmap);
    if (!image) return std::nullopt;
    ImageRGBA out(w, h);
    for (int row = 0; row < h; ++row) {
        uint8_t* px = out.row(row);
        for (int col = 0; col < w; ++col, px += 4) {
            const unsigned long p = XGetPixel(image, col, row);
            px[0] = static_cast<uint8_t>((p & image->red_mask) >> 16);
            px[1] = static_cast<uint8_t>((p & image->green_mask) >> 8);
            px[2] = static_cast<uint8_t>(p & image->blue_mask);
            px[3] = 255;
        }
    }
    XDestroyImage(image);
    return out;
}

}  // namespace x11
}  // namespace platform::gui
