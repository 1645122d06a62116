#include "platform/foundation/system.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <sys/time.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>

namespace platform {

double wallClockSeconds() {
    timeval tv{};
    ::gettimeofday(&tv, nullptr);
    return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) * 0.000001;
}

std::tm localTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    return local;
}

std::string hostMachineType() {
    struct utsname u {};
    if (::uname(&u) != 0) return "unknown";
    return u.machine;
}

namespace {
sigset_t terminationSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    return signals;
}
}  // namespace

void blockTerminationSignals() {
    const sigset_t signals = terminationSignals();
    ::pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

bool waitForTerminationSignal(double seconds) {
    const sigset_t signals = terminationSignals();
    const double whole = std::floor(seconds);
    const timespec wait{static_cast<time_t>(whole), static_cast<long>((seconds - whole) * 1e9)};
    return ::sigtimedwait(&signals, nullptr, &wait) > 0;
}

bool waitForTerminationSignal(std::stop_token token) {
    const sigset_t signals = terminationSignals();
    const int signalFd = ::signalfd(-1, &signals, SFD_CLOEXEC);
    const int stopFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    bool arrived = false;
    if (signalFd < 0 || stopFd < 0) {
        // No descriptors to wait on: a short wait at a time, as the stop needs looking at.
        while (!arrived && !token.stop_requested()) arrived = waitForTerminationSignal(0.2);
    } else {
        std::stop_callback stopping(token, [stopFd] {
            const uint64_t one = 1;
            [[maybe_unused]] ssize_t n = ::write(stopFd, &one, sizeof one);
        });
        while (!arrived && !token.stop_requested()) {
            pollfd fds[2] = {{signalFd, POLLIN, 0}, {stopFd, POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0 && errno != EINTR) break;
            if (fds[0].revents & POLLIN) {
                signalfd_siginfo info;
                arrived = ::read(signalFd, &info, sizeof info) == static_cast<ssize_t>(sizeof info);
            }
        }
    }
    if (signalFd >= 0) ::close(signalFd);
    if (stopFd >= 0) ::close(stopFd);
    return arrived;
}

}  // namespace platform
