// The simulated device on a pseudo-terminal, opened and greeted by the port layer and
// read by the device reader's 0.015 s tick on a virtual clock.
#include <gtest/gtest.h>

#include <sys/ioctl.h>

#include <chrono>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "desktop/acquisition/AMInputStream.h"
#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/globals.h"
#include "desktop/acquisition/hooks.h"
#include "desktop/document/globals.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/runloop.h"
#include "platform/serial/serial.h"
#include "tests/acquisition/line.h"
#include "tests/acquisition/sim_port.h"
#include "tests/support/simulated_recording.h"
#include "tools/eeg-sim/device.h"

namespace serial = platform::serial;

TEST(EegSimIntegration, RecordsOfTheSimulatedDeviceFillTheBuffersInOrderWithNothingLost) {
    AMSerialPort& port = AMSerialPort::sharedAMSerialPort();
    acquisitionHooks() = AcquisitionHooks{};
    setNoPortAccess = 0;
    openPort = 0;
    startSimulatedRecording(5000);

    // Known, even samples (the record format halves them) that differ from row to row.
    eegsim::Options options;
    for (int k = 0; k < 1000; ++k)
        options.samples.push_back({2 * ((k * 7) % 1000) - 1000, 2 * ((k * 13) % 1000) - 1000,
                                   2 * ((k * 3 + 5) % 1000) - 1000, 998 - 2 * (k % 1000)});
    eegsim::Device device(options);

    serial::PtyPair pty;
    ASSERT_TRUE(pty.open());
    // The device answers the rate command that ends the greeting.
    std::string fromProgram;
    platform::LogCapture log;
    const int fd = openGreetedPort(port, pty, device, &fromProgram);
    ASSERT_GE(fd, 0) << log.text();
    EXPECT_EQ(fromProgram, "SR 120\r");
    EXPECT_TRUE(device.streaming());

    // What the pane does once the port is open.
    fileDescriptor1 = fd;
    openPort = 1;

    AMInputStream stream;
    int reads = 0;
    stream.hooks.readStep = [&] {
        ++reads;
        port.getFromPortNew();
    };
    platform::RunLoop loop(std::make_shared<platform::VirtualClock>());
    stream.scheduleTimerRow(0, loop);
    const double period = AMInputStream::kWorkerThreads[0].period;

    // 5 s of records; a whole number of eight-read batches, so every read is parsed.
    const int ticks = 8 * 42;
    for (int i = 0; i < ticks; ++i) {
        const std::string records = device.recordsUntil(loop.clock().now() + period);
        ASSERT_FALSE(records.empty());
        serial::writeAll(pty.master(), records.data(), records.size());
        ASSERT_TRUE(waitForBytes(fd, records.size()));
        loop.advance(period);
        ASSERT_EQ(reads, i + 1);
    }
    EXPECT_FALSE(serial::waitReadable(fd, 0.0));  // every byte was read

    const long sent = device.recordsSent();
    EXPECT_GE(sent, 600);  // 120 per second for about 5 s
    EXPECT_EQ(ploop, sent);
    for (int i = 0; i < sent; ++i) {
        const auto& row = options.samples[static_cast<size_t>(i)];
        for (int c = 1; c <= 4; ++c)
            ASSERT_EQ(port.getIntFromBuffer(c, i), row[static_cast<size_t>(c - 1)]) << i;
    }
    EXPECT_EQ(port.getIntFromBuffer(1, static_cast<int>(sent)), 0);  // nothing beyond
    // The device's answer to the rate command was read too (at the opening or with the
    // first batch).
    EXPECT_NE(log.text().find("printHrsNumber = 120\n"), std::string::npos);

    openPort = 0;
    fileDescriptor1 = -1;
    port.mainCloseSerial(fd);
    platform::NotificationCenter::defaultCenter().removeObserver(&port);
}
