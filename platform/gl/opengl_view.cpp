#include "platform/gl/opengl_view.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace platform::gl {

OpenGLView::~OpenGLView() { context_.reset(); }

bool OpenGLView::makeCurrentContext() {
    int w = std::max(1, static_cast<int>(std::lround(frame().size.width)));
    int h = std::max(1, static_cast<int>(std::lround(frame().size.height)));
    if (!context_) {
        context_ = OffscreenContext::create(w, h, shareContext());
        if (!context_) return false;
    }
    if (!context_->makeCurrent()) return false;
    if (w != context_->width() || h != context_->height()) context_->resize(w, h);
    if (!prepared_) {
        prepared_ = true;
        prepareOpenGL();
    }
    if (w != lastWidth_ || h != lastHeight_) {
        lastWidth_ = w;
        lastHeight_ = h;
        glViewport(0, 0, w, h);
        reshape();
    }
    return true;
}

bool OpenGLView::renderContent(ImageRGBA& out) {
    prepareContent();
    return renderPrepared(out);
}

bool OpenGLView::renderPrepared(ImageRGBA& out) {
    if (!makeCurrentContext()) return false;
    drawRect(bounds());
    out = context_->readPixels();
    OffscreenContext::clearCurrent();
    setNeedsDisplay(false);
    return true;
}

RenderLanes::~RenderLanes() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& w : workers_) w->thread.join();
}

void RenderLanes::work(Worker& w) {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || w.job; });
        if (!w.job) return;
        std::function<void()> job = std::move(w.job);
        lock.unlock();
        job();
        lock.lock();
        w.job = nullptr;
        if (--running_ == 0) done_.notify_one();
    }
}

void RenderLanes::run(std::vector<std::function<void()>>& jobs) {
    if (jobs.empty()) return;
    {
        std::lock_guard lock(mutex_);
        while (workers_.size() + 1 < jobs.size()) {
            auto& w = workers_.emplace_back(std::make_unique<Worker>());
            w->thread = std::thread([this, raw = w.get()] { work(*raw); });
        }
        for (size_t i = 1; i < jobs.size(); ++i) workers_[i - 1]->job = std::move(jobs[i]);
        running_ = jobs.size() - 1;
    }
    wake_.notify_all();
    jobs[0]();
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return running_ == 0; });
}

namespace {
bool& serialSetting() {
    static bool serial = [] {
        const char* v = std::getenv("XELO_SERIAL_VIEWS");
        return v && std::strcmp(v, "1") == 0;
    }();
    return serial;
}
}  // namespace

bool serialViews() { return serialSetting(); }
void setSerialViews(bool serial) { serialSetting() = serial; }

void prepareFlatImageDrawing() {
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_DITHER);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_FALSE);
    glStencilMask(0);
    glClearColor(0, 0, 0, 0);
}

bool setPixelProjection(Rect bounds, Rect& last) {
    if (bounds == last) return false;
    glViewport(0, 0, static_cast<GLsizei>(bounds.size.width), static_cast<GLsizei>(bounds.size.height));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, bounds.size.width, 0, bounds.size.height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    last = bounds;
    return true;
}

}  // namespace platform::gl
