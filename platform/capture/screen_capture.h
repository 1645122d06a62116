#pragma once
// Screen capture: the whole screen, a rectangle the user drags, or a window the user
// clicks, each giving an RGBA image or nothing (the user cancelled, or there is no screen
// to capture). Main thread only: the interactive forms return when the user has chosen.
//
// The backend in use starts as the stand-in for a program without a display, which logs
// "Screen capture needs an X11 display" on every capture and gives nothing. Opening the
// display switches to the X11 backend (useX11ScreenCapture); tests install a scripted one.
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/appkit/image.h"

namespace platform::capture {

enum class CaptureKind { Screen, Selection, Window };
const char* captureKindName(CaptureKind kind);

class ScreenCaptureBackend {
  public:
    virtual ~ScreenCaptureBackend() = default;
    // Silent: no sound when the capture starts.
    virtual std::optional<ImageRGBA> capture(CaptureKind kind, bool silent) = 0;
};

// The backend in use.
ScreenCaptureBackend& screenCapture();
// Replaces the backend in use; null puts the stand-in without a display back.
void setScreenCaptureBackend(std::unique_ptr<ScreenCaptureBackend> backend);
// Switches to the X11 backend on the display named (DISPLAY when empty). False, with the
// backend in use unchanged, when the display cannot be opened.
bool useX11ScreenCapture(const std::string& displayName = {});

inline std::optional<ImageRGBA> captureScreen(bool silent) {
    return screenCapture().capture(CaptureKind::Screen, silent);
}
inline std::optional<ImageRGBA> captureSelection(bool silent) {
    return screenCapture().capture(CaptureKind::Selection, silent);
}
inline std::optional<ImageRGBA> captureWindow(bool silent) {
    return screenCapture().capture(CaptureKind::Window, silent);
}

// No display: every capture logs one line and counts as cancelled.
class NoDisplayCapture : public ScreenCaptureBackend {
  public:
    std::optional<ImageRGBA> capture(CaptureKind kind, bool silent) override;
};

// The in-process backend: hands out the scripted results in order (nothing once they run
// out) and records every request.
class ScriptedCapture : public ScreenCaptureBackend {
  public:
    struct Request {
        CaptureKind kind;
        bool silent;
    };
    // The next capture gives this image; nothing (std::nullopt) means the user cancelled.
    void push(std::optional<ImageRGBA> result) { results_.push_back(std::move(result)); }
    // A plain image of one colour.
    void pushColour(int width, int height, uint8_t r, uint8_t g, uint8_t b);
    void pushCancel() { results_.push_back(std::nullopt); }
    const std::vector<Request>& requests() const { return requests_; }

    std::optional<ImageRGBA> capture(CaptureKind kind, bool silent) override;

  private:
    std::deque<std::optional<ImageRGBA>> results_;
    std::vector<Request> requests_;
};

// The X11 backend. The interactive forms grab the pointer and the keyboard with a
// crosshair pointer: a drag draws a rubber band and takes that rectangle, a click takes
// the top-level window under the pointer; Escape cancels. Unless silent, the bell rings
// when the grab starts.
class X11Capture : public ScreenCaptureBackend {
  public:
    // Null when the display cannot be opened.
    static std::unique_ptr<X11Capture> open(const std::string& displayName = {});
    ~X11Capture() override;
    std::optional<ImageRGBA> capture(CaptureKind kind, bool silent) override;

    // What the display offers (for the log and the tests).
    bool hasShm() const;
    bool hasComposite() const;

    struct State;  // the connection, private to the backend's source

  private:
    X11Capture() = default;
    std::unique_ptr<State> state_;
};

}  // namespace platform::capture
