#include <termios.h>

#include <chrono>
#include <string>
#include <thread>

#include "desktop/acquisition/globals.h"
#include "tests/output/serial_fixture.h"

namespace serial = platform::serial;

// The attributes an output port is set to: what it had, with the settings of the codes.
termios outputLineAttributes(const termios& base, int speedCode, int dataBitsCode, int parityCode,
                             int ctsFlow) {
    termios t = base;
    serial::applySettings(t, outputLineSettings(speedCode, dataBitsCode, parityCode, ctsFlow));
    return t;
}

TEST(OutputLineAttributes, CodesSetSpeedSizeParityAndFlowControl) {
    termios base{};
    serial::setSpeed(base, 9600);
    base.c_cflag |= CS8 | CREAD;
    termios t = outputLineAttributes(base, 7, 1, 1, 1);
    EXPECT_EQ(serial::outputBaud(t), 230400);
    EXPECT_EQ(serial::inputBaud(t), 230400);
    EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS7));
    EXPECT_EQ(t.c_cflag & (PARENB | PARODD), tcflag_t(PARENB | PARODD));
    EXPECT_TRUE(t.c_cflag & CRTSCTS);
    EXPECT_TRUE(t.c_cflag & CREAD) << "other bits stay as read";

    t = outputLineAttributes(t, 0, 0, 2, 0);
    EXPECT_EQ(serial::outputBaud(t), 2400);
    EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS6));
    EXPECT_EQ(t.c_cflag & (PARENB | PARODD), tcflag_t(PARENB));
    EXPECT_FALSE(t.c_cflag & CRTSCTS);

    // Codes outside their tables keep what the port had.
    termios kept = outputLineAttributes(t, 8, 3, 3, 0);
    EXPECT_EQ(serial::outputBaud(kept), 2400);
    EXPECT_EQ(kept.c_cflag & (CSIZE | PARENB | PARODD), t.c_cflag & (CSIZE | PARENB | PARODD));
    EXPECT_EQ(serial::outputBaud(outputLineAttributes(t, -1, 2, 0, 0)), 2400);
}

TEST_F(SerialOutputTest, OpeningAppliesTheLineSettingsAndClosingRestoresThem) {
    termios before{};
    ASSERT_EQ(tcgetattr(pty[0].slave(), &before), 0);
    OutportBPS[0] = 7, OutportDatabit[0] = 1, OutportParity[0] = 1, OutportCTSflowControl[0] = 1;
    openPort(0);
    EXPECT_EQ(openPort5, 1);
    EXPECT_GE(fileDescriptor5, 0);
    termios now{};
    ASSERT_EQ(tcgetattr(pty[0].slave(), &now), 0);
    // A pseudo-terminal keeps the speed, the parity sense and the flow control (it forces
    // 8 data bits and no parity generation itself).
    EXPECT_EQ(cfgetospeed(&now), speed_t(B230400));
    EXPECT_TRUE(now.c_cflag & PARODD);
    EXPECT_TRUE(now.c_cflag & CRTSCTS);
    EXPECT_NE(log.text().find("OutportBPS = 7  CH=0\n"), std::string::npos);
    EXPECT_NE(log.text().find("Output baud rate changed to 230400\n"), std::string::npos);

    log.clear();
    EXPECT_EQ(AMSerialPort::sharedAMSerialPort().mainCloseSerialOut(12345, 0), 1);
    EXPECT_EQ(openPort5, 0);
    EXPECT_EQ(fileDescriptor5, -1);
    ASSERT_EQ(tcgetattr(pty[0].slave(), &now), 0);
    EXPECT_EQ(cfgetospeed(&now), cfgetospeed(&before));
    EXPECT_EQ(now.c_cflag, before.c_cflag);
    EXPECT_EQ(log.text(),
              "CloseSerialOutPort1 0 0\nCloseSerialOutPort1 1 0\nCloseSerialOutPort1 2 0\n"
              "inside closeOutport1.CloseSerialOutPort1 after close 0\n");

    // Port 3 prints nothing after closing its descriptor.
    openPort(2);
    log.clear();
    AMSerialPort::sharedAMSerialPort().CloseSerialOutPort(-1, 2);
    EXPECT_EQ(log.text(), "CloseSerialOutPort3 0 2\nCloseSerialOutPort3 1 2\nCloseSerialOutPort3 2 2\n");
}

TEST_F(SerialOutputTest, AFailedOpenReportsAndReturnsMinusOne) {
    EXPECT_EQ(AMSerialPort::sharedAMSerialPort().OpenSerialOutPort("/nonexistent/ttyX", 1), -1);
    EXPECT_NE(
        log.text().find("Error opening serial out port /nonexistent/ttyX - No such file or directory(2).\n"),
        std::string::npos);
    EXPECT_EQ(openPort6, 0);
    EXPECT_EQ(AMSerialPort::sharedAMSerialPort().OpenSerialOutPort(pty[0].slavePath().c_str(), 3), -1);
}

TEST_F(SerialOutputTest, RuleLinesEndAsSwitchedAndPauseAfterEachLine) {
    openPort(0);
    auto& sp = AMSerialPort::sharedAMSerialPort();
    struct Case {
        int ret, nl;
        std::string bytes;
    };
    for (const auto& c :
         std::vector<Case>{{1, 0, "abc\r"}, {1, 1, "abc\r\n"}, {0, 1, "abc\n"}, {0, 0, "abc"}}) {
        setReturnCharX = c.ret, setNewLineCharX = c.nl;
        DelayTimeSendStringX = 25;
        pauses.clear();
        sp.sendSerialOutBS("abc");
        EXPECT_EQ(SendX, 1);
        sp.sendSerialOutBSX();
        EXPECT_EQ(SendX, 0);
        EXPECT_EQ(written(0), c.bytes);
        EXPECT_EQ(pauses, std::vector<int>{25});
    }
    EXPECT_EQ(Output1SendTextStr.get(), "abc");
    // Without a preceding text: no line end and no pause.
    pauses.clear();
    sp.sendSerialOutBSX();
    EXPECT_EQ(written(0), "");
    EXPECT_TRUE(pauses.empty());
    setReturnCharX = 1;
    sp.sendSerialOutBSReturn();
    EXPECT_EQ(written(0), "\r");
}

// With external port 1 closed, rule lines go to an open device port in every transport
// state; a closed device port makes the write a reported failure.
TEST_F(SerialOutputTest, ThePort1RouteFallsBackToTheOpenDevicePort) {
    auto& sp = AMSerialPort::sharedAMSerialPort();
    std::string device;
    bool deviceOpen = false;
    setDevicePortAccess({[&] { return deviceOpen; },
                         [&](const void* b, size_t n) {
                             device.append(static_cast<const char*>(b), n);
                             return ssize_t(n);
                         }});
    EXPECT_FALSE(serialOutRouteOpen());
    sp.sendSerialOutBS("x");
    sp.sendSerialOutBSX();
    EXPECT_EQ(device, "");
    EXPECT_EQ(log.text(),
              "Error writing to modem sendSerialOutBS - Bad file descriptor(9).\n"
              "Error writing to modem sendSerialOutBS - Bad file descriptor(9).\n");

    deviceOpen = true;
    struct State {
        const char* name;
        int recMode, pause;
    } states[] = {{"play", 0, 0}, {"play paused", 0, 1}, {"record", 1, 0}, {"record paused", 1, 1}};
    for (const auto& state : states) {
        SCOPED_TRACE(state.name);
        setRecModeX = state.recMode;
        setPauseX = state.pause;
        device.clear();
        log.clear();
        EXPECT_TRUE(serialOutRouteOpen());
        sp.sendSerialOutBSZ("piece");  // external port 1 only
        sp.sendSerialOutBS("line");
        sp.sendSerialOutBSX();
        EXPECT_EQ(device, "line\r");
        EXPECT_EQ(log.text(), "Error writing to modem sendSerialOutBSZ - Bad file descriptor(9).\n");
    }
    setRecModeX = setPauseX = 0;

    openPort(0);  // once port 1 is open it takes every line
    device.clear();
    sp.sendSerialOutBS("p1");
    sp.sendSerialOutBSX();
    EXPECT_EQ(written(0), "p1\r");
    EXPECT_EQ(device, "");
}

TEST_F(SerialOutputTest, MotionCommandsGoToPort2WhileItIsOpen) {
    auto& sp = AMSerialPort::sharedAMSerialPort();
    sp.sendFly(5);
    EXPECT_EQ(log.text(), "");
    openPort(1);
    sp.sendLeft(0);
    sp.sendLeft(1);
    sp.sendRight(2);
    sp.sendGo(3);
    sp.sendback(4);
    sp.sendFly(5);
    sp.sendMLclick(6);
    sp.sendMRclick(10);
    sp.sendMRclick(11);
    sp.sendMRclick(-1);
    EXPECT_EQ(written(1), "AHB5000\rAHB10000\rAHC20000\rAHD30000\rAHE40000\rAHF50000\rAHG60000\rAHH100000\r");
    EXPECT_EQ(written(0), "");
}

TEST_F(SerialOutputTest, Port2LinesEndAsTheMotionSwitchesSay) {
    auto& sp = AMSerialPort::sharedAMSerialPort();
    openPort(1);
    DelayTimeSendStringX = 7;
    setNewLineCharPXZ = 1;
    sp.sendSerialOutSLBS("AHA");
    setNewLineCharPXZ = 0;
    sp.sendSerialOutSLBS("AHB");
    EXPECT_EQ(written(1), "AHA\r\nAHB\r");
    EXPECT_EQ(Output2SendTextStr.get(), "AHB");
    EXPECT_EQ(pauses, (std::vector<int>{7, 7}));
}

TEST_F(SerialOutputTest, ARepliedLineIsCutAfterItsFirstLineEnd) {
    auto& sp = AMSerialPort::sharedAMSerialPort();
    openPort(0);
    CharNewLine[0] = 10;
    SerialOutX = 1;
    reply(0, "OK\r\n");
    sp.inSerialOutBS();
    EXPECT_EQ(Output1InTextStr.get(), "OK\r");
    // Nothing is read while the reader's switch is off.
    SerialOutX = 0;
    reply(0, "NO\n");
    sp.inSerialOutBS();
    EXPECT_EQ(Output1InTextStr.get(), "OK\r");

    // A typed text goes out with the port's line end; its reply is read.
    openPort(1);
    reply(1, "ACK\r");
    sp.sendSerialOutText2("hello");
    EXPECT_EQ(written(1), "hello\r");
    EXPECT_EQ(Output2InTextStr.get(), "ACK\r");
    EXPECT_EQ(sp.outputNSStringFromC(std::string(600, 'a').c_str()).size(), 511u);
    EXPECT_EQ(sp.outputNSStringFromC("ab\ncd\r"), "ab\n");
}

TEST_F(SerialOutputTest, CounterLinesOnPort3BecomeMarksInTheEventChannel) {
    auto& sp = AMSerialPort::sharedAMSerialPort();
    openPort(2);
    RadiationShowToWaterFallWindowXX = 1;
    SerialOut3X = 1;
    ploop = 1000;
    std::string line = std::string(24, 'c') + "0.5x9" + std::string(7, 'c') + "\n";
    ASSERT_EQ(line.size(), 37u);
    reply(2, line);
    sp.inSerialOut3BS();
    EXPECT_EQ(Output3InTextStr.get(), line);
    const int expected[] = {29, 47, 23, 49, 25};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(sp.getIntFromBuffer(0, 920 + 20 * k), expected[k]) << k;
    EXPECT_EQ(sp.getIntFromBuffer(0, 930), 49);

    // A line of another length draws nothing.
    sp.putIntToBuffer(0, 1000, 49);
    reply(2, "short 0.5x9\n");
    sp.inSerialOut3BS();
    EXPECT_EQ(sp.getIntFromBuffer(0, 1000), 49);
    EXPECT_EQ(sp.ASCIIcharToInt('7'), 26);
}

TEST_F(SerialOutputTest, ClosingStopsAWaitingReaderFirst) {
    auto& sp = AMSerialPort::sharedAMSerialPort();
    openPort(0);
    SerialOutX = 1;
    std::thread reader([&] { sp.inSerialOutBS(); });
    // The reader waits for a line that never comes; the close must still finish.
    sp.CloseSerialOutPort(-1, 0);
    reader.join();
    EXPECT_EQ(fileDescriptor5, -1);
    sp.sendSerialOutBSZ("late");
    EXPECT_NE(log.text().find("Error writing to modem sendSerialOutBSZ - Bad file descriptor(9).\n"),
              std::string::npos);
}

TEST_F(SerialOutputTest, StopCommandAndItsReply) {
    auto& sp = AMSerialPort::sharedAMSerialPort();
    Output2SendTextStr.store("");
    sp.sendAndReadSerial2();  // port 2 closed: nothing
    EXPECT_EQ(Output2SendTextStr.get(), "");
    openPort(1);
    reply(1, "x");
    sp.sendAndReadSerial2();
    EXPECT_EQ(written(1), "AHA\r");
    EXPECT_EQ(Output2SendTextStr.get(), "stop out");
    EXPECT_EQ(Output2InTextStr.get(), "stop in");
    EXPECT_EQ(pauses, std::vector<int>{100});
}

// A line nobody reads: writes still return at once, what waits for the line stays bounded
// with the oldest pieces dropped (and counted in the log), the newest line arrives once the
// line takes bytes again, and the close does not hang.
TEST_F(SerialOutputTest, AStuckLineNeitherGrowsNorHoldsTheWriter) {
    auto& sp = AMSerialPort::sharedAMSerialPort();
    for (const int c : {0, 1}) {  // port 3 writes through the same queue, only with a reply read
        SCOPED_TRACE(c);
        log.clear();
        openPort(c);
        const std::string body(1000, 'x');
        const auto start = std::chrono::steady_clock::now();
        std::string last;
        for (int i = 0; i < 2000; ++i) {
            last = "line " + std::to_string(i) + " " + body + "\n";
            if (c == 0)
                sp.sendSerialOutBSZ(last);
            else
                sp.sendSerialOutSLBS(last);
            ASSERT_LE(outputPortPending(c), 64u * 1024u + last.size() + 2);
        }
        // Two megabytes into a line that holds a few kilobytes: nothing of it waited.
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 5.0);
        // The line takes bytes again: what it gets ends with the newest line.
        std::string got;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        char buf[8192];
        while (got.find("line 1999 ") == std::string::npos && std::chrono::steady_clock::now() < until) {
            if (!platform::serial::waitReadable(pty[c].master(), 0.2)) continue;
            const ssize_t n = platform::serial::readSome(pty[c].master(), buf, sizeof buf);
            if (n > 0) got.append(buf, size_t(n));
        }
        EXPECT_NE(got.find("line 1999 "), std::string::npos);
        EXPECT_LT(got.size(), 200'000u);
        EXPECT_NE(log.text().find("External output port " + std::to_string(c + 1) + " cannot keep up: "),
                  std::string::npos)
            << log.text();
        sp.CloseSerialOutPort(-1, c);
        EXPECT_EQ(outputPortPending(c), 0u);
    }
}

TEST_F(SerialOutputTest, ClosingAStuckLineGivesUpWithinSeconds) {
    auto& sp = AMSerialPort::sharedAMSerialPort();
    openPort(1);
    const std::string body(4000, 'y');
    for (int i = 0; i < 100; ++i) sp.sendSerialOutSLBS(body);
    const auto start = std::chrono::steady_clock::now();
    sp.CloseSerialOutPort(-1, 1);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 10.0);
    EXPECT_EQ(openPort6.load(), 0);
    EXPECT_NE(log.text().find("External output port 2 cannot keep up: "), std::string::npos) << log.text();
}
