#pragma once
// The window's view: it draws the scene from the flight's poses and turns keys into the
// buttons and arrows that steer. Main thread only.
#include "flight-scene/glidewave/flight.h"
#include "platform/gl/opengl_view.h"

namespace glidewave {

class Scene;

class GlidewaveView final : public platform::gl::OpenGLView {
  public:
    GlidewaveView(platform::Rect frame, Scene& scene, const Flight& flight);
    ~GlidewaveView() override;
    void drawRect(platform::Rect dirty) override;

    // R holds button 1 (back to the start) while it is down; a press of K is one click of
    // button 3 (keyboard mode on or off once, however long the key is held: the frame lets
    // the button go); the arrows steer in keyboard mode.
    bool acceptsFirstResponder() const override { return true; }
    void keyDown(const platform::Event& e) override { key(e, true); }
    void keyUp(const platform::Event& e) override { key(e, false); }
    const Arrows& arrows() const { return arrows_; }

  private:
    void key(const platform::Event& e, bool down);
    Scene& scene_;
    const Flight& flight_;
    Arrows arrows_;
};

}  // namespace glidewave
