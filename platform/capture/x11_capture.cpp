// The X11 screen capture backend.
//
//   [images]      XImage to RGBA, through shared memory when the server offers it
//   [interaction] the grabbed crosshair pointer, the rubber band, the window pick
//   [backend]     X11Capture
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xcomposite.h>
#include <X11/keysym.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/capture/screen_capture.h"
#include "platform/foundation/log.h"

namespace platform::capture {

struct X11Capture::State {
    Display* display = nullptr;
    int screen = 0;
    Window root = 0;
    bool shm = false;
    bool composite = false;
};

namespace {

// ---- [images] --------------------------------------------------------------------------

int maskShift(unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

int maskBits(unsigned long mask) {
    int bits = 0;
    for (; mask; mask >>= 1) bits += static_cast<int>(mask & 1);
    return bits;
}

uint8_t component(unsigned long pixel, unsigned long mask) {
    if (!mask) return 0;
    const unsigned long value = (pixel & mask) >> maskShift(mask);
    const int bits = maskBits(mask);
    if (bits >= 8) return static_cast<uint8_t>(value >> (bits - 8));
    return static_cast<uint8_t>(value * 255 / ((1ul << bits) - 1));
}

ImageRGBA toRGBA(XImage* x) {
    ImageRGBA image(x->width, x->height);
    const bool direct32 = x->bits_per_pixel == 32 && x->red_mask == 0xff0000 && x->green_mask == 0xff00 &&
                          x->blue_mask == 0xff && x->byte_order == LSBFirst;
    for (int y = 0; y < x->height; ++y) {
        uint8_t* out = image.row(y);
        if (direct32) {
            const auto* in =
                reinterpret_cast<const uint8_t*>(x->data + static_cast<ptrdiff_t>(y) * x->bytes_per_line);
            for (int i = 0; i < x->width; ++i, in += 4, out += 4) {
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
                out[3] = 255;
            }
            continue;
        }
        for (int i = 0; i < x->width; ++i, out += 4) {
            const unsigned long p = XGetPixel(x, i, y);
            out[0] = component(p, x->red_mask);
            out[1] = component(p, x->green_mask);
            out[2] = component(p, x->blue_mask);
            out[3] = 255;
        }
    }
    return image;
}

bool ignoreErrors = false;
int quietErrorHandler(Display*, XErrorEvent*) {
    ignoreErrors = true;
    return 0;
}

// Reads a drawable's area; through shared memory when offered, else the plain request.
std::optional<ImageRGBA> readArea(X11Capture::State& s, Drawable d, int x, int y, int w, int h, bool useShm) {
    if (w <= 0 || h <= 0) return std::nullopt;
    auto* previous = XSetErrorHandler(quietErrorHandler);
    ignoreErrors = false;
    std::optional<ImageRGBA> result;
    if (useShm && s.shm) {
        XShmSegmentInfo info{};
        Visual* visual = DefaultVisual(s.display, s.screen);
        const unsigned depth = static_cast<unsigned>(DefaultDepth(s.display, s.screen));
        XImage* image = XShmCreateImage(s.display, visual, depth, ZPixmap, nullptr, &info,
                                        static_cast<unsigned>(w), static_cast<unsigned>(h));
        if (image) {
            info.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * image->height,
                                IPC_CREAT | 0600);
            if (info.shmid >= 0) {
                info.shmaddr = image->data = static_cast<char*>(shmat(info.shmid, nullptr, 0));
                info.readOnly = False;
                if (info.shmaddr != reinterpret_cast<char*>(-1) && XShmAttach(s.display, &info)) {
                    XSync(s.display, False);
                    if (!ignoreErrors && XShmGetImage(s.display, d, image, x, y, AllPlanes) && !ignoreErrors)
                        result = toRGBA(image);
                    XShmDetach(s.display, &info);
                    XSync(s.display, False);
                }
                if (info.shmaddr != reinterpret_cast<char*>(-1)) shmdt(info.shmaddr);
                shmctl(info.shmid, IPC_RMID, nullptr);
            }
            image->data = nullptr;
            XDestroyImage(image);
        }
        ignoreErrors = false;
    }
    if (!result) {
        XImage* image = XGetImage(s.display, d, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h),
                                  AllPlanes, ZPixmap);
        XSync(s.display, False);
        if (image) {
            // A pixmap has no visual: its image comes without colour masks.
            if (!image->red_mask && !image->green_mask && !image->blue_mask) {
                Visual* visual = DefaultVisual(s.display, s.screen);
                image->red_mask = visual->red_mask;
                image->green_mask = visual->green_mask;
                image->blue_mask = visual->blue_mask;
            }
            if (!ignoreErrors) result = toRGBA(image);
            XDestroyImage(image);
        }
    }
    XSetErrorHandler(previous);
    return result;
}

// ---- [interaction] ---------------------------------------------------------------------

class PointerGrab {
  public:
    PointerGrab(X11Capture::State& s, bool silent) : s_(s) {
        cursor_ = XCreateFontCursor(s.display, XC_crosshair);
        const unsigned mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
        // Another client may hold the pointer for a moment (a menu closing): try for a second.
        for (int attempt = 0; attempt < 50 && !pointer_; ++attempt) {
            pointer_ = XGrabPointer(s.display, s.root, False, mask, GrabModeAsync, GrabModeAsync, None,
                                    cursor_, CurrentTime) == GrabSuccess;
            if (!pointer_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        for (int attempt = 0; attempt < 50 && pointer_ && !keyboard_; ++attempt) {
            keyboard_ = XGrabKeyboard(s.display, s.root, False, GrabModeAsync, GrabModeAsync, CurrentTime) ==
                        GrabSuccess;
            if (!keyboard_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (pointer_ && !silent) XBell(s.display, 0);
        XFlush(s.display);
    }
    ~PointerGrab() {
        if (pointer_) XUngrabPointer(s_.display, CurrentTime);
        if (keyboard_) XUngrabKeyboard(s_.display, CurrentTime);
        XFreeCursor(s_.display, cursor_);
        XSync(s_.display, False);
    }
    bool ok() const { return pointer_; }

  private:
    X11Capture::State& s_;
    Cursor cursor_;
    bool pointer_ = false;
    bool keyboard_ = false;
};

bool isEscape(XKeyEvent& key) { return XLookupKeysym(&key, 0) == XK_Escape; }

struct Band {
    int x = 0, y = 0, width = 0, height = 0;
};

Band bandOf(int x0, int y0, int x1, int y1) {
    return {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
}

// Drags out a rectangle; nothing when the user cancels or only clicks.
std::optional<Band> dragRectangle(X11Capture::State& s) {
    XGCValues values{};
    values.function = GXxor;
    values.foreground = WhitePixel(s.display, s.screen) ^ BlackPixel(s.display, s.screen);
    values.subwindow_mode = IncludeInferiors;
    values.line_width = 1;
    GC gc = XCreateGC(s.display, s.root, GCFunction | GCForeground | GCSubwindowMode | GCLineWidth, &values);
    bool pressed = false, drawn = false;
    int x0 = 0, y0 = 0;
    Band band;
    auto toggleBand = [&] {
        if (band.width > 0 || band.height > 0)
            XDrawRectangle(s.display, s.root, gc, band.x, band.y, static_cast<unsigned>(band.width),
                           static_cast<unsigned>(band.height));
    };
    std::optional<Band> result;
    for (;;) {
        XEvent e;
        XNextEvent(s.display, &e);
        if (e.type == KeyPress && isEscape(e.xkey)) break;
        if (e.type == ButtonPress && e.xbutton.button == Button1) {
            pressed = true;
            x0 = e.xbutton.x_root;
            y0 = e.xbutton.y_root;
        } else if (e.type == MotionNotify && pressed) {
            if (drawn) toggleBand();
            band = bandOf(x0, y0, e.xmotion.x_root, e.xmotion.y_root);
            toggleBand();
            drawn = true;
        } else if (e.type == ButtonRelease && pressed && e.xbutton.button == Button1) {
            if (drawn) toggleBand();
            drawn = false;
            band = bandOf(x0, y0, e.xbutton.x_root, e.xbutton.y_root);
            if (band.width > 0 && band.height > 0) result = band;
            break;
        }
    }
    if (drawn) toggleBand();
    XFreeGC(s.display, gc);
    XSync(s.display, False);
    return result;
}

// Waits for a click; the top-level window under it (nothing on the bare screen or Escape).
std::optional<Window> pickWindow(X11Capture::State& s) {
    for (;;) {
        XEvent e;
        XNextEvent(s.display, &e);
        if (e.type == KeyPress && isEscape(e.xkey)) return std::nullopt;
        if (e.type == ButtonPress) {
            if (e.xbutton.subwindow == None) {
                NSLog("Screen capture: no window under the click at %d, %d", e.xbutton.x_root, e.xbutton.y_root);
                return std::nullopt;
            }
            return e.xbutton.subwindow;
        }
    }
}

}  // namespace

// ---- [backend] -------------------------------------------------------------------------

std::unique_ptr<X11Capture> X11Capture::open(const std::string& displayName) {
    Display* display = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
    if (!display) return nullptr;
    std::unique_ptr<X11Capture> capture(new X11Capture);
    capture->state_ = std::make_unique<State>();
    State& s = *capture->state_;
    s.display = display;
    s.screen = DefaultScreen(display);
    s.root = RootWindow(display, s.screen);
    s.shm = XShmQueryExtension(display) == True;
    int event = 0, error = 0;
    int major = 0, minor = 2;  // naming a window's pixmap came with 0.2
    s.composite = XCompositeQueryExtension(display, &event, &error) == True &&
                  XCompositeQueryVersion(display, &major, &minor) && (major > 0 || minor >= 2);
    return capture;
}

X11Capture::~X11Capture() {
    if (state_ && state_->display) XCloseDisplay(state_->display);
}

bool X11Capture::hasShm() const { return state_->shm; }
bool X11Capture::hasComposite() const { return state_->composite; }

std::optional<ImageRGBA> X11Capture::capture(CaptureKind kind, bool silent) {
    State& s = *state_;
    XSync(s.display, False);
    if (kind == CaptureKind::Screen) {
        if (!silent) XBell(s.display, 0);
        return readArea(s, s.root, 0, 0, DisplayWidth(s.display, s.screen),
                        DisplayHeight(s.display, s.screen), true);
    }
    std::optional<Band> band;
    std::optional<Window> window;
    {
        PointerGrab grab(s, silent);
        if (!grab.ok()) {
            NSLog("Screen capture could not take the pointer");
            return std::nullopt;
        }
        // From here the next click or drag is the capture's, wherever it falls.
        NSLog(kind == CaptureKind::Selection ? "Screen capture: drag over the area to take (Escape cancels)"
                                             : "Screen capture: click the window to take (Escape cancels)");
        if (kind == CaptureKind::Selection)
            band = dragRectangle(s);
        else
            window = pickWindow(s);
    }
    if (kind == CaptureKind::Selection) {
        if (!band) return std::nullopt;
        return readArea(s, s.root, band->x, band->y, band->width, band->height, true);
    }
    if (!window) return std::nullopt;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(s.display, *window, &attributes)) {
        NSLog("Screen capture: the window clicked is gone");
        return std::nullopt;
    }
    // Where a compositing manager keeps the window offscreen, its pixmap holds the whole
    // contents, even what other windows cover. Naming it fails for a window nobody
    // redirects; the visible contents are read then.
    if (s.composite && attributes.map_state == IsViewable) {
        auto* previous = XSetErrorHandler(quietErrorHandler);
        ignoreErrors = false;
        Pixmap pixmap = XCompositeNameWindowPixmap(s.display, *window);
        XSync(s.display, False);
        const bool named = !ignoreErrors;
        XSetErrorHandler(previous);
        if (named) {
            const int border = attributes.border_width;
            auto image = readArea(s, pixmap, border, border, attributes.width, attributes.height, false);
            XFreePixmap(s.display, pixmap);
            if (image) return image;
        }
    }
    auto image = readArea(s, *window, 0, 0, attributes.width, attributes.height, false);
    if (!image) NSLog("Screen capture could not read the window clicked (%d x %d, depth %d)", attributes.width,
                      attributes.height, attributes.depth);
    return image;
}

}  // namespace platform::capture
