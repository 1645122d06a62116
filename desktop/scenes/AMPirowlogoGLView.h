#pragma once
// The letter logo window's OpenGL view: its first draw sets up GL and scatters the parts,
// then every draw shows the shared fly-in as it stands and advances it by one step.
// Main thread only.
#include "platform/gl/opengl_view.h"

class AMPirowlogoGLView : public platform::gl::OpenGLView {
  public:
    explicit AMPirowlogoGLView(platform::Rect frame);

    // Depth test, smooth shading, then the scene's own set-up (mainOpen).
    void initGL();
    // Background row 0..3 (black, red, green, blue); another row leaves it as it is.
    void setColor(int row);

    void drawRect(platform::Rect rect) override;
    // The view's surface is opaque: the backgrounds' alpha 0 does not show through.
    bool renderContent(platform::ImageRGBA& out) override;

    // Pointer and keys are taken here and leave the scene as it is.
    bool acceptsFirstResponder() const override { return true; }
    void mouseDown(const platform::Event&) override {}
    void mouseDragged(const platform::Event&) override {}
    void mouseUp(const platform::Event&) override {}
    void keyDown(const platform::Event&) override {}
    void keyUp(const platform::Event&) override {}

    // Performed once at the first draw, with the context current, then cleared.
    void (AMPirowlogoGLView::*processFunc)() = nullptr;
};
