#include "platform/foundation/system.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/signalfd.h>
#include <sys/time.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace platform {

double wallClockSeconds() {
    timeval tv{};
    ::gettimeofday(&tv, nullptr);
    return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) * 0.000001;
}

namespace {
std::atomic<int> refusedPriorityRaises{0};
}  // namespace

void refuseThreadPriorityForTesting(int count) { refusedPriorityRaises.store(count); }

bool raiseThreadPriority(std::string* why) {
    // The strongest niceness: the thread gets the most of the processor an ordinary
    // (not real-time) thread may have, as the highest thread priority gives elsewhere.
    constexpr int kHighest = -20;
    int error = 0;
    if (int left = refusedPriorityRaises.load(); left > 0 && refusedPriorityRaises.compare_exchange_strong(left, left - 1))
        error = EACCES;
    else if (::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), kHighest) != 0)
        error = errno;
    if (error == 0) return true;
    if (why) *why = std::strerror(error);
    return false;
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
