#pragma once
// Opens the acquisition port on the slave side of a pseudo-terminal whose master plays
// the simulated device: the device greets, and answers the rate command the opening sends.
#include <string>
#include <thread>

#include "desktop/acquisition/AMSerialPort.h"
#include "platform/serial/serial.h"
#include "tools/eeg-sim/device.h"

// The descriptor of the opened port (negative when it did not open); `fromProgram` gets
// what the program wrote before the device answered.
inline int openGreetedPort(AMSerialPort& port, platform::serial::PtyPair& pty, eegsim::Device& device,
                           std::string* fromProgram = nullptr) {
    namespace serial = platform::serial;
    const std::string greeting = device.greeting();
    serial::writeAll(pty.master(), greeting.data(), greeting.size());
    std::string heard;
    std::thread answer([&] {
        char buffer[256];
        while (heard.find('\r') == std::string::npos && serial::waitReadable(pty.master(), 5.0)) {
            const ssize_t n = serial::readSome(pty.master(), buffer, sizeof buffer);
            if (n <= 0) break;
            heard.append(buffer, static_cast<size_t>(n));
        }
        const std::string reply = device.receive(heard);
        serial::writeAll(pty.master(), reply.data(), reply.size());
    });
    const int fd = port.SerialOpenPort(pty.slavePath().c_str());
    answer.join();
    if (fromProgram) *fromProgram = heard;
    return fd;
}
