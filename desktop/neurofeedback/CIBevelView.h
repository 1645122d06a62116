#pragma once
// The bevel view: a thick white curve through five control points, turned into a shaded
// relief by three image operations (height field, twirl, shaded material) and drawn through
// OpenGL. The user drags the control points; a 1/30 s timer feeds an oscillating twirl
// angle into the chain. VeskCIView is its base: an OpenGL view that shows one image (or
// lets a subclass draw). Main thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/appkit/image.h"
#include "platform/gl/opengl_view.h"

namespace platform {
class Control;
class Timer;
}  // namespace platform

class VeskCIView : public platform::gl::OpenGLView {
  public:
    explicit VeskCIView(platform::Rect frame = {}) : OpenGLView(frame) {}
    ~VeskCIView() override;

    const platform::ImageRGBA* image() const { return _image ? &*_image : nullptr; }
    // A new image marks the whole view (or the rectangle) for redrawing; the same one does nothing.
    void setImage(const platform::ImageRGBA& image);
    void setImage(const platform::ImageRGBA& image, platform::Rect dirty);

    // The drawing context belongs to the display the window is on: a window that reaches a
    // display with another id gets a new one at its next drawing (this system applies no
    // colour profile, so the context is the display it was made for). Moves within one
    // display change nothing.
    void viewDidMoveToWindow() override;
    void displayProfileChanged();
    // Drops the drawing context so that the next drawing makes it again.
    void setContextOptions() { hasContext_ = false; }
    uint32_t contextDisplay() const { return _did; }
    int contextsMade() const { return contextsMade_; }

    void prepareOpenGL() override;
    void updateMatrices();
    // For subclasses: the bounds the matrices were set up for changed.
    virtual void viewBoundsDidChange(platform::Rect) {}
    void drawRect(platform::Rect dirty) override;
    // Subclasses may draw themselves; answering false lets the view draw its image.
    virtual bool drawRectInContext(platform::Rect) { return false; }

  private:
    std::optional<platform::ImageRGBA> _image;
    platform::Rect _lastBounds{};
    unsigned texture_ = 0;
    bool textureStale_ = true;
    uint32_t _did = 0;
    bool hasContext_ = false;
    int contextsMade_ = 0;
};

class CIBevelView : public VeskCIView {
  public:
    // The five control points shared by every bevel view (view coordinates).
    static std::array<platform::Point, 5>& points();

    explicit CIBevelView(platform::Rect frame);
    ~CIBevelView() override;
    void changeTwirlAngle(double interval);
    void mouseDown(const platform::Event& e) override;
    void mouseDragged(const platform::Event& e) override;
    void updateImage();
    void DrawingViewX(platform::Control*) {}

    unsigned currentPoint = 0;
    double angleTime = 0;
    // The chain's settings.
    double heightRadius = 20;
    platform::Point twirlCenter{};
    double twirlRadius = 0, twirlAngle = 0;
    double shadedScale = 160;
    const platform::ImageRGBA& shadingImage() const { return shading_; }
    bool hasLineImage() const { return lineImage_.has_value(); }

    // Picks the control point nearest to a view point when it lies within 100 points (the
    // lower index on a tie); otherwise the current point stays.
    void pickPoint(platform::Point p);

  private:
    std::optional<platform::ImageRGBA> lineImage_;
    platform::ImageRGBA shading_;
    std::shared_ptr<platform::Timer> timer_;
};

// The shading image "lightball" (a lit sphere); a plain grey ramp when the file is missing.
platform::ImageRGBA loadLightball();
