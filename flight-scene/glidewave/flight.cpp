#include "flight-scene/glidewave/flight.h"

#include <algorithm>
#include <cmath>

#include "flight-scene/glidewave/globals.h"

namespace glidewave {

void Levels::take(std::string_view symbol, double level) {
    if (!std::isfinite(level)) return;
    if (symbol == kFlightControls.leftLevel)
        left.store(level, std::memory_order_relaxed);
    else if (symbol == kFlightControls.rightLevel)
        right.store(level, std::memory_order_relaxed);
}

FlightInput steer(double leftLevel, double rightLevel, const Arrows& arrows, int keyboardMode) {
    const FlightControls& c = kFlightControls;
    if (keyboardMode) {
        const float turn = (arrows.right ? c.keyTurn : 0.0f) - (arrows.left ? c.keyTurn : 0.0f);
        // A positive climb input descends.
        const float climb = (arrows.down ? c.keyClimb : 0.0f) - (arrows.up ? c.keyClimb : 0.0f);
        return {c.speed, turn, climb};
    }
    double turn = static_cast<double>(c.turnPerLevel) * (rightLevel - leftLevel);
    if (std::isnan(turn)) turn = 0;
    turn = std::clamp(turn, -static_cast<double>(c.turnLimit), static_cast<double>(c.turnLimit));
    return {c.speed, static_cast<float>(turn), c.climb};
}

Flight::Flight() {
    viewerPos_ = {&flags_[0], viewer_};
    for (int i = 0; i < kFlockSize; ++i) planePos_[i] = {&flags_[i + 1], planes_[i]};
}

void Flight::start() {
    init_positions();
    viewer_[0] = X;
    viewer_[1] = Y;
    viewer_[2] = Z;
    viewer_[3] = Azimuth;
    for (int i = 0; i < kFlockSize; ++i) {
        const paper_plane& m = flock[i];
        float* v = planes_[i];
        v[0] = m.PX;
        v[1] = m.PY;
        v[2] = m.PZ;
        v[3] = static_cast<float>(m.Pazimuth * 180.0 / 3.14159265358979323846);
        v[4] = m.PZv * -500;
        v[5] = static_cast<float>(m.Proll * 180.0 / 3.14159265358979323846);
    }
    frames_ = 0;
}

void Flight::step(const FlightInput& input) {
    fly(&viewerPos_, input.speed, input.turn, input.climb);
    fly_paper_planes(planePos_);
    ++frames_;
}

void Flight::frame(const Levels& levels, const Arrows& arrows) {
    step(steer(levels.left.load(std::memory_order_relaxed), levels.right.load(std::memory_order_relaxed), arrows,
               Keyboard_mode));
    setButton(kFlightControls.keyboardButton, false);
}

}  // namespace glidewave
