#pragma once
// Serves a simulated device on a file descriptor (the master side of a pseudo-terminal)
// from a thread of its own: greeting, command replies and records paced by the steady
// clock, in batches. start() and stop() from one thread; stop() joins, within a few
// hundredths of a second even when nobody reads the line. start() makes the descriptor
// non-blocking.
#include <atomic>
#include <mutex>
#include <stop_token>
#include <thread>

#include "tools/eeg-sim/device.h"

namespace eegsim {

class Simulator {
  public:
    Simulator(int fd, Options options);
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    void start();
    void stop();
    long recordsSent() const { return recordsSent_; }
    int rate() const { return rate_; }

  private:
    void run(std::stop_token token);

    int fd_;
    Device device_;
    std::jthread thread_;
    std::atomic<long> recordsSent_{0};
    std::atomic<int> rate_{0};
};

}  // namespace eegsim
