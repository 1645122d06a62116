#pragma once
// A view drawn with OpenGL. Each view has its own offscreen context and framebuffer of
// its bounds' size; the GUI shows the rendered image, tests read its pixels.
// Main thread only.
#include <memory>

#include "platform/appkit/view.h"
#include "platform/gl/offscreen.h"

namespace platform::gl {

class OpenGLView : public View {
  public:
    explicit OpenGLView(Rect frame = {}) : View(frame) {}
    ~OpenGLView() override;
    ViewKind kind() const override { return ViewKind::Custom; }
    bool drawsContent() const override { return true; }

    // A context whose textures the view's own shares (made before the view's); none by default.
    virtual const OffscreenContext* shareContext() const { return nullptr; }
    // Called once, with the context current, before the first drawing.
    virtual void prepareOpenGL() {}
    // Called with the context current after the size changed (the viewport already
    // covers the whole view).
    virtual void reshape() {}
    // Draws the scene with the context current.
    virtual void drawRect(Rect dirty) = 0;

    // Makes this view's context current, creating it on first use. False without OpenGL.
    bool makeCurrentContext();
    // Renders the scene and reads it back; leaves no EGL context current.
    bool renderContent(ImageRGBA& out) override;
    OffscreenContext* context() const { return context_.get(); }

  private:
    std::unique_ptr<OffscreenContext> context_;
    bool prepared_ = false;
    int lastWidth_ = 0, lastHeight_ = 0;
};

// For views that draw images flat, as pictures are composited: no tests, blending,
// dithering or culling, every colour written, no depth or stencil writes, cleared to
// transparent black. Context current.
void prepareFlatImageDrawing();
// One unit a pixel over `bounds`, origin at the bottom left, set when the bounds differ
// from `last` (which then takes them); whether it was set. Context current.
bool setPixelProjection(Rect bounds, Rect& last);

}  // namespace platform::gl
