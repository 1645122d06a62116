#include "platform/gl/opengl_view.h"

#include <GL/gl.h>

#include <cmath>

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
    if (!makeCurrentContext()) return false;
    drawRect(bounds());
    out = context_->readPixels();
    OffscreenContext::clearCurrent();
    setNeedsDisplay(false);
    return true;
}

}  // namespace platform::gl
