#pragma once
// One frame of the scene's motion: what steers the viewer (Xelo's levels, or the arrows in
// keyboard mode), and the poses the flight functions hand back. Main thread only, except
// where a function says otherwise; a frame allocates nothing.
#include <atomic>
#include <string_view>

#include "flight-scene/libraries/perfobj.h"
#include "flight-scene/libraries/Velta.h"

namespace glidewave {

// Every number that decides how the viewer is flown, in one place.
struct FlightControls {
    const char* leftLevel;   // the level symbols Xelo publishes (level publishing on)
    const char* rightLevel;
    float turnPerLevel;      // radians of turn per frame per unit of right minus left
    float turnLimit;         // the most a frame turns, either way
    float speed;             // forward step per frame
    float climb;             // climb input while the levels steer
    float keyTurn;           // radians per frame while an arrow (left, right) is held
    float keyClimb;          // climb input while up or down is held (up climbs)
    int resetButton;         // button 1: key R, back to the start
    int keyboardButton;      // button 3: key K, keyboard mode on or off
    double framesPerSecond;  // the window's frame timer
};
inline constexpr FlightControls kFlightControls = {
    "peakLV", "peakRV", 0.002f, 0.05f, 0.1f, 0.0f, 0.03f, 0.5f, 1, 3, 60.0,
};

// The last levels received. Any thread.
struct Levels {
    std::atomic<double> left{0}, right{0};
    // Takes a level notification's symbol and level; other symbols are ignored.
    void take(std::string_view symbol, double level);
};

// Arrow keys held.
struct Arrows {
    bool left = false, right = false, up = false, down = false;
};

// What fly is given this frame.
struct FlightInput {
    float speed, turn, climb;
};
FlightInput steer(double leftLevel, double rightLevel, const Arrows& arrows, int keyboardMode);

// The viewer's and the planes' poses, and the pose objects that point into them.
class Flight {
  public:
    Flight();
    Flight(const Flight&) = delete;
    Flight& operator=(const Flight&) = delete;
    // Back to the start (init_positions), the poses taken from the state it set.
    void start();
    // One frame: fly, then fly_paper_planes.
    void step(const FlightInput& input);
    // The window's frame: steered by the levels or, in keyboard mode, the arrows; then a
    // click of the keyboard-mode button is over.
    void frame(const Levels& levels, const Arrows& arrows);
    const float* viewer() const { return viewer_; }
    const float* plane(int i) const { return planes_[i]; }
    long frames() const { return frames_; }

  private:
    float viewer_[4] = {};
    float planes_[kFlockSize][6] = {};
    unsigned int flags_[kFlockSize + 1] = {};
    perfobj_t viewerPos_;
    perfobj_t planePos_[kFlockSize];
    long frames_ = 0;
};

}  // namespace glidewave
