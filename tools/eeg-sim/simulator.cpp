#include "tools/eeg-sim/simulator.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "platform/serial/serial.h"

namespace eegsim {

namespace {
// How long the first record of a batch waits for the others (a USB serial adapter hands
// bytes on after 16 ms of quiet, a radio link in packets): about 40 writes a second.
constexpr double kBatchDelay = 0.025;

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
// Writes every byte unless a stop is asked for first: a terminal nobody reads fills up,
// and a blocking write there would keep stop() from ever returning. False when stopped
// or when the line went away.
bool writeWhileRunning(int fd, const std::string& bytes, const std::stop_token& token) {
    size_t done = 0;
    while (done < bytes.size()) {
        if (token.stop_requested()) return false;
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n < 0 && errno == EAGAIN) {
            struct pollfd w {
                fd, POLLOUT, 0
            };
            ::poll(&w, 1, 20);
        } else if (n < 0 && errno != EINTR) {
            return false;
        }
    }
    return true;
}

}  // namespace

Simulator::Simulator(int fd, Options options) : fd_(fd), device_(std::move(options)) {
    rate_ = device_.rate();
}

Simulator::~Simulator() { stop(); }

void Simulator::start() {
    if (thread_.joinable()) return;
    // Writes wait for room in slices, so the thread sees its stop request.
    if (const int flags = ::fcntl(fd_, F_GETFL); flags != -1) ::fcntl(fd_, F_SETFL, flags | O_NONBLOCK);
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
    if (!writeWhileRunning(fd_, greeting, token)) return;
    char buffer[256];
    while (!token.stop_requested()) {
        // Wake for commands, and when the next record has been due for kBatchDelay (within
        // 50 ms, so a stop request is seen): records go out in batches, as a serial adapter
        // or a radio link hands a device's bytes on, at the device's pace. A silent device sleeps.
        const double now = secondsSince(start), next = device_.nextRecordTime(now);
        const double wait = next < 0 ? 0.05 : std::clamp(next + kBatchDelay - now, 0.0, 0.05);
        if (serial::waitReadable(fd_, wait)) {
            const ssize_t n = serial::readSome(fd_, buffer, sizeof buffer);
            if (n < 0 && errno != EAGAIN && errno != EINTR) break;  // the line went away
            if (n > 0) {
                const std::string replies = device_.receive(std::string(buffer, static_cast<size_t>(n)));
                if (!replies.empty() && !writeWhileRunning(fd_, replies, token)) break;
                rate_ = device_.rate();
            }
        }
        const std::string records = device_.recordsUntil(secondsSince(start));
        if (!records.empty() && !writeWhileRunning(fd_, records, token)) break;
        recordsSent_ = device_.recordsSent();
    }
}

}  // namespace eegsim
