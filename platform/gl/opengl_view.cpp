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
