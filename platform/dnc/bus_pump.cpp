#include "platform/dnc/bus_pump.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>

#include "platform/foundation/log.h"

namespace platform {

bool BusPump::start(sd_bus* bus, std::string what) {
    bus_ = bus;
    what_ = std::move(what);
    wake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake_ < 0) return false;
    thread_ = std::thread([this] { run(); });
    return true;
}

void BusPump::stop() {
    stop_ = true;
    if (wake_ >= 0) {
        uint64_t one = 1;
        [[maybe_unused]] auto n = write(wake_, &one, sizeof one);
    }
    if (thread_.joinable()) thread_.join();
    if (wake_ >= 0) close(wake_);
    wake_ = -1;
}

void BusPump::run() {
    while (!stop_) {
        int r = sd_bus_process(bus_, nullptr);
        if (r < 0) {
            logf("%s: session bus lost - %s(%d).\n", what_.c_str(), std::strerror(-r), -r);
            return;
        }
        if (r > 0) continue;
        pollfd fds[2] = {{sd_bus_get_fd(bus_), static_cast<short>(sd_bus_get_events(bus_)), 0},
                         {wake_, POLLIN, 0}};
        uint64_t until = 0;
        int timeoutMs = -1;
        if (sd_bus_get_timeout(bus_, &until) > 0 && until != UINT64_MAX) {
            timespec ts{};
            clock_gettime(CLOCK_MONOTONIC, &ts);
            uint64_t now = uint64_t(ts.tv_sec) * 1000000u + uint64_t(ts.tv_nsec) / 1000u;
            timeoutMs = until > now ? int((until - now + 999) / 1000) : 0;
        }
        if (poll(fds, 2, timeoutMs) < 0 && errno != EINTR) return;
    }
}

}  // namespace platform
