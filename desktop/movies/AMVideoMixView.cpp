// The mixer view: a drawing context sharing its objects (the channels' frames, the masks)
// through a shared context, guarded by a recursive drawing lock; flushes apply a pending
// reshape and draw the controller's content when dirty. The GUI reads what was last
// flushed.
#include <GL/gl.h>

#include <cmath>

#include "desktop/movies/AMVideoMixer.h"
#include "platform/gl/offscreen.h"

using platform::gl::OffscreenContext;

AMVideoMixView::AMVideoMixView(platform::Rect frame) : View(frame), size_(frame.size) {}

AMVideoMixView::~AMVideoMixView() {
    std::lock_guard lock(drawingLock_);
    platform::gl::HostContextPause pause;
    drawingContext_.reset();
    sharedContext_.reset();
}

bool AMVideoMixView::setupSharedContext() {
    std::lock_guard lock(drawingLock_);
    platform::gl::HostContextPause pause;
    sharedContext_ = OffscreenContext::create(1, 1);
    if (sharedContext_) {
        const int w = std::max(1, static_cast<int>(size_.width)),
                  h = std::max(1, static_cast<int>(size_.height));
        drawingContext_ = OffscreenContext::create(w, h, sharedContext_.get());
    }
    OffscreenContext::clearCurrent();
    return drawingContext_ != nullptr;
}

void AMVideoMixView::lock() {
    drawingLock_.lock();
    if (++lockDepth_ == 1 && drawingContext_) {
        hostPause_.emplace();
        drawingContext_->makeCurrent();
    }
}

void AMVideoMixView::unlock() {
    if (--lockDepth_ == 0 && drawingContext_) {
        OffscreenContext::clearCurrent();
        hostPause_.reset();
    }
    drawingLock_.unlock();
}

platform::Size AMVideoMixView::drawingSize() const {
    std::lock_guard lock(drawingLock_);
    return size_;
}

void AMVideoMixView::update() {
    lock();
    if (drawingContext_)
        drawingContext_->resize(std::max(1, static_cast<int>(size_.width)),
                                std::max(1, static_cast<int>(size_.height)));
    unlock();
}

void AMVideoMixView::reshape() {
    {
        std::lock_guard lock(drawingLock_);
        size_ = frame().size;
    }
    needsReshape_ = true;
    if (!controller || !controller->isPlaying()) {
        dirty_ = true;
        flushOutput();
    }
}

void AMVideoMixView::flushOutput() {
    lock();
    if (!drawingContext_) {
        dirty_ = false;
        unlock();
        return;
    }
    if (needsReshape_.load()) {
        update();
        if (!contextIsInitialized_.load()) {
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
            contextIsInitialized_ = true;
        }
        const int w = static_cast<int>(size_.width), h = static_cast<int>(size_.height);
        if (w <= 0 || h <= 0)
            glViewport(0, 0, 1, 1);
        else
            glViewport(0, 0, w, h);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // View coordinates, y downward.
        glOrtho(0, size_.width, size_.height, 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        needsReshape_ = false;
    }
    if (dirty_.load() && controller) controller->drawContent();
    // Finished before the lock goes: the workers may refill a texture this drawing used
    // as soon as the next refresh takes a newer frame.
    glFinish();
    flushedOnce_ = true;
    dirty_ = false;
    unlock();
}

void AMVideoMixView::clear() {
    lock();
    if (drawingContext_) {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    unlock();
}

bool AMVideoMixView::renderContent(platform::ImageRGBA& out) {
    lock();
    if (!drawingContext_) {
        unlock();
        return false;
    }
    if (!flushedOnce_) {
        dirty_ = true;
        flushOutput();
    }
    out = drawingContext_->readPixels();
    unlock();
    setNeedsDisplay(false);
    return true;
}

void AMVideoMixView::mouseDown(const platform::Event& e) {
    if (controller) controller->mouseDown(e);
}
void AMVideoMixView::mouseDragged(const platform::Event& e) {
    if (controller) controller->mouseDragged(e);
}
void AMVideoMixView::mouseUp(const platform::Event& e) {
    if (controller) controller->mouseUp(e);
}
