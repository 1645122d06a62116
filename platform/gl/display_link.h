#pragma once
// A display link: a thread of its own that calls its output function once per refresh of
// a display, with the time the frame will be shown. It follows the refresh rate of the
// display it is set to (60 Hz when no display is known, as with no screen at all).
// Create, start, stop and display changes on one thread (the main thread); the output
// function runs on the link's thread.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace platform::gl {

// The moment a refresh is for: seconds on the steady clock, and the refresh count.
struct DisplayTime {
    double seconds = 0;
    uint64_t frame = 0;
};

class DisplayLink {
  public:
    // The return value of the output function; non-zero stops nothing but is counted.
    using Output = std::function<int(const DisplayTime& now, const DisplayTime& outputTime)>;
    // A link for the displays of the mask (0: any). Null with a reason code in `error` when
    // no such display is active (a mask naming none of the active displays).
    static std::unique_ptr<DisplayLink> createWithDisplays(uint32_t displayMask, int& error);
    ~DisplayLink();
    DisplayLink(const DisplayLink&) = delete;
    DisplayLink& operator=(const DisplayLink&) = delete;

    void setOutputCallback(Output output);
    // Starts the thread; false when it runs already or there is no output function.
    bool start();
    // Stops the thread and waits for the output function to return. Not from the output
    // function itself.
    void stop();
    bool isRunning() const { return running_.load(std::memory_order_acquire); }
    // Follows another display; false for a display that is not active.
    bool setCurrentDisplay(uint32_t displayID);
    uint32_t currentDisplay() const { return display_.load(std::memory_order_relaxed); }
    // Seconds between refreshes.
    double refreshPeriod() const { return period_.load(std::memory_order_relaxed); }

  private:
    DisplayLink() = default;
    void run(std::stop_token token);
    std::mutex outputMutex_;
    Output output_;
    std::jthread thread_;
    std::atomic<bool> running_{false};
    std::atomic<uint32_t> display_{0};
    std::atomic<double> period_{1.0 / 60};
};

// The identifier of the main display (the first active one), 0 without a screen.
uint32_t mainDisplayID();
// The refresh rate of a display in Hz; 60 when unknown.
double refreshRateOf(uint32_t displayID);

}  // namespace platform::gl
