#pragma once
// A user at an X display, for tests that drive the program through real X events: the
// pointer and keys through the XTEST extension, and a drag-and-drop source (the XDND
// protocol, offering a text/uri-list) as a file manager is. Header only: the test programs
// that include it link x11 and xtst themselves. Main thread only.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

class XUser {
  public:
    explicit XUser(const std::string& display) : d_(XOpenDisplay(display.c_str())) {
        if (!d_) return;
        root_ = DefaultRootWindow(d_);
        source_ = XCreateSimpleWindow(d_, root_, 0, 0, 1, 1, 0, 0, 0);
    }
    ~XUser() {
        if (!d_) return;
        XDestroyWindow(d_, source_);
        XCloseDisplay(d_);
    }
    XUser(const XUser&) = delete;
    XUser& operator=(const XUser&) = delete;
    bool connected() const { return d_ != nullptr; }

    // The top-level window named `title` that takes drops (XdndAware), waiting for it.
    ::Window findWindow(const std::string& title, double seconds = 20) {
        for (double waited = 0; waited < seconds; waited += 0.1) {
            ::Window found = search(root_, title);
            if (found) return found;
            pause(0.1);
        }
        return 0;
    }
    // The window that takes drops (XdndAware) under a root point, as a file manager finds the
    // target of a drag: the deepest such window there; 0 over none.
    ::Window windowAt(int x, int y) {
        ::Window w = root_, child = 0, found = 0;
        int cx = 0, cy = 0;
        while (XTranslateCoordinates(d_, root_, w, x, y, &cx, &cy, &child) && child) {
            w = child;
            if (takesDrops(w)) found = w;
        }
        return found;
    }
    // Whether a pop-up (a viewable override-redirect window of some size, such as an open
    // menu) is on the screen.
    bool popupShown() {
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        bool shown = false;
        if (XQueryTree(d_, root_, &root, &parent, &children, &count))
            for (unsigned i = 0; i < count && !shown; ++i) {
                XWindowAttributes a{};
                shown = XGetWindowAttributes(d_, children[i], &a) && a.override_redirect &&
                        a.map_state == IsViewable && a.width > 4 && a.height > 4;
            }
        if (children) XFree(children);
        return shown;
    }
    // Waits until a pop-up is (or is no longer) on the screen; false after `seconds`.
    bool waitPopup(bool shown, double seconds) {
        for (double waited = 0; waited < seconds; waited += 0.1) {
            if (popupShown() == shown) return true;
            pause(0.1);
        }
        return false;
    }
    // Clicks until a pop-up shows (or goes): a program under load may miss a click as a user's
    // hand would not, and the user clicks again. False when it never did.
    bool clickUntilPopup(int x, int y, bool shown, int tries = 4) {
        for (int i = 0; i < tries; ++i) {
            click(x, y);
            if (waitPopup(shown, 8)) return true;
        }
        return false;
    }

    // Where a window's top-left corner is on the root window.
    void origin(::Window w, int& x, int& y) {
        ::Window child = 0;
        XTranslateCoordinates(d_, w, root_, 0, 0, &x, &y, &child);
    }

    // ---- Pointer and keys (root coordinates) -------------------------------------------
    void moveTo(int x, int y) {
        XTestFakeMotionEvent(d_, -1, x, y, CurrentTime);
        XSync(d_, False);
        pause(0.1);
    }
    void click(int x, int y) {
        moveTo(x, y);
        XTestFakeButtonEvent(d_, 1, True, CurrentTime);
        XSync(d_, False);
        pause(0.1);
        XTestFakeButtonEvent(d_, 1, False, CurrentTime);
        XSync(d_, False);
        pause(0.2);
    }
    // A press and release of button 1 at a point, sent together with the move there: all
    // three reach the program between two of its frames.
    void quickClick(int x, int y) {
        XTestFakeMotionEvent(d_, -1, x, y, CurrentTime);
        XTestFakeButtonEvent(d_, 1, True, CurrentTime);
        XTestFakeButtonEvent(d_, 1, False, CurrentTime);
        XSync(d_, False);
        pause(0.2);
    }
    // A key by its keysym, with Control and Shift held as asked; held down for a few frames
    // (a GUI that samples the keys once a frame sees it) unless `hold` is false (typing:
    // characters are queued, not sampled).
    void key(KeySym sym, bool control = false, bool shift = false, bool hold = true) {
        const KeyCode code = XKeysymToKeycode(d_, sym);
        const KeyCode ctrl = XKeysymToKeycode(d_, XK_Control_L), sh = XKeysymToKeycode(d_, XK_Shift_L);
        if (control) XTestFakeKeyEvent(d_, ctrl, True, CurrentTime);
        if (shift) XTestFakeKeyEvent(d_, sh, True, CurrentTime);
        XTestFakeKeyEvent(d_, code, True, CurrentTime);
        XSync(d_, False);
        if (hold) pause(0.1);
        XTestFakeKeyEvent(d_, code, False, CurrentTime);
        if (shift) XTestFakeKeyEvent(d_, sh, False, CurrentTime);
        if (control) XTestFakeKeyEvent(d_, ctrl, False, CurrentTime);
        XSync(d_, False);
        pause(hold ? 0.05 : 0.005);
    }
    // Types a text of letters, digits and "/.-_ " on the US layout.
    void type(const std::string& text) {
        for (char c : text) {
            KeySym sym = 0;
            bool shift = false;
            if (c >= 'a' && c <= 'z') sym = XK_a + (c - 'a');
            else if (c >= 'A' && c <= 'Z') sym = XK_a + (c - 'A'), shift = true;
            else if (c >= '0' && c <= '9') sym = XK_0 + (c - '0');
            else if (c == '/') sym = XK_slash;
            else if (c == '.') sym = XK_period;
            else if (c == '-') sym = XK_minus;
            else if (c == '_') sym = XK_minus, shift = true;
            else if (c == ' ') sym = XK_space;
            if (sym) key(sym, false, shift, false);
        }
    }

    // ---- Drag and drop ------------------------------------------------------------------
    // What the target answered.
    struct DropResult {
        bool accepted = false;  // its XdndStatus took the drag at the position
        bool finished = false;  // it sent XdndFinished
        bool succeeded = false; // ... saying the drop was taken
        bool sentData = false;  // it asked for the uri-list
    };
    // Drags `uris` (file:// URIs) over `target`, to the root point (x, y), and drops them
    // there: XdndEnter, XdndPosition, XdndDrop, answering the target's request for the
    // selection with a text/uri-list; the real pointer is moved there first, as in a drag.
    DropResult drop(::Window target, int x, int y, const std::vector<std::string>& uris, double seconds = 10) {
        DropResult result;
        const Atom uriList = atom("text/uri-list"), selection = atom("XdndSelection");
        moveTo(x, y);
        XSetSelectionOwner(d_, selection, source_, CurrentTime);
        send(target, "XdndEnter", {static_cast<long>(source_), 5L << 24, static_cast<long>(uriList), 0, 0});
        send(target, "XdndPosition",
             {static_cast<long>(source_), 0, (static_cast<long>(x) << 16) | y, CurrentTime,
              static_cast<long>(atom("XdndActionCopy"))});
        bool status = waitClientMessage("XdndStatus", seconds, [&](const XClientMessageEvent& m) {
            result.accepted = (m.data.l[1] & 1) != 0;
        });
        if (!status || !result.accepted) {
            send(target, "XdndLeave", {static_cast<long>(source_), 0, 0, 0, 0});
            XSync(d_, False);
            return result;
        }
        send(target, "XdndDrop", {static_cast<long>(source_), 0, CurrentTime, 0, 0});
        std::string text;
        for (const std::string& u : uris) text += u + "\r\n";
        for (double waited = 0; waited < seconds && !result.finished; waited += 0.02) {
            while (XPending(d_)) {
                XEvent e;
                XNextEvent(d_, &e);
                if (e.type == SelectionRequest) {
                    XSelectionRequestEvent& r = e.xselectionrequest;
                    XEvent reply{};
                    reply.xselection.type = SelectionNotify;
                    reply.xselection.display = d_;
                    reply.xselection.requestor = r.requestor;
                    reply.xselection.selection = r.selection;
                    reply.xselection.target = r.target;
                    reply.xselection.time = r.time;
                    reply.xselection.property = None;
                    if (r.target == uriList) {
                        XChangeProperty(d_, r.requestor, r.property, uriList, 8, PropModeReplace,
                                        reinterpret_cast<const unsigned char*>(text.data()),
                                        static_cast<int>(text.size()));
                        reply.xselection.property = r.property;
                        result.sentData = true;
                    }
                    XSendEvent(d_, r.requestor, False, NoEventMask, &reply);
                    XSync(d_, False);
                } else if (e.type == ClientMessage && e.xclient.message_type == atom("XdndFinished")) {
                    result.finished = true;
                    result.succeeded = (e.xclient.data.l[1] & 1) != 0;
                }
            }
            pause(0.02);
        }
        return result;
    }

    static void pause(double seconds) {
        std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(seconds * 1000)));
    }

  private:
    Atom atom(const char* name) { return XInternAtom(d_, name, False); }

    void send(::Window target, const char* type, std::vector<long> data) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.display = d_;
        e.xclient.window = target;
        e.xclient.message_type = atom(type);
        e.xclient.format = 32;
        for (size_t i = 0; i < 5 && i < data.size(); ++i) e.xclient.data.l[i] = data[i];
        XSendEvent(d_, target, False, NoEventMask, &e);
        XSync(d_, False);
    }

    template <class Fn>
    bool waitClientMessage(const char* type, double seconds, Fn fn) {
        const Atom wanted = atom(type);
        for (double waited = 0; waited < seconds; waited += 0.02) {
            while (XPending(d_)) {
                XEvent e;
                XNextEvent(d_, &e);
                if (e.type == ClientMessage && e.xclient.message_type == wanted) {
                    fn(e.xclient);
                    return true;
                }
            }
            pause(0.02);
        }
        return false;
    }

    bool takesDrops(::Window w) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        const bool aware = XGetWindowProperty(d_, w, atom("XdndAware"), 0, 1, False, AnyPropertyType, &type,
                                              &format, &count, &after, &data) == Success &&
                           type != None;
        if (data) XFree(data);
        return aware;
    }

    ::Window search(::Window w, const std::string& title) {
        char* name = nullptr;
        if (XFetchName(d_, w, &name) && name) {
            const bool same = title == name;
            XFree(name);
            if (same && takesDrops(w)) return w;
        }
        ::Window rootReturn = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(d_, w, &rootReturn, &parent, &children, &count)) return 0;
        ::Window found = 0;
        for (unsigned i = 0; i < count && !found; ++i) found = search(children[i], title);
        if (children) XFree(children);
        return found;
    }

    Display* d_ = nullptr;
    ::Window root_ = 0;
    ::Window source_ = 0;
};
