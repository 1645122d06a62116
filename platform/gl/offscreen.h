#pragma once
// OpenGL without a window: a compatibility-profile context on EGL's surfaceless
// platform (Mesa), drawing into a framebuffer object whose pixels can be read back.
// A context is current on one thread at a time; the calls here act on the calling thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/appkit/image.h"

namespace platform::gl {

class OffscreenContext {
  public:
    // Null when no context can be made (no EGL, no driver); the reason is logged once.
    // With `shareWith`, the new context shares textures and other objects with that one
    // (and with every context that shares with it); the new context is left current.
    static std::unique_ptr<OffscreenContext> create(int width, int height,
                                                    const OffscreenContext* shareWith = nullptr);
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

    // A number naming this context for as long as it lives (never reused).
    uint64_t id() const { return id_; }
    // The live context with that number, or null once it is gone.
    static OffscreenContext* withId(uint64_t id);
    // The offscreen context current on the calling thread, or null.
    static OffscreenContext* current();
    // Runs fn with this context current, then makes current again what was current
    // before (or nothing). False, without running fn, when it cannot be made current.
    bool runCurrent(const std::function<void()>& fn);
    // Deletes one of this context's textures: at once when the context can be made
    // current here, else the next time it is made current.
    void deleteTexture(unsigned name);

  private:
    OffscreenContext() = default;
    void makeFramebuffer();
    void deletePending();
    void* context_ = nullptr;
    uint64_t id_ = 0;
    std::vector<unsigned> pendingTextures_;
    unsigned fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

// The window system's own context on the main thread (the GUI's, between the views'
// renderings): the GUI tells whether the calling thread holds it and how to let it go and
// take it back. While a pause lives, offscreen contexts can be made current on a thread
// that held it; the pause makes no offscreen context current when it ends and gives the
// window system its context back. Nothing happens on threads that do not hold it.
void setHostContext(std::function<bool()> held, std::function<void()> release, std::function<void()> restore);
class HostContextPause {
  public:
    HostContextPause();
    ~HostContextPause();
    HostContextPause(const HostContextPause&) = delete;
    HostContextPause& operator=(const HostContextPause&) = delete;

  private:
    bool paused_ = false;
};

// Whether offscreen contexts can be made here.
bool offscreenAvailable();
// The renderer's name ("llvmpipe ..."), empty when unavailable.
std::string rendererName();

}  // namespace platform::gl
