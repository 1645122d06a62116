#include "platform/serial/serial.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>
#include "tests/support/test_output.h"

namespace fs = std::filesystem;
using namespace platform::serial;

namespace {

fs::path makeTempFolder(const char* tag) { return testFolder(std::string("serial-") + tag); }

TEST(SerialLine, OpensConfiguresAndReadsBackSpeedAndFlags) {
    PtyPair pty;
    ASSERT_TRUE(pty.open());
    const int fd = openLine(pty.slavePath().c_str());
    ASSERT_GE(fd, 0);
    ASSERT_EQ(setExclusive(fd), 0);
    ASSERT_EQ(setBlocking(fd, true), 0);

    struct termios t {};
    ASSERT_EQ(getAttributes(fd, &t), 0);
    makeRaw(t);
    ASSERT_TRUE(setSpeed(t, 230400));
    t.c_cflag |= CS8 | PARODD | CRTSCTS;
    ASSERT_EQ(setAttributes(fd, t), 0);

    struct termios back {};
    ASSERT_EQ(getAttributes(fd, &back), 0);
    EXPECT_EQ(inputBaud(back), 230400);
    EXPECT_EQ(outputBaud(back), 230400);
    EXPECT_EQ(back.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_TRUE(back.c_cflag & PARODD);
    EXPECT_FALSE(back.c_cflag & PARENB);
    EXPECT_TRUE(back.c_cflag & CRTSCTS);
    EXPECT_FALSE(back.c_lflag & (ICANON | ECHO));
    EXPECT_FALSE(back.c_iflag & (ICRNL | INLCR | IGNCR));
    EXPECT_EQ(setLowLatency(fd), 0);  // nothing to set on a pseudo-terminal, and no failure
    EXPECT_EQ(closeLine(fd), 0);
}

TEST(SerialLine, BytesPassUnchangedBothWays) {
    PtyPair pty;
    ASSERT_TRUE(pty.open());
    const int fd = openLine(pty.slavePath().c_str());
    ASSERT_GE(fd, 0);
    struct termios t {};
    ASSERT_EQ(getAttributes(fd, &t), 0);
    makeRaw(t);
    setSpeed(t, 115200);
    ASSERT_EQ(setAttributes(fd, t), 0);
    ASSERT_EQ(setBlocking(fd, true), 0);

    const std::string record = "400 200 100 080\r\n\x01\x7f";
    ASSERT_EQ(writeAll(pty.master(), record.data(), record.size()), ssize_t(record.size()));
    std::string got;
    char buffer[64];
    while (got.size() < record.size() && waitReadable(fd, 2.0)) {
        const ssize_t n = readSome(fd, buffer, sizeof buffer);
        ASSERT_GT(n, 0);
        got.append(buffer, size_t(n));
    }
    EXPECT_EQ(got, record);

    const std::string command = "SR 120\r";
    ASSERT_EQ(writeAll(fd, command.data(), command.size()), ssize_t(command.size()));
    ASSERT_EQ(drain(fd), 0);
    got.clear();
    while (got.size() < command.size() && waitReadable(pty.master(), 2.0)) {
        const ssize_t n = readSome(pty.master(), buffer, sizeof buffer);
        ASSERT_GT(n, 0);
        got.append(buffer, size_t(n));
    }
    EXPECT_EQ(got, command);
    closeLine(fd);
}

TEST(SerialLine, ModemLinesAndUnknownSpeed) {
    struct termios t {};
    cfsetispeed(&t, B9600);
    cfsetospeed(&t, B9600);
    EXPECT_FALSE(setSpeed(t, 12345));  // no such rate: unchanged
    EXPECT_EQ(inputBaud(t), 9600);
    EXPECT_EQ(speedConstant(2400), speed_t(B2400));
    EXPECT_EQ(baudOfSpeed(B115200), 115200);

    EXPECT_EQ(openLine("/nonexistent/ttyX"), -1);
    EXPECT_EQ(errno, ENOENT);
}

TEST(LineSettings, EachFieldSetsItsFlagsAndTheRestKeepWhatTheLineHas) {
    struct Case {
        LineSettings settings;
        int baud;
        tcflag_t size, parity;
        bool cts;
    };
    Attributes base{};
    base.c_cflag = CS7 | CREAD | PARENB | CRTSCTS;
    setSpeed(base, 9600);
    auto with = [](auto change) {
        LineSettings s;
        change(s);
        return s;
    };
    const Case cases[] = {
        {LineSettings{}, 9600, CS7, PARENB, true},
        {with([](LineSettings& s) { s.baud = 230400, s.dataBits = 8; }), 230400, CS8, PARENB, true},
        {with([](LineSettings& s) { s.baud = 12345, s.dataBits = 9; }), 9600, CS7, PARENB, true},
        {with([](LineSettings& s) { s.parity = Parity::None, s.hardwareFlowControl = false; }), 9600, CS7, 0,
         false},
        {with([](LineSettings& s) { s.parity = Parity::Odd, s.dataBits = 6; }), 9600, CS6, PARENB | PARODD,
         true},
        {with([](LineSettings& s) { s.parity = Parity::Even; }), 9600, CS7, PARENB, true},
        {with([](LineSettings& s) { s.parity = Parity::OddSenseOnly; }), 9600, CS7, PARENB | PARODD, true},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        Attributes t = base;
        applySettings(t, cases[i].settings);
        EXPECT_EQ(outputBaud(t), cases[i].baud) << i;
        EXPECT_EQ(t.c_cflag & CSIZE, cases[i].size) << i;
        EXPECT_EQ(t.c_cflag & (PARENB | PARODD), cases[i].parity) << i;
        EXPECT_EQ((t.c_cflag & CRTSCTS) != 0, cases[i].cts) << i;
        EXPECT_TRUE(t.c_cflag & CREAD) << i;
    }
    // Parity off stays off when only the odd sense is set.
    Attributes off{};
    applySettings(off, with([](LineSettings& s) { s.parity = Parity::OddSenseOnly; }));
    EXPECT_EQ(off.c_cflag & (PARENB | PARODD), tcflag_t(PARODD));
}

int openDescriptors() {
    int n = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

TEST(OpenConfigured, SetsTheLineUpReportingEachStepAndKeepsWhatItHad) {
    PtyPair pty;
    ASSERT_TRUE(pty.open());
    Attributes before{};
    ASSERT_EQ(getAttributes(pty.slave(), &before), 0);
    setSpeed(before, 9600);
    ASSERT_EQ(setAttributes(pty.slave(), before), 0);

    std::vector<std::string> steps;
    OpenObserver observer;
    observer.opened = [&](int fd) { steps.push_back(fd >= 0 ? "opened" : "not opened"); };
    observer.found = [&](int in, int out) {
        steps.push_back("found " + std::to_string(in) + " " + std::to_string(out));
    };
    observer.wanted = [&](int in, int) { steps.push_back("wanted " + std::to_string(in)); };
    observer.modemLines = [&](int) { steps.push_back("lines"); };
    observer.noModemLines = [&] { steps.push_back("no modem lines"); };
    std::vector<OpenStep> failed;
    observer.failed = [&](OpenStep step, int) { failed.push_back(step); };
    LineSettings settings;
    settings.raw = true;
    settings.baud = 115200;
    const OpenedLine line = openConfigured(pty.slavePath().c_str(), settings, observer);
    ASSERT_GE(line.fd, 0);
    // A pseudo-terminal has no modem lines: those steps are skipped, and nothing failed.
    EXPECT_EQ(steps,
              (std::vector<std::string>{"opened", "found 9600 9600", "wanted 115200", "no modem lines"}));
    EXPECT_TRUE(failed.empty());
    EXPECT_FALSE(hasModemLines(line.fd));
    EXPECT_EQ(inputBaud(line.saved), 9600);
    Attributes now{};
    ASSERT_EQ(getAttributes(line.fd, &now), 0);
    EXPECT_EQ(inputBaud(now), 115200);
    EXPECT_FALSE(now.c_lflag & ICANON);
    closeLine(line.fd);
}

TEST(OpenConfigured, AFailedStepClosesTheLineAndNamesTheStep) {
    const fs::path dir = makeTempFolder("open");
    const fs::path file = dir / "not-a-tty";
    std::ofstream(file) << "x";
    struct Case {
        const char* path;
        OpenStep step;
        int error;
    } cases[] = {{"/nonexistent/ttyX", OpenStep::Open, ENOENT}, {file.c_str(), OpenStep::Exclusive, ENOTTY}};
    for (const auto& c : cases) {
        const int descriptors = openDescriptors();
        std::vector<std::pair<OpenStep, int>> failures;
        OpenObserver observer;
        observer.failed = [&](OpenStep step, int error) { failures.emplace_back(step, error); };
        const OpenedLine line = openConfigured(c.path, LineSettings{}, observer);
        EXPECT_EQ(line.fd, -1) << c.path;
        EXPECT_EQ(errno, c.error) << c.path;
        EXPECT_EQ(failures, (std::vector<std::pair<OpenStep, int>>{{c.step, c.error}})) << c.path;
        EXPECT_EQ(openDescriptors(), descriptors) << c.path;
    }
    fs::remove_all(dir);
}

// A line nobody reads fills up; a bounded write gives up at its limit instead of waiting
// for a reader, leaves the line blocking as it was, and writes normally once there is room.
TEST(SerialLine, ABoundedWriteGivesUpOnALineNobodyReads) {
    PtyPair pty;
    ASSERT_TRUE(pty.open());
    const int fd = pty.slave();
    const std::string chunk(4096, 'x');
    size_t written = 0;
    for (ssize_t n = 0; (n = writeAllWithin(fd, chunk.data(), chunk.size(), 0.05)) > 0;)
        written += static_cast<size_t>(n);
    EXPECT_EQ(errno, ETIMEDOUT);
    EXPECT_GT(written, 0u);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(writeAllWithin(fd, "BL\r", 3, 0.3), -1);
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(waited, 0.25);
    EXPECT_LT(waited, 2.0);
    EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0) << "the line stays blocking";
    // The device reads: there is room again.
    char sink[65536];
    while (waitReadable(pty.master(), 0.0) && ::read(pty.master(), sink, sizeof sink) > 0) {}
    EXPECT_EQ(writeAllWithin(fd, "BL\r", 3, 0.3), 3);
    EXPECT_EQ(drainWithin(fd, 0.3), 0);
}

TEST(SerialLine, WaitReadableTimesOutWithoutData) {
    PtyPair pty;
    ASSERT_TRUE(pty.open());
    EXPECT_FALSE(waitReadable(pty.slave(), 0.0));
}

TEST(SerialEnumeration, TestFolderListsItsLinksSorted) {
    const fs::path dir = makeTempFolder("links");
    PtyPair a, b;
    ASSERT_TRUE(a.open());
    ASSERT_TRUE(b.open());
    fs::create_symlink(b.slavePath(), dir / "usbserial-B");
    fs::create_symlink(a.slavePath(), dir / "usbserial-A");
    setDeviceFolderForTesting(dir.string());
    const auto ports = listPorts();
    ASSERT_EQ(ports.size(), 2u);
    EXPECT_EQ(ports[0].name, "usbserial-A");
    EXPECT_EQ(ports[0].path, (dir / "usbserial-A").string());
    EXPECT_EQ(ports[1].name, "usbserial-B");
    EXPECT_EQ(portPath("usbserial-B"), (dir / "usbserial-B").string());
    const int fd = openLine(ports[0].path.c_str());
    EXPECT_GE(fd, 0);
    if (fd >= 0) closeLine(fd);
    setDeviceFolderForTesting("");
    EXPECT_EQ(portPath("ttyUSB0"), "/dev/ttyUSB0");
    fs::remove_all(dir);
}

TEST(SerialEnumeration, RealDevicesByFamilyKeepingOnlyUartsBehindTtyS) {
    const fs::path sys = makeTempFolder("sys");
    auto entry = [&](const std::string& name, const char* type = nullptr) {
        fs::create_directories(sys / name);
        if (type) std::ofstream(sys / name / "type") << type << "\n";
    };
    entry("tty0");
    entry("ttyS1", "4");
    entry("ttyS0", "0");  // no hardware behind it
    entry("ttyS10", "4");
    entry("ttyUSB10");
    entry("ttyUSB2");
    entry("ttyACM0");
    entry("rfcomm0");
    entry("ttyUSBx");
    entry("ptmx");
    setSysClassTtyForTesting(sys.string());
    std::vector<std::string> names;
    for (const auto& port : listPorts()) names.push_back(port.name);
    setSysClassTtyForTesting("");
    EXPECT_EQ(names,
              (std::vector<std::string>{"ttyUSB2", "ttyUSB10", "ttyACM0", "ttyS1", "ttyS10", "rfcomm0"}));
    fs::remove_all(sys);
}

}  // namespace
