#include "desktop/app/acquisition_demo.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/decode.h"
#include "desktop/acquisition/globals.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/serial/serial.h"
#include "tools/eeg-sim/simulator.h"

namespace serial = platform::serial;

namespace {

// Opens the device side like a single-port device at 230400 baud: raw line, exclusive.
int openDevice(const std::string& path) {
    const int fd = serial::openLine(path.c_str());
    if (fd < 0) return -1;
    struct termios t {};
    if (serial::setExclusive(fd) != 0 || serial::setBlocking(fd, true) != 0 || serial::getAttributes(fd, &t) != 0) {
        serial::closeLine(fd);
        return -1;
    }
    serial::makeRaw(t);
    serial::setSpeed(t, 230400);
    t.c_cflag |= CS8 | PARODD | CRTSCTS;
    if (serial::setAttributes(fd, t) != 0) {
        serial::closeLine(fd);
        return -1;
    }
    return fd;
}

// Reads the device's two greeting lines.
bool readGreeting(int fd) {
    std::string text;
    char buffer[256];
    int lines = 0;
    while (lines < 2 && serial::waitReadable(fd, 2.0)) {
        const ssize_t n = serial::readSome(fd, buffer, sizeof buffer);
        if (n <= 0) return false;
        for (ssize_t i = 0; i < n; ++i) {
            if (buffer[i] == '\r' || buffer[i] == '\n') {
                if (!text.empty()) platform::logf("Read \"%s\"\n", text.c_str());
                text.clear();
                ++lines;
            } else {
                text += buffer[i];
            }
        }
    }
    return lines >= 2;
}

}  // namespace

int runAcquisitionDemo() {
    serial::PtyPair pty;
    if (!pty.open()) {
        platform::NSLog("No pseudo-terminal for the device simulator: %s", std::strerror(errno));
        return 1;
    }
    eegsim::Simulator simulator(pty.master(), eegsim::Options{});
    simulator.start();

    const int fd = openDevice(pty.slavePath());
    if (fd < 0 || !readGreeting(fd)) {
        platform::NSLog("The simulated device did not greet.");
        return 1;
    }
    const char* rate = "SR 120\r";
    serial::writeAll(fd, rate, std::strlen(rate));

    AMSerialPort& port = AMSerialPort::sharedAMSerialPort();
    port.initMalloc(maxploop);
    port.recCleare();
    DeviceConfig = 3;
    SelectDevice = 3;
    fileDescriptor1 = fd;
    openPort = 1;
    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(&port, needUpdateDataBufferNotification,
                       [&port](const platform::Notification& n) { port.needUpdateDataBuffer(n); });

    // The reader thread's 15 ms read step, for about two seconds of records.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (ploop < 200 && std::chrono::steady_clock::now() < until) {
        port.getFromPortNew();
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
    openPort = 0;
    fileDescriptor1 = -1;
    center.removeObserver(&port);
    simulator.stop();
    serial::closeLine(fd);

    platform::NSLog("Decoded %d records from the simulated device on %s", ploop.load(), pty.slavePath().c_str());
    platform::NSLog("index      CH1      CH2      CH3      CH4");
    for (int i = 0; i < 8; ++i) {
        platform::NSLog("%5d %8d %8d %8d %8d", i, port.getIntFromBuffer(1, i), port.getIntFromBuffer(2, i),
                        port.getIntFromBuffer(3, i), port.getIntFromBuffer(4, i));
    }
    return ploop > 0 ? 0 : 1;
}
