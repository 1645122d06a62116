#pragma once
// Time sources for run loops and worker threads: the steady clock, and a virtual
// clock that tests move by hand. Any thread.
#include <atomic>
#include <chrono>
#include <memory>

namespace platform {

class Clock {
  public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary origin.
    virtual double now() const = 0;
    virtual bool isVirtual() const { return false; }
};

class SteadyClock final : public Clock {
  public:
    double now() const override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
};

class VirtualClock final : public Clock {
  public:
    explicit VirtualClock(double start = 0.0) : t_(start) {}
    double now() const override { return t_.load(std::memory_order_acquire); }
    bool isVirtual() const override { return true; }
    void set(double t) { t_.store(t, std::memory_order_release); }
    void advance(double dt) { set(now() + dt); }

  private:
    std::atomic<double> t_;
};

std::shared_ptr<Clock> steadyClock();

}  // namespace platform
