#include "platform/capture/screen_capture.h"

#include <mutex>

#include "platform/foundation/log.h"

namespace platform::capture {

namespace {

std::unique_ptr<ScreenCaptureBackend>& installed() {
    static std::unique_ptr<ScreenCaptureBackend> backend = std::make_unique<NoDisplayCapture>();
    return backend;
}

}  // namespace

const char* captureKindName(CaptureKind kind) {
    switch (kind) {
        case CaptureKind::Screen: return "screen";
        case CaptureKind::Selection: return "selection";
        case CaptureKind::Window: return "window";
    }
    return "?";
}

ScreenCaptureBackend& screenCapture() { return *installed(); }

void setScreenCaptureBackend(std::unique_ptr<ScreenCaptureBackend> backend) {
    installed() = backend ? std::move(backend) : std::make_unique<NoDisplayCapture>();
}

bool useX11ScreenCapture(const std::string& displayName) {
    auto x11 = X11Capture::open(displayName);
    if (!x11) return false;
    installed() = std::move(x11);
    return true;
}

std::optional<ImageRGBA> NoDisplayCapture::capture(CaptureKind, bool) {
    // Said on every grab: a grab that quietly gives nothing would look like a cancel.
    NSLog("Screen capture needs an X11 display");
    return std::nullopt;
}

void ScriptedCapture::pushColour(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
    ImageRGBA image(width, height);
    for (size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
        image.pixels[i] = r;
        image.pixels[i + 1] = g;
        image.pixels[i + 2] = b;
        image.pixels[i + 3] = 255;
    }
    results_.push_back(std::move(image));
}

std::optional<ImageRGBA> ScriptedCapture::capture(CaptureKind kind, bool silent) {
    requests_.push_back({kind, silent});
    if (results_.empty()) return std::nullopt;
    // Moved out in place: a named copy of the optional makes GCC warn that its image may be
    // used uninitialised.
    std::optional<ImageRGBA> result;
    result.swap(results_.front());
    results_.pop_front();
    return result;
}

}  // namespace platform::capture
