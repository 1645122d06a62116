#pragma once
// Helpers for tests that read the simulated device through a pseudo-terminal.
#include <sys/ioctl.h>

#include <chrono>
#include <cstddef>
#include <thread>

#include "platform/serial/serial.h"

// Waits until the line holds at least n unread bytes (the pseudo-terminal hands a write
// to the reading side a moment later).
inline bool waitForBytes(int fd, size_t n) {
    for (int i = 0; i < 5000; ++i) {
        int available = 0;
        if (::ioctl(fd, FIONREAD, &available) == 0 && static_cast<size_t>(available) >= n) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// Reads the device's two greeting lines, so that what follows is records.
inline void skipGreeting(int fd) {
    char c;
    for (int crs = 0; crs < 2 && platform::serial::waitReadable(fd, 2.0);)
        if (platform::serial::readSome(fd, &c, 1) == 1 && c == '\r') ++crs;
}
