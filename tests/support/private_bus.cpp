#include "tests/support/private_bus.h"

#include <signal.h>

#include <cstdio>
#include <cstdlib>

bool PrivateBus::start() {
    FILE* pipe = popen("dbus-daemon --session --fork --print-address=1 --print-pid=1", "r");
    if (!pipe) return false;
    char line[512];
    if (fgets(line, sizeof line, pipe)) address = line;
    if (fgets(line, sizeof line, pipe)) pid = static_cast<pid_t>(std::atol(line));
    pclose(pipe);
    while (!address.empty() && (address.back() == '\n' || address.back() == '\r')) address.pop_back();
    if (address.empty() || pid <= 0) return false;
    if (const char* p = std::getenv("DBUS_SESSION_BUS_ADDRESS")) previous_ = p, hadPrevious_ = true;
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    installed_ = true;
    return true;
}

PrivateBus::~PrivateBus() {
    if (installed_) {
        if (hadPrevious_)
            setenv("DBUS_SESSION_BUS_ADDRESS", previous_.c_str(), 1);
        else
            unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    if (pid > 0) kill(pid, SIGTERM);
}
