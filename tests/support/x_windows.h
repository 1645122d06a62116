#pragma once
// The windows on an X display as the server and its window manager keep them, for screen
// tests that look at what a user sees: every top-level client with its title, class,
// process, place and the window manager's frame around it, in stacking order. Header only:
// the test programs that include it link x11 themselves. Main thread only.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <string>
#include <vector>

struct XClient {
    ::Window client = 0;
    std::string title;
    std::string instance, className;                              // WM_CLASS
    long pid = 0;                                                 // _NET_WM_PID
    int x = 0, y = 0, width = 0, height = 0;                      // the client area, root coordinates
    int frameX = 0, frameY = 0, frameWidth = 0, frameHeight = 0;  // with the decorations
    int stack = 0;                                                // place in the stacking order, 0 lowest
    bool transient = false;
    bool overrideRedirect = false;
    // The window manager's title bar: the part of the frame above the client area.
    bool decorated() const { return y > frameY; }
};

class XWindows {
  public:
    // Windows come and go between two requests (a menu closing): an error about one that
    // went is no fault of the test, so errors are ignored rather than ending the process.
    explicit XWindows(const std::string& display) : d_(XOpenDisplay(display.c_str())) {
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }
    ~XWindows() {
        if (d_) XCloseDisplay(d_);
    }
    XWindows(const XWindows&) = delete;
    XWindows& operator=(const XWindows&) = delete;
    bool connected() const { return d_ != nullptr; }
    Display* display() const { return d_; }

    // The mapped top-level clients, lowest first.
    std::vector<XClient> clients() {
        std::vector<XClient> out;
        if (!d_) return out;
        XSync(d_, False);
        ::Window root = DefaultRootWindow(d_), parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(d_, root, &root, &parent, &children, &count)) return out;
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes frame{};
            if (!XGetWindowAttributes(d_, children[i], &frame) || frame.map_state != IsViewable) continue;
            const ::Window client = clientOf(children[i], 3);
            if (!client) continue;
            XClient c;
            c.client = client;
            c.stack = static_cast<int>(out.size());
            c.overrideRedirect = frame.override_redirect;
            c.frameX = frame.x;
            c.frameY = frame.y;
            c.frameWidth = frame.width + 2 * frame.border_width;
            c.frameHeight = frame.height + 2 * frame.border_width;
            XWindowAttributes a{};
            XGetWindowAttributes(d_, client, &a);
            ::Window child = 0;
            XTranslateCoordinates(d_, client, DefaultRootWindow(d_), 0, 0, &c.x, &c.y, &child);
            c.width = a.width;
            c.height = a.height;
            c.title = textProperty(client, "_NET_WM_NAME");
            if (c.title.empty()) {
                char* name = nullptr;
                if (XFetchName(d_, client, &name) && name) {
                    c.title = name;
                    XFree(name);
                }
            }
            XClassHint hint{};
            if (XGetClassHint(d_, client, &hint)) {
                c.instance = hint.res_name ? hint.res_name : "";
                c.className = hint.res_class ? hint.res_class : "";
                if (hint.res_name) XFree(hint.res_name);
                if (hint.res_class) XFree(hint.res_class);
            }
            c.pid = cardinal(client, "_NET_WM_PID");
            ::Window owner = 0;
            c.transient = XGetTransientForHint(d_, client, &owner) != 0;
            out.push_back(c);
        }
        if (children) XFree(children);
        return out;
    }

    // The client titled `title`, if one is mapped.
    bool find(const std::string& title, XClient& out) {
        for (const XClient& c : clients())
            if (c.title == title) {
                out = c;
                return true;
            }
        return false;
    }

    // Whether a window above `c` covers any of its title bar.
    static bool titleBarCovered(const XClient& c, const std::vector<XClient>& all) {
        if (!c.decorated()) return false;
        const int x0 = c.frameX, y0 = c.frameY, x1 = c.frameX + c.frameWidth, y1 = c.y;
        return std::any_of(all.begin(), all.end(), [&](const XClient& o) {
            return o.stack > c.stack && o.frameX < x1 && x0 < o.frameX + o.frameWidth && o.frameY < y1 &&
                   y0 < o.frameY + o.frameHeight;
        });
    }

  private:
    // The window holding WM_STATE at or below `w` (the client the window manager framed).
    ::Window clientOf(::Window w, int depth) {
        if (hasProperty(w, "WM_STATE")) return w;
        XWindowAttributes a{};
        if (XGetWindowAttributes(d_, w, &a) && a.override_redirect && hasProperty(w, "WM_CLASS")) return w;
        if (depth == 0) return 0;
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        ::Window found = 0;
        if (XQueryTree(d_, w, &root, &parent, &children, &count))
            for (unsigned i = 0; i < count && !found; ++i) found = clientOf(children[i], depth - 1);
        if (children) XFree(children);
        return found;
    }
    bool hasProperty(::Window w, const char* name) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        const bool has = XGetWindowProperty(d_, w, XInternAtom(d_, name, False), 0, 0, False, AnyPropertyType,
                                            &type, &format, &items, &after, &data) == Success &&
                         type != 0;
        if (data) XFree(data);
        return has;
    }
    std::string textProperty(::Window w, const char* name) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        std::string out;
        if (XGetWindowProperty(d_, w, XInternAtom(d_, name, False), 0, 1024, False,
                               XInternAtom(d_, "UTF8_STRING", False), &type, &format, &items, &after,
                               &data) == Success &&
            data) {
            out.assign(reinterpret_cast<const char*>(data), items);
            XFree(data);
        }
        return out;
    }
    long cardinal(::Window w, const char* name) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        long out = 0;
        if (XGetWindowProperty(d_, w, XInternAtom(d_, name, False), 0, 1, False, XA_CARDINAL, &type, &format,
                               &items, &after, &data) == Success &&
            data) {
            if (items > 0) out = *reinterpret_cast<long*>(data);
            XFree(data);
        }
        return out;
    }

    Display* d_;
};
