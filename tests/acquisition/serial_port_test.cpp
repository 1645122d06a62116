#include <gtest/gtest.h>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/AMSerialPort_port.h"
#include "desktop/acquisition/RFCOMMSPPController.h"
#include "desktop/acquisition/globals.h"
#include "desktop/acquisition/hooks.h"
#include "desktop/document/globals.h"
#include "platform/bluetooth/bluetooth.h"
#include "platform/foundation/log.h"
#include "platform/serial/serial.h"
#include "tests/support/test_output.h"

namespace serial = platform::serial;
namespace bt = platform::bluetooth;

namespace {

// What the device side of a pseudo-terminal has received so far.
std::string drainMaster(const serial::PtyPair& pty) {
    std::string out;
    char buffer[4096];
    while (serial::waitReadable(pty.master(), 0.0)) {
        ssize_t n = ::read(pty.master(), buffer, sizeof buffer);
        if (n <= 0) break;
        out.append(buffer, static_cast<size_t>(n));
    }
    return out;
}

void deviceSays(const serial::PtyPair& pty, const std::string& text) {
    ASSERT_EQ(serial::writeAll(pty.master(), text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

bool isOpenDescriptor(int fd) { return fd >= 0 && ::fcntl(fd, F_GETFD) != -1; }

int speedOf(int fd) {
    struct termios t {};
    serial::getAttributes(fd, &t);
    return serial::inputBaud(t);
}

struct SerialPortTest : ::testing::Test {
    AMSerialPort& port = AMSerialPort::sharedAMSerialPort();
    void SetUp() override { reset(); }
    void TearDown() override {
        reset();
        serial::setDeviceFolderForTesting("");
    }
    static void reset() {
        SelectDevice = 0;
        openPort = 0;
        oldBluetooth = 0;
        setNoPortAccess = 0;
        openBluetooth = 0;
        fileDescriptorBAK = -1;
        fileDescriptor1 = -1;
        AMSerialPort::greetingTimeoutSeconds = 3.0;
        acquisitionHooks() = AcquisitionHooks{};
    }
    serial::PtyPair pty() {
        serial::PtyPair p;
        EXPECT_TRUE(p.open());
        return p;
    }
};

}  // namespace

TEST(LogString, PrintableFormOfCommandsAndReplies) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"SR 120\r", "SR 120\\r"},
        {std::string("\x01", 1), "\\001"},
        {"a\tb\nc\x1b", "a\\tb\\nc\\e"},
        {std::string("\0\x7f\xff", 3), "\\000\\177\\377"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(LogString(c.in), c.out);
    setNoPortAccess = 1;
    EXPECT_EQ(LogString("SR 120\r"), "");
    setNoPortAccess = 0;
}

TEST_F(SerialPortTest, EnumerationFindsTheNthDeviceOrTheLastOrNone) {
    const auto folder = testFolder("ports");
    for (const char* name : {"ttyA", "ttyB", "ttyC"}) std::ofstream(folder / name) << "";
    serial::setDeviceFolderForTesting(folder.string());

    struct Case {
        int n, count;
        const char* name;
    } cases[] = {{2, 2, "ttyB"}, {5, 3, "ttyC"}, {1, 1, "ttyA"}};
    for (const auto& c : cases) {
        std::string path;
        platform::LogCapture log;
        EXPECT_EQ(port.SerialGetPort(c.n, path), c.count) << c.n;
        EXPECT_EQ(path, (folder / c.name).string()) << c.n;
        EXPECT_NE(log.text().find("BSD path: " + path + "\n"), std::string::npos);
        EXPECT_EQ(modemN, c.count);
    }

    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::string path = "stale";
    platform::LogCapture log;
    EXPECT_EQ(port.SerialGetPort(2, path), 0);
    EXPECT_EQ(path, "");
    EXPECT_NE(log.text().find("No modem port found.\n"), std::string::npos);
    std::filesystem::remove_all(folder);
}

TEST_F(SerialPortTest, LineSpeedAndFlagsFollowTheDeviceTypeAndClosingRestoresThem) {
    struct Case {
        int type, speed;
        bool flags;
    } cases[] = {{0, 230400, true}, {1, 2400, true}, {2, 115200, true}, {3, 230400, true}, {7, 9600, false}};
    for (const auto& c : cases) {
        auto p = pty();
        struct termios before {};
        serial::getAttributes(p.slave(), &before);
        serial::setSpeed(before, 9600);
        before.c_cflag &= ~static_cast<tcflag_t>(PARODD | CRTSCTS);
        serial::setAttributes(p.slave(), before);

        SelectDevice = c.type;
        platform::LogCapture log;
        const int fd = port.OpenSerialPort(p.slavePath().c_str());
        ASSERT_GE(fd, 0) << log.text();
        struct termios now {};
        serial::getAttributes(fd, &now);
        EXPECT_EQ(serial::inputBaud(now), c.speed) << c.type;
        EXPECT_EQ(serial::outputBaud(now), c.speed) << c.type;
        EXPECT_EQ((now.c_cflag & CSIZE) == CS8 && (now.c_cflag & PARODD) && (now.c_cflag & CRTSCTS), c.flags);
        EXPECT_FALSE(now.c_cflag & PARENB);  // the parity flag alone: parity stays off
        EXPECT_NE(log.text().find("Current input baud rate is 9600\n"), std::string::npos);

        EXPECT_EQ(port.mainCloseSerial(fd), 1);
        EXPECT_FALSE(isOpenDescriptor(fd));
        EXPECT_EQ(speedOf(p.slave()), 9600) << c.type;
    }
}

TEST_F(SerialPortTest, EachPortGetsItsOwnSettingsBackWhenClosed) {
    auto a = pty(), b = pty();
    for (auto [p, speed] : {std::pair{&a, 9600}, std::pair{&b, 19200}}) {
        struct termios t {};
        serial::getAttributes(p->slave(), &t);
        serial::setSpeed(t, speed);
        serial::setAttributes(p->slave(), t);
    }
    SelectDevice = 2;
    const int fdA = port.OpenSerialPort(a.slavePath().c_str());
    SelectDevice = 1;
    const int fdB = port.OpenSerialPort(b.slavePath().c_str());
    ASSERT_GE(fdA, 0);
    ASSERT_GE(fdB, 0);
    port.mainCloseSerial(fdA);
    EXPECT_EQ(speedOf(a.slave()), 9600);  // not B's settings
    EXPECT_EQ(speedOf(fdB), 2400);        // B untouched
    port.mainCloseSerial(fdB);
    EXPECT_EQ(speedOf(b.slave()), 19200);
}

TEST_F(SerialPortTest, OpeningAMissingDeviceFailsWithItsMessage) {
    platform::LogCapture log;
    EXPECT_EQ(port.SerialOpenPort("/nonexistent/ttyX"), -1);
    EXPECT_NE(
        log.text().find("Error opening serial port /nonexistent/ttyX - No such file or directory(2).\n"),
        std::string::npos);
}

TEST_F(SerialPortTest, GreetingOfTwoLinesIsAnsweredWithTheRateCommand) {
    struct Case {
        const char* greeting;
        const char* firstLine;
    } cases[] = {
        {"XELO EEG\rV1.0\r", "XELO EEG\\r"},
        {"XELO EEG\r\nV1.0\r\n", "XELO EEG\\r\\n"},
    };
    for (const auto& c : cases) {
        auto p = pty();
        deviceSays(p, c.greeting);
        platform::LogCapture log;
        const int fd = port.SerialOpenPort(p.slavePath().c_str());
        ASSERT_GE(fd, 0) << log.text();
        EXPECT_EQ(fileDescriptorBAK, fd);
        EXPECT_EQ(drainMaster(p), "SR 120\r");
        EXPECT_NE(log.text().find(std::string("Read \"") + c.firstLine + "\"\n"), std::string::npos)
            << log.text();
        EXPECT_NE(
            log.text().find("Wrote 7 bytes \"SR 120\\r\"\nSpeed set for \"SR 120\\r\"\nRead main loop\n"),
            std::string::npos);
        EXPECT_NE(log.text().find("Modem initialized successfully.\n"), std::string::npos);
        port.mainCloseSerial(fd);
        EXPECT_EQ(fileDescriptorBAK, -1);
    }
}

TEST_F(SerialPortTest, TheFourPortDeviceIsNotGreeted) {
    auto p = pty();
    SelectDevice = 1;
    AMSerialPort::greetingTimeoutSeconds = 0.0;
    const int fd = port.SerialOpenPort(p.slavePath().c_str());
    ASSERT_GE(fd, 0);
    EXPECT_EQ(drainMaster(p), "");
    port.mainCloseSerial(fd);
}

TEST_F(SerialPortTest, ALongGreetingIsBoundedPerLine) {
    auto p = pty();
    std::thread device([&] {
        std::string longLine(60000, 'A');
        serial::writeAll(p.master(), longLine.data(), longLine.size());
        serial::writeAll(p.master(), "\rOK\r", 4);
    });
    platform::LogCapture log;
    const int fd = port.SerialOpenPort(p.slavePath().c_str());
    device.join();
    ASSERT_GE(fd, 0);
    // The first line stops at the buffer's 59,600 bytes; the rest of the A's and the CR
    // make the second line.
    EXPECT_NE(log.text().find("Read \"" + std::string(59600, 'A') + "\"\n"), std::string::npos);
    EXPECT_NE(log.text().find("Read \"" + std::string(400, 'A') + "\\r\"\n"), std::string::npos);
    EXPECT_EQ(drainMaster(p).substr(0, 7), "SR 120\r");
    port.mainCloseSerial(fd);
}

// The program ending does not wait out the greeting of a silent device.
TEST_F(SerialPortTest, AGreetingWaitingForASilentDeviceGivesUpWhenTheProgramEnds) {
    auto p = pty();
    AMSerialPort::greetingTimeoutSeconds = 30.0;
    std::thread ending([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        AMSerialPort::stopGreeting = true;
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(port.SerialOpenPort(p.slavePath().c_str()), -1);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ending.join();
    AMSerialPort::stopGreeting = false;
    EXPECT_LT(seconds, 1.0);
    EXPECT_EQ(fileDescriptorBAK, -1);
}

TEST_F(SerialPortTest, SilentDeviceTimesOutAsNothingRead) {
    auto p = pty();
    deviceSays(p, "ONE LINE ONLY\r");
    AMSerialPort::greetingTimeoutSeconds = 0.0;
    platform::LogCapture log;
    EXPECT_EQ(port.SerialOpenPort(p.slavePath().c_str()), -1);
    EXPECT_NE(log.text().find("Read \"ONE LINE ONLY\\r\"\nNothing read.\nCloseSerialPort."),
              std::string::npos);
    EXPECT_NE(log.text().find("Could not initialize modem.\n"), std::string::npos);
    EXPECT_EQ(drainMaster(p), "");
    EXPECT_EQ(fileDescriptorBAK, -1);
}

TEST_F(SerialPortTest, ReadErrorClosesOnlyThePortBeingGreeted) {
    auto first = pty();
    deviceSays(first, "A\rB\r");
    const int fd1 = port.SerialOpenPort(first.slavePath().c_str());
    ASSERT_GE(fd1, 0);
    fileDescriptor1 = fd1;
    openPort = 1;
    int reopenRequests = 0;
    acquisitionHooks().autoReONport = [&](int v) { reopenRequests += v; };

    // A second port whose reads fail (a descriptor open for writing only).
    const int fd2 = ::open("/dev/null", O_WRONLY);
    ASSERT_GE(fd2, 0);
    platform::LogCapture log;
    EXPECT_FALSE(port.InitializeModem(fd2));
    EXPECT_FALSE(isOpenDescriptor(fd2));
    EXPECT_NE(log.text().find("Error reading from modem InitializeModem - "), std::string::npos)
        << log.text();
    EXPECT_EQ(reopenRequests, 1);
    EXPECT_TRUE(isOpenDescriptor(fd1));
    EXPECT_EQ(fileDescriptor1, fd1);
    EXPECT_EQ(openPort, 1);
    port.mainCloseSerial(fd1);
    EXPECT_EQ(fileDescriptor1, -1);
}

TEST_F(SerialPortTest, CommandsGoToTheCommandPortWhileItIsOpen) {
    auto p = pty();
    deviceSays(p, "A\rB\r");
    SelectDevice = 2;
    const int fd = port.SerialOpenPort(p.slavePath().c_str());
    ASSERT_GE(fd, 0);
    drainMaster(p);

    EXPECT_EQ(port.SampleSpeedSet(256), 256);  // port 1 not marked open yet: nothing
    EXPECT_EQ(port.sendBL(), 0);
    openPort = 1;
    platform::LogCapture log;
    EXPECT_EQ(port.SampleSpeedSet(256), 256);
    EXPECT_FLOAT_EQ(port.FilterHCRatioSet(0.3333f), 0.3333f);
    EXPECT_EQ(port.sendBL(), 3);
    port.putCHtoCurrentPort("k");
    EXPECT_EQ(drainMaster(p), "SR 256\rFR 0.3333\rBL\rk");
    EXPECT_NE(
        log.text().find(
            "ratio = FR 0.3333\r\nWrote 10 bytes \"FR 0.3333\\r\"\nFilterHCRatioSet \"FR 0.3333\\r\"\n"),
        std::string::npos);

    oldBluetooth = 1;  // the older unit gets no FR and no BL
    log.clear();
    port.FilterHCRatioSet(0.25f);
    EXPECT_EQ(port.sendBL(), 0);
    EXPECT_EQ(log.text(), "ratio = FR 0.2500\r\n");
    oldBluetooth = 0;

    setNoPortAccess = 1;  // a document is being written
    port.SampleSpeedSet(120);
    EXPECT_EQ(port.sendBL(), 0);
    setNoPortAccess = 0;
    EXPECT_EQ(drainMaster(p), "");

    SelectDevice = 1;  // the four-port device takes no commands
    port.SampleSpeedSet(120);
    EXPECT_EQ(drainMaster(p), "");
    port.mainCloseSerial(fd);
}

TEST_F(SerialPortTest, NothingIsWrittenToAClosedAndReusedDescriptor) {
    auto p = pty();
    deviceSays(p, "A\rB\r");
    const int fd = port.SerialOpenPort(p.slavePath().c_str());
    ASSERT_GE(fd, 0);
    openPort = 1;
    port.mainCloseSerial(fd);
    EXPECT_EQ(fileDescriptorBAK, -1);

    auto other = pty();  // very likely gets the same descriptor number
    const int reused = ::open(other.slavePath().c_str(), O_RDWR | O_NOCTTY);
    platform::LogCapture log;
    EXPECT_EQ(port.sendBL(), -1);
    port.SampleSpeedSet(120);
    port.putCHtoCurrentPort("x");
    EXPECT_EQ(drainMaster(other), "");
    EXPECT_NE(log.text().find("Error writing to modem sendBL - Bad file descriptor(9).\n"),
              std::string::npos);
    ::close(reused);
}

// The reader waits on port 1's descriptor while another thread closes the port; the number
// is at once reused by a pipe. The close waits for the reader to let go, and the reader,
// coming back, finds no descriptor: it never reads the pipe that now has the number.
TEST_F(SerialPortTest, APortIsClosedOnlyAfterItsReaderLetsGo) {
    setRecModeX = 1;
    setPauseX = 1;  // a failed read asks for nothing here
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        auto p = pty();
        const int fd = ::open(p.slavePath().c_str(), O_RDWR | O_NOCTTY);
        ASSERT_GE(fd, 0);
        fileDescriptor1 = fd;
        openPort = 1;
        std::atomic<bool> stop{false};
        std::thread reader([&] {
            while (!stop) port.getFromPortNew();
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(10));  // inside its wait
        openPort = 0;
        fileDescriptor1.exchange(-1);
        port.mainCloseSerial(fd);
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        ASSERT_EQ(::write(pipeEnds[1], "stolen?", 7), 7);
        std::this_thread::sleep_for(std::chrono::milliseconds(60));  // longer than one read's wait
        stop = true;
        reader.join();
        EXPECT_TRUE(serial::waitReadable(pipeEnds[0], 0.0)) << "the reader read the reused descriptor " << fd;
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
    }
    setPauseX = 0;
}

TEST_F(SerialPortTest, WithOnlyTheBluetoothLinkOpenCommandsTravelOverIt) {
    auto radio = std::make_shared<bt::InProcessBackend>(true);
    bt::setBackend(radio);
    auto device = radio->addDevice({1, 2, 3, 4, 5, 6}, "BlueV");
    std::shared_ptr<bt::RFCOMMChannel> channel;
    device->openRFCOMMChannelAsync(channel, 1, nullptr);
    radio->lastChannel()->completeOpen(bt::kSuccess);
    rfcommChannelXXX.store(channel);
    openBluetooth = 1;

    EXPECT_EQ(port.sendBL(), 3);
    port.SampleSpeedSet(128);
    port.FilterHCRatioSet(0.5f);
    EXPECT_EQ(radio->lastChannel()->written(), "BL\rSR 128\rFR 0.5000\r");
    EXPECT_EQ(speedX, 128);

    openBluetooth = 0;
    EXPECT_EQ(port.sendBL(), 0);
    rfcommChannelXXX.store(nullptr);
    speedX = 120;
    bt::setBackend(nullptr);
}
