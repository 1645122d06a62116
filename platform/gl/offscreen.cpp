#define GL_GLEXT_PROTOTYPES 1
#include "platform/gl/offscreen.h"

#include "platform/gl/egl_display.h"
#include "platform/gl/glut.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/log.h"

namespace platform::gl {

namespace {

struct Display {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
    std::atomic<bool> ok = false;
};

// The display is let go when the process ends and no context is left; a context still
// alive at exit (a process-wide object's) lets it go as it goes. Only the process that set
// the display up does: a forked child has none of the renderer's threads to end.
struct Ending {
    std::mutex mutex;
    int live = 0;
    bool exiting = false;
    pid_t owner = 0;
};
Ending& ending() {
    static auto* e = new Ending();
    return *e;
}
// Letting the display go unloads the driver and what it loaded; kept mapped, their blocks
// still left at exit carry their names, which the leak reports' suppressions go by.
void keepLibrariesLoaded() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            if (info->dlpi_name && *info->dlpi_name)
                static_cast<std::vector<std::string>*>(out)->emplace_back(info->dlpi_name);
            return 0;
        },
        &names);
    for (const std::string& name : names) dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

void endDisplay();
void endAtExit() {
    Ending& e = ending();
    std::lock_guard lock(e.mutex);
    e.exiting = true;
    if (e.live == 0) endDisplay();
}

Display& display() {
    static Display d;
    static std::once_flag once;
    std::call_once(once, [] {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay) {
            NSLog("OpenGL: no EGL platform displays; offscreen drawing is off");
            return;
        }
        d.display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0, minor = 0;
        if (d.display == EGL_NO_DISPLAY || !eglInitialize(d.display, &major, &minor)) {
            NSLog("OpenGL: no surfaceless EGL display; offscreen drawing is off");
            return;
        }
        const EGLint attributes[] = {EGL_SURFACE_TYPE,
                                     0,
                                     EGL_RENDERABLE_TYPE,
                                     EGL_OPENGL_BIT,
                                     EGL_RED_SIZE,
                                     8,
                                     EGL_GREEN_SIZE,
                                     8,
                                     EGL_BLUE_SIZE,
                                     8,
                                     EGL_ALPHA_SIZE,
                                     8,
                                     EGL_DEPTH_SIZE,
                                     24,
                                     EGL_NONE};
        EGLint count = 0;
        if (!eglChooseConfig(d.display, attributes, &d.config, 1, &count) || count < 1) {
            const EGLint minimal[] = {EGL_SURFACE_TYPE, 0, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
            if (!eglChooseConfig(d.display, minimal, &d.config, 1, &count) || count < 1) {
                NSLog("OpenGL: no EGL configuration for OpenGL; offscreen drawing is off");
                return;
            }
        }
        ending().owner = getpid();
        std::atexit(endAtExit);
        d.ok = true;
    });
    return d;
}

// Called with ending()'s mutex held.
void endDisplay() {
    Display& d = display();
    if (!d.ok || ending().owner != getpid()) return;
    d.ok = false;
    keepLibrariesLoaded();
    eglMakeCurrent(d.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglTerminate(d.display);
    eglReleaseThread();
}

// Live contexts by EGL handle, for current() and withId().
struct Registry {
    std::mutex mutex;
    std::vector<std::pair<void*, OffscreenContext*>> live;
    uint64_t nextId = 1;
};
// Never destroyed: textures held by process-wide objects are let go at exit, after
// function-local statics are gone.
Registry& registry() {
    static auto* r = new Registry();
    return *r;
}

}  // namespace

void* eglDisplayHandle() {
    Display& d = display();
    return d.ok ? d.display : nullptr;
}

void eglContextMade() {
    Ending& e = ending();
    std::lock_guard lock(e.mutex);
    ++e.live;
}

void eglContextGone() {
    Ending& e = ending();
    std::lock_guard lock(e.mutex);
    if (--e.live == 0 && e.exiting) endDisplay();
}

OffscreenContext* OffscreenContext::withId(uint64_t id) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    for (auto& [handle, c] : r.live)
        if (c->id_ == id) return c;
    return nullptr;
}

OffscreenContext* OffscreenContext::current() {
    if (!display().ok) return nullptr;
    void* handle = eglGetCurrentContext();
    if (handle == EGL_NO_CONTEXT) return nullptr;
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    for (auto& [h, c] : r.live)
        if (h == handle) return c;
    return nullptr;
}

bool OffscreenContext::runCurrent(const std::function<void()>& fn) {
    Display& d = display();
    EGLContext previous = eglGetCurrentContext();
    EGLSurface draw = eglGetCurrentSurface(EGL_DRAW), read = eglGetCurrentSurface(EGL_READ);
    if (!makeCurrent()) {
        if (previous != EGL_NO_CONTEXT) eglMakeCurrent(d.display, draw, read, previous);
        return false;
    }
    fn();
    if (previous != static_cast<EGLContext>(context_)) {
        if (previous == EGL_NO_CONTEXT)
            eglMakeCurrent(d.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        else if (OffscreenContext* back = current(); back && back->context_ == previous)
            back->makeCurrent();
        else
            eglMakeCurrent(d.display, draw, read, previous);
    }
    return true;
}

void OffscreenContext::deleteTexture(unsigned name) {
    if (name == 0) return;
    if (!runCurrent([name] { glDeleteTextures(1, &name); })) pendingTextures_.push_back(name);
}

void OffscreenContext::deletePending() {
    if (pendingTextures_.empty()) return;
    glDeleteTextures(static_cast<GLsizei>(pendingTextures_.size()), pendingTextures_.data());
    pendingTextures_.clear();
}

std::unique_ptr<OffscreenContext> OffscreenContext::create(int width, int height,
                                                           const OffscreenContext* shareWith) {
    Display& d = display();
    if (!d.ok) return nullptr;
    if (!eglBindAPI(EGL_OPENGL_API)) return nullptr;
    const EGLint attributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    EGLContext share = shareWith ? static_cast<EGLContext>(shareWith->context_) : EGL_NO_CONTEXT;
    EGLContext ctx = eglCreateContext(d.display, d.config, share, attributes);
    if (ctx == EGL_NO_CONTEXT) ctx = eglCreateContext(d.display, d.config, share, nullptr);
    if (ctx == EGL_NO_CONTEXT) {
        static std::once_flag logged;
        std::call_once(logged, [] { NSLog("OpenGL: cannot create an offscreen context"); });
        return nullptr;
    }
    eglContextMade();
    std::unique_ptr<OffscreenContext> c(new OffscreenContext());
    c->context_ = ctx;
    {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        c->id_ = r.nextId++;
        r.live.emplace_back(ctx, c.get());
    }
    c->width_ = std::max(width, 1);
    c->height_ = std::max(height, 1);
    if (!c->makeCurrent()) return nullptr;
    return c;
}

OffscreenContext::~OffscreenContext() {
    Display& d = display();
    if (!context_) return;
    {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        std::erase_if(r.live, [this](const auto& entry) { return entry.second == this; });
    }
    EGLContext ctx = static_cast<EGLContext>(context_);
    if (eglGetCurrentContext() == ctx || eglMakeCurrent(d.display, EGL_NO_SURFACE, EGL_NO_SURFACE, ctx)) {
        forgetStringTextures(id_);
        forgetKeptCubes(id_);
        if (fbo_) glDeleteFramebuffers(1, &fbo_);
        if (color_) glDeleteRenderbuffers(1, &color_);
        if (depth_) glDeleteRenderbuffers(1, &depth_);
        eglMakeCurrent(d.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    eglDestroyContext(d.display, ctx);
    eglContextGone();
}

bool OffscreenContext::makeCurrent() {
    Display& d = display();
    EGLContext ctx = static_cast<EGLContext>(context_);
    if (eglGetCurrentContext() != ctx) {
        eglBindAPI(EGL_OPENGL_API);
        if (!eglMakeCurrent(d.display, EGL_NO_SURFACE, EGL_NO_SURFACE, ctx)) return false;
    }
    if (!fbo_) makeFramebuffer();
    deletePending();
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void OffscreenContext::clearCurrent() {
    Display& d = display();
    if (d.ok && eglGetCurrentContext() != EGL_NO_CONTEXT)
        eglMakeCurrent(d.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

void OffscreenContext::makeFramebuffer() {
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &color_);
    glGenRenderbuffers(1, &depth_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glViewport(0, 0, width_, height_);
}

void OffscreenContext::resize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    if (!fbo_) return;
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

ImageRGBA OffscreenContext::readPixels() const {
    ImageRGBA out(width_, height_);
    std::vector<uint8_t> buf(out.pixels.size());
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, buf.data());
    // OpenGL rows run bottom to top.
    size_t rowBytes = static_cast<size_t>(width_) * 4;
    for (int y = 0; y < height_; ++y)
        std::memcpy(out.row(y), &buf[static_cast<size_t>(height_ - 1 - y) * rowBytes], rowBytes);
    return out;
}

namespace {
struct HostContext {
    std::function<bool()> held;
    std::function<void()> release, restore;
};
std::mutex hostContextMutex;
HostContext& hostContext() {
    static HostContext h;
    return h;
}
HostContext currentHostContext() {
    std::lock_guard lock(hostContextMutex);
    return hostContext();
}
}  // namespace

void setHostContext(std::function<bool()> held, std::function<void()> release,
                    std::function<void()> restore) {
    std::lock_guard lock(hostContextMutex);
    hostContext() = {std::move(held), std::move(release), std::move(restore)};
}

HostContextPause::HostContextPause() {
    const HostContext h = currentHostContext();
    if (h.held && h.release && h.held()) {
        h.release();
        paused_ = true;
    }
}

HostContextPause::~HostContextPause() {
    if (!paused_) return;
    OffscreenContext::clearCurrent();
    if (const HostContext h = currentHostContext(); h.restore) h.restore();
}

bool offscreenAvailable() { return display().ok; }

std::string rendererName() {
    auto c = OffscreenContext::create(1, 1);
    if (!c) return {};
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::string out = name ? name : "";
    c.reset();
    return out;
}

}  // namespace platform::gl
