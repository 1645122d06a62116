#pragma once
// OpenGL without a window: a compatibility-profile context on EGL's surfaceless
// platform (Mesa), drawing into a framebuffer object whose pixels can be read back.
// A context is current on one thread at a time; the calls here act on the calling thread.
#include <memory>
#include <string>

#include "platform/appkit/image.h"

namespace platform::gl {

class OffscreenContext {
  public:
    // Null when no context can be made (no EGL, no driver); the reason is logged once.
    static std::unique_ptr<OffscreenContext> create(int width, int height);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    // Makes the context current with its framebuffer bound.
    bool makeCurrent();
    // Leaves the calling thread without a current EGL context (another window system
    // API may then make its own context current).
    static void clearCurrent();
    // Resizes the framebuffer (the context must be current).
    void resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    // The framebuffer's pixels, top row first (the context must be current).
    ImageRGBA readPixels() const;

  private:
    OffscreenContext() = default;
    void makeFramebuffer();
    void* context_ = nullptr;
    unsigned fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

// Whether offscreen contexts can be made here.
bool offscreenAvailable();
// The renderer's name ("llvmpipe ..."), empty when unavailable.
std::string rendererName();

}  // namespace platform::gl
