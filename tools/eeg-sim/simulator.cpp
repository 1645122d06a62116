#include "tools/eeg-sim/simulator.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "platform/serial/serial.h"

namespace eegsim {

namespace {
double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

Simulator::Simulator(int fd, Options options) : fd_(fd), device_(std::move(options)) {
    rate_ = device_.rate();
}

Simulator::~Simulator() { stop(); }

void Simulator::start() {
    if (thread_.joinable()) return;
    thread_ = std::jthread([this](std::stop_token token) { run(token); });
}

void Simulator::stop() {
    if (!thread_.joinable()) return;
    thread_.request_stop();
    thread_.join();
}

void Simulator::run(std::stop_token token) {
    namespace serial = platform::serial;
    const auto start = std::chrono::steady_clock::now();
    const std::string greeting = device_.greeting();
    serial::writeAll(fd_, greeting.data(), greeting.size());
    char buffer[256];
    while (!token.stop_requested()) {
        // Wake for commands, and at least every 5 ms to send the records due.
        if (serial::waitReadable(fd_, 0.005)) {
            const ssize_t n = serial::readSome(fd_, buffer, sizeof buffer);
            if (n < 0 && errno != EAGAIN && errno != EINTR) break;  // the line went away
            if (n > 0) {
                const std::string replies = device_.receive(std::string(buffer, static_cast<size_t>(n)));
                if (!replies.empty() && serial::writeAll(fd_, replies.data(), replies.size()) < 0) break;
                rate_ = device_.rate();
            }
        }
        const std::string records = device_.recordsUntil(secondsSince(start));
        if (!records.empty() && serial::writeAll(fd_, records.data(), records.size()) < 0) break;
        recordsSent_ = device_.recordsSent();
    }
}

}  // namespace eegsim
