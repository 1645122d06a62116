#pragma once
// The phone application: its delegate, becoming and leaving active, the accelerometer,
// and the run of the program (headless or on a display). Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "phone/runtime/window.h"
#include "platform/foundation/runloop.h"

namespace phone {

class Application;

class ApplicationDelegate {
  public:
    virtual ~ApplicationDelegate() = default;
    virtual void applicationDidFinishLaunching(Application&) {}
    virtual void applicationWillResignActive(Application&) {}
    virtual void applicationDidBecomeActive(Application&) {}
    virtual void applicationWillTerminate(Application&) {}
    virtual void applicationDidReceiveMemoryWarning(Application&) {}
};

class Application {
  public:
    static Application& shared();

    // The application's own delegate (the one its main interface made); not owned.
    ApplicationDelegate* delegate() const { return delegate_; }
    void setDelegate(ApplicationDelegate* d) { delegate_ = d; }
    bool isActive() const { return active_; }

    // The launch: tells the delegate the application finished launching.
    void finishLaunching();
    // The phone leaves the program (a call, the home button) and comes back to it.
    void resignActive();
    void becomeActive();
    void terminate();

    // The phone's own sound of a keyboard click or alert stays silent here.
    bool isIdleTimerDisabled() const { return idleTimerDisabled_; }
    void setIdleTimerDisabled(bool flag) { idleTimerDisabled_ = flag; }

    // Runs the main run loop without a display until quit() or a termination signal
    // (SIGINT, SIGTERM), then tells the delegate the application terminates. The caller
    // blocked the termination signals (platform::blockTerminationSignals) first.
    void runHeadless();
    // Any turn of a run loop that shows the screen asks this: a termination signal came
    // or quit() was called.
    bool shouldQuit();
    void quit() { quit_ = true; }

    // Tests start clean.
    void reset();

  private:
    Application() = default;
    ApplicationDelegate* delegate_ = nullptr;
    bool active_ = true;
    bool idleTimerDisabled_ = false;
    bool quit_ = false;
};

// ---- Accelerometer --------------------------------------------------------------------------

struct Acceleration {
    double x = 0, y = 0, z = 0;
    double timestamp = 0;
};

class Accelerometer;

class AccelerometerDelegate {
  public:
    virtual ~AccelerometerDelegate() = default;
    virtual void accelerometer_didAccelerate(Accelerometer& accelerometer, const Acceleration& acceleration) = 0;
};

// Reports the phone's acceleration to its delegate every update interval, on the main
// run loop. The reading comes from a source: here the tilt the user gives with the arrow
// keys (or a test sets); the phone lying flat, face up, reads (0, 0, −1).
class Accelerometer {
  public:
    static Accelerometer& sharedAccelerometer();

    double updateInterval() const { return interval_; }
    // Restarts the reports at the new interval (at least 0.01 s).
    void setUpdateInterval(double seconds);
    AccelerometerDelegate* delegate() const { return delegate_; }
    void setDelegate(AccelerometerDelegate* d);

    const Acceleration& reading() const { return reading_; }
    void setReading(double x, double y, double z);
    // Tilts the phone by a step about its axes (the arrow keys give ±0.1).
    void tilt(double dx, double dy);

    // Tests start clean.
    void reset();

  private:
    Accelerometer() = default;
    void restart();
    double interval_ = 0.1;
    AccelerometerDelegate* delegate_ = nullptr;
    Acceleration reading_{0, 0, -1, 0};
    std::shared_ptr<platform::Timer> timer_;
};

}  // namespace phone
