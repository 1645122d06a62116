#include "phone/runtime/application.h"

#include <algorithm>

#include "platform/foundation/system.h"

namespace phone {

Application& Application::shared() {
    static Application& app = *new Application;
    return app;
}

void Application::finishLaunching() {
    active_ = true;
    if (delegate_) delegate_->applicationDidFinishLaunching(*this);
}

void Application::resignActive() {
    if (!active_) return;
    active_ = false;
    if (delegate_) delegate_->applicationWillResignActive(*this);
}

void Application::becomeActive() {
    if (active_) return;
    active_ = true;
    if (delegate_) delegate_->applicationDidBecomeActive(*this);
}

void Application::terminate() {
    if (delegate_) delegate_->applicationWillTerminate(*this);
}

bool Application::shouldQuit() {
    if (quit_) return true;
    if (platform::waitForTerminationSignal(0)) quit_ = true;
    return quit_;
}

void Application::runHeadless() {
    platform::RunLoop::bindMainThread();
    while (!shouldQuit()) platform::RunLoop::main().runOnce(platform::kDefaultRunLoopMode, 0.05);
    terminate();
}

void Application::reset() {
    delegate_ = nullptr;
    active_ = true;
    idleTimerDisabled_ = false;
    quit_ = false;
}

// ---- Accelerometer --------------------------------------------------------------------------

Accelerometer& Accelerometer::sharedAccelerometer() {
    static Accelerometer& a = *new Accelerometer;
    return a;
}

void Accelerometer::setUpdateInterval(double seconds) {
    interval_ = std::max(seconds, 0.01);
    restart();
}

void Accelerometer::setDelegate(AccelerometerDelegate* d) {
    delegate_ = d;
    restart();
}

void Accelerometer::restart() {
    if (timer_) timer_->invalidate();
    timer_.reset();
    if (!delegate_) return;
    timer_ = platform::RunLoop::main().scheduleTimer(interval_, true, [this] {
        reading_.timestamp = platform::RunLoop::main().clock().now();
        if (delegate_) delegate_->accelerometer_didAccelerate(*this, reading_);
    });
}

void Accelerometer::setReading(double x, double y, double z) {
    reading_.x = x;
    reading_.y = y;
    reading_.z = z;
}

void Accelerometer::tilt(double dx, double dy) {
    reading_.x = std::clamp(reading_.x + dx, -1.0, 1.0);
    reading_.y = std::clamp(reading_.y + dy, -1.0, 1.0);
}

void Accelerometer::reset() {
    if (timer_) timer_->invalidate();
    timer_.reset();
    delegate_ = nullptr;
    interval_ = 0.1;
    reading_ = {0, 0, -1, 0};
}

}  // namespace phone
