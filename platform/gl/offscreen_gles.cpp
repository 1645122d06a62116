#include "platform/gl/offscreen_gles.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES/gl.h>
#include <GLES/glext.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/foundation/log.h"
#include "platform/gl/egl_display.h"

namespace platform::gl {

namespace {

// The extension's entry points (the ES 1 library exports only the core ones).
struct FramebufferObject {
    PFNGLGENFRAMEBUFFERSOESPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSOESPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFEROESPROC bindFramebuffer = nullptr;
    PFNGLGENRENDERBUFFERSOESPROC genRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSOESPROC deleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFEROESPROC bindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEOESPROC renderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFEROESPROC framebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSOESPROC checkFramebufferStatus = nullptr;
    bool ok = false;
};

template <class F>
void load(F& f, const char* name) {
    f = reinterpret_cast<F>(eglGetProcAddress(name));
}

const FramebufferObject& fbo() {
    static FramebufferObject f;
    static std::once_flag once;
    std::call_once(once, [] {
        load(f.genFramebuffers, "glGenFramebuffersOES");
        load(f.deleteFramebuffers, "glDeleteFramebuffersOES");
        load(f.bindFramebuffer, "glBindFramebufferOES");
        load(f.genRenderbuffers, "glGenRenderbuffersOES");
        load(f.deleteRenderbuffers, "glDeleteRenderbuffersOES");
        load(f.bindRenderbuffer, "glBindRenderbufferOES");
        load(f.renderbufferStorage, "glRenderbufferStorageOES");
        load(f.framebufferRenderbuffer, "glFramebufferRenderbufferOES");
        load(f.checkFramebufferStatus, "glCheckFramebufferStatusOES");
        f.ok = f.genFramebuffers && f.deleteFramebuffers && f.bindFramebuffer && f.genRenderbuffers &&
               f.deleteRenderbuffers && f.bindRenderbuffer && f.renderbufferStorage && f.framebufferRenderbuffer &&
               f.checkFramebufferStatus;
    });
    return f;
}

struct Config {
    EGLConfig config = nullptr;
    bool ok = false;
};

const Config& config() {
    static Config c;
    static std::once_flag once;
    std::call_once(once, [] {
        EGLDisplay display = eglDisplayHandle();
        if (!display) return;
        const EGLint attributes[] = {EGL_SURFACE_TYPE, 0, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES_BIT, EGL_RED_SIZE, 8,
                                     EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8, EGL_NONE};
        EGLint count = 0;
        if (!eglChooseConfig(display, attributes, &c.config, 1, &count) || count < 1) {
            NSLog("OpenGL ES: no EGL configuration for OpenGL ES 1; its offscreen drawing is off");
            return;
        }
        c.ok = true;
    });
    return c;
}

void logOnce(const char* text) {
    static std::once_flag logged;
    std::call_once(logged, [text] { NSLog("%s", text); });
}

}  // namespace

std::unique_ptr<OffscreenGLESContext> OffscreenGLESContext::create() {
    EGLDisplay display = eglDisplayHandle();
    if (!display || !config().ok) return nullptr;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        logOnce("OpenGL ES: the EGL display offers no OpenGL ES");
        return nullptr;
    }
    const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
    EGLContext ctx = eglCreateContext(display, config().config, EGL_NO_CONTEXT, attributes);
    eglBindAPI(EGL_OPENGL_API);  // the desktop's contexts expect it bound
    if (ctx == EGL_NO_CONTEXT) {
        logOnce("OpenGL ES: cannot create an OpenGL ES 1.1 context");
        return nullptr;
    }
    eglContextMade();
    std::unique_ptr<OffscreenGLESContext> c(new OffscreenGLESContext());
    c->context_ = ctx;
    return c;
}

OffscreenGLESContext::~OffscreenGLESContext() {
    EGLDisplay display = eglDisplayHandle();
    if (!context_ || !display) return;
    EGLContext ctx = static_cast<EGLContext>(context_);
    if (framebuffer_ || color_ || depth_) {
        EGLContext previous = eglGetCurrentContext();
        if (previous == ctx || eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, ctx)) {
            destroyFramebuffer();
            if (previous != ctx) eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        }
    }
    if (eglGetCurrentContext() == ctx) eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, ctx);
    eglContextGone();
}

bool OffscreenGLESContext::makeCurrent() {
    EGLDisplay display = eglDisplayHandle();
    if (!display || !context_) return false;
    EGLContext ctx = static_cast<EGLContext>(context_);
    eglBindAPI(EGL_OPENGL_ES_API);  // the current context is kept per client API
    if (eglGetCurrentContext() == ctx) return true;
    return eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, ctx) == EGL_TRUE;
}

bool OffscreenGLESContext::isCurrent() const {
    if (!context_ || !eglDisplayHandle()) return false;
    eglBindAPI(EGL_OPENGL_ES_API);
    return eglGetCurrentContext() == static_cast<EGLContext>(context_);
}

void OffscreenGLESContext::clearCurrent() {
    EGLDisplay display = eglDisplayHandle();
    if (!display) return;
    eglBindAPI(EGL_OPENGL_ES_API);
    if (eglGetCurrentContext() != EGL_NO_CONTEXT) eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

unsigned OffscreenGLESContext::createFramebuffer(int width, int height) {
    const FramebufferObject& f = fbo();
    if (!f.ok || !isCurrent()) return 0;
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    f.genFramebuffers(1, &framebuffer_);
    f.genRenderbuffers(1, &color_);
    f.bindFramebuffer(GL_FRAMEBUFFER_OES, framebuffer_);
    f.bindRenderbuffer(GL_RENDERBUFFER_OES, color_);
    f.renderbufferStorage(GL_RENDERBUFFER_OES, GL_RGBA8_OES, width_, height_);
    f.framebufferRenderbuffer(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES, color_);
    f.genRenderbuffers(1, &depth_);
    f.bindRenderbuffer(GL_RENDERBUFFER_OES, depth_);
    f.renderbufferStorage(GL_RENDERBUFFER_OES, GL_DEPTH_COMPONENT16_OES, width_, height_);
    f.framebufferRenderbuffer(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES, depth_);
    return f.checkFramebufferStatus(GL_FRAMEBUFFER_OES);
}

void OffscreenGLESContext::destroyFramebuffer() {
    const FramebufferObject& f = fbo();
    if (!f.ok || !isCurrent()) return;
    if (framebuffer_) f.deleteFramebuffers(1, &framebuffer_);
    if (color_) f.deleteRenderbuffers(1, &color_);
    if (depth_) f.deleteRenderbuffers(1, &depth_);
    framebuffer_ = color_ = depth_ = 0;
}

void OffscreenGLESContext::bindFramebuffer() {
    if (fbo().ok) fbo().bindFramebuffer(GL_FRAMEBUFFER_OES, framebuffer_);
}

void OffscreenGLESContext::bindColorRenderbuffer() {
    if (fbo().ok) fbo().bindRenderbuffer(GL_RENDERBUFFER_OES, color_);
}

ImageRGBA OffscreenGLESContext::readPixels() const {
    ImageRGBA out(std::max(width_, 1), std::max(height_, 1));
    if (width_ <= 0 || height_ <= 0 || !isCurrent() || !fbo().ok) return out;
    fbo().bindFramebuffer(GL_FRAMEBUFFER_OES, framebuffer_);
    std::vector<uint8_t> buf(out.pixels.size());
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, buf.data());
    // OpenGL rows run bottom to top.
    const size_t rowBytes = static_cast<size_t>(width_) * 4;
    for (int y = 0; y < height_; ++y)
        std::memcpy(out.row(y), &buf[static_cast<size_t>(height_ - 1 - y) * rowBytes], rowBytes);
    return out;
}

bool glesAvailable() {
    static const bool available = [] { return OffscreenGLESContext::create() != nullptr; }();
    return available;
}

}  // namespace platform::gl
