#include "platform/foundation/system.h"

#include <pthread.h>
#include <signal.h>
#include <sys/time.h>
#include <sys/utsname.h>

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

}  // namespace platform
