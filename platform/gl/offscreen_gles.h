#pragma once
// OpenGL ES 1.1 without a window: a context of Mesa's software driver on the same EGL
// display as OffscreenContext, drawing into a framebuffer object (the OES framebuffer-object
// extension) with an RGBA8 colour renderbuffer and a 16-bit depth renderbuffer. The caller
// builds the framebuffer once it knows its size and reads the colour renderbuffer back to
// show it. A context is current on one thread at a time; the calls act on the calling thread.
// Code that draws with it includes <GLES/gl.h> (never together with <GL/gl.h>).
#include <memory>

#include "platform/appkit/image.h"

namespace platform::gl {

class OffscreenGLESContext {
  public:
    // The framebuffer status that means complete (GL_FRAMEBUFFER_COMPLETE_OES).
    static constexpr unsigned kFramebufferComplete = 0x8CD5;

    // A new context, without a framebuffer; null when none can be made (logged once).
    static std::unique_ptr<OffscreenGLESContext> create();
    ~OffscreenGLESContext();
    OffscreenGLESContext(const OffscreenGLESContext&) = delete;
    OffscreenGLESContext& operator=(const OffscreenGLESContext&) = delete;

    // Makes the context current on the calling thread (binding no framebuffer).
    bool makeCurrent();
    bool isCurrent() const;
    // Leaves the calling thread without a current context.
    static void clearCurrent();

    // The context current: generates and binds the framebuffer, a colour renderbuffer of
    // RGBA8 and a depth renderbuffer of 16 bits, both width × height, attached; returns the
    // framebuffer status (kFramebufferComplete when it can be drawn into).
    unsigned createFramebuffer(int width, int height);
    // The context current: deletes the framebuffer and both renderbuffers (names become 0).
    void destroyFramebuffer();
    unsigned framebuffer() const { return framebuffer_; }
    unsigned colorRenderbuffer() const { return color_; }
    unsigned depthRenderbuffer() const { return depth_; }
    void bindFramebuffer();
    void bindColorRenderbuffer();
    int width() const { return width_; }
    int height() const { return height_; }
    // The context current: the colour renderbuffer's pixels, top row first.
    ImageRGBA readPixels() const;

  private:
    OffscreenGLESContext() = default;
    void* context_ = nullptr;
    unsigned framebuffer_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

// Whether OpenGL ES 1.1 contexts can be made here.
bool glesAvailable();

}  // namespace platform::gl
