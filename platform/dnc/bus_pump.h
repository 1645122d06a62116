#pragma once
// Serves one sd-bus connection on a thread of its own: dispatches what arrives until it is
// stopped, and wakes at once when asked to stop. Shared by every session-bus service of the
// program (distributed notifications, the scripting method).
#include <atomic>
#include <string>
#include <thread>

struct sd_bus;

namespace platform {

class BusPump {
  public:
    BusPump() = default;
    BusPump(const BusPump&) = delete;
    BusPump& operator=(const BusPump&) = delete;
    ~BusPump() { stop(); }

    // Starts the thread serving `bus` (which must outlive the pump). `what` names the
    // service in the log line written when the bus is lost. Returns false when it can't.
    bool start(sd_bus* bus, std::string what);
    // Any thread but the pump's own: wakes the thread and joins it. Idempotent.
    void stop();

  private:
    void run();

    sd_bus* bus_ = nullptr;
    std::string what_;
    std::atomic<bool> stop_{false};
    int wake_ = -1;
    std::thread thread_;
};

}  // namespace platform
