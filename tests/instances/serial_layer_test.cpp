// The sound instances' acquisition serial layer on pseudo-terminals: the line settings of
// the three device types, the greeting of the record device only, which decoder each
// device's reads go to, the device commands without a Bluetooth link, and the channel
// backups under the instance's own names.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/backup_set.h"
#include "desktop/acquisition/globals.h"
#include "desktop/acquisition/serial_layer.h"
#include "platform/foundation/log.h"
#include "platform/serial/serial.h"
#include "tests/acquisition/decode_fixture.h"
#include "tests/acquisition/line.h"
#include "tests/instances/edition_scope.h"
#include "tests/support/test_output.h"

namespace serial = platform::serial;
namespace fs = std::filesystem;
using instances::Build;

namespace {

std::string drainMaster(const serial::PtyPair& pty) {
    std::string out;
    char buffer[4096];
    while (serial::waitReadable(pty.master(), 0.05)) {
        const ssize_t n = ::read(pty.master(), buffer, sizeof buffer);
        if (n <= 0) break;
        out.append(buffer, static_cast<size_t>(n));
    }
    return out;
}

void deviceSays(const serial::PtyPair& pty, const std::string& bytes) {
    ASSERT_EQ(serial::writeAll(pty.master(), bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

class InstanceSerialLayer : public DecodeTest {
  protected:
    int batches = 0;
    void SetUp() override {
        DecodeTest::SetUp();
        openPort = 0;
        openBluetooth = 0;
        fileDescriptorBAK = -1;
        fileDescriptor1 = -1;
        AMSerialPort::greetingTimeoutSeconds = 0.2;
        platform::NotificationCenter::defaultCenter().addObserver(this, needUpdateDataBufferNotification,
                                                                  [this](const platform::Notification& n) {
                                                                      ++batches;
                                                                      port.needUpdateDataBuffer(n);
                                                                  });
    }
    void TearDown() override {
        openPort = 0;
        openBluetooth = 0;
        AMSerialPort::greetingTimeoutSeconds = 3.0;
        DecodeTest::TearDown();
    }
    static serial::PtyPair pty() {
        serial::PtyPair p;
        EXPECT_TRUE(p.open());
        return p;
    }
};

TEST_F(InstanceSerialLayer, EachDeviceTypeOpensWithItsOwnLineSettings) {
    EditionScope edition(Build::xelosoundC);
    struct Case {
        int type, speed;
        tcflag_t size;
    } cases[] = {{0, 2400, CS8}, {1, 2400, CS8}, {2, 9600, CS6}};
    for (const auto& c : cases) {
        auto p = pty();
        struct termios before {};
        serial::getAttributes(p.slave(), &before);
        serial::setSpeed(before, 19200);
        before.c_cflag &= ~static_cast<tcflag_t>(PARODD | CRTSCTS | PARENB);
        serial::setAttributes(p.slave(), before);

        SelectDevice = c.type;
        platform::LogCapture log;
        const int fd = port.OpenSerialPort(p.slavePath().c_str());
        ASSERT_GE(fd, 0) << log.text();
        struct termios now {};
        serial::getAttributes(fd, &now);
        EXPECT_EQ(serial::inputBaud(now), c.speed) << c.type;
        EXPECT_EQ(serial::outputBaud(now), c.speed) << c.type;
        // Pseudo-terminals keep eight data bits whatever is asked; the character size the
        // row asks for is checked on the attributes it makes.
        if (c.size == CS8) {
            EXPECT_EQ(now.c_cflag & CSIZE, c.size) << c.type;
        }
        struct termios made {};
        serial::LineSettings asked;
        asked.dataBits = deviceRow(c.type)->dataBits;
        serial::applySettings(made, asked);
        EXPECT_EQ(made.c_cflag & CSIZE, c.size) << c.type;
        EXPECT_TRUE(now.c_cflag & PARODD) << c.type;
        EXPECT_TRUE(now.c_cflag & CRTSCTS) << c.type;
        EXPECT_FALSE(now.c_cflag & PARENB) << c.type;  // no parity bit sent or expected
        EXPECT_NE(log.text().find("Output baud rate changed to " + std::to_string(c.speed) + "\n"),
                  std::string::npos);
        port.mainCloseSerial(fd);
        EXPECT_EQ(serial::inputBaud([&] {
                      struct termios t {};
                      serial::getAttributes(p.slave(), &t);
                      return t;
                  }()),
                  19200)
            << "the line's own settings come back";
    }
}

TEST_F(InstanceSerialLayer, OnlyTheRecordDeviceIsGreetedAndItsRateComesBeforeTheFirstBatch) {
    EditionScope edition(Build::xelosoundC);
    parseHandedOverBatches();
    auto p = pty();
    deviceSays(p, "XELO UNIT\rV2\r");
    SelectDevice = 0;
    platform::LogCapture log;
    const int fd = port.SerialOpenPort(p.slavePath().c_str());
    ASSERT_GE(fd, 0) << log.text();
    EXPECT_NE(log.text().find("Read \"XELO UNIT\\r\"\n"), std::string::npos) << log.text();
    EXPECT_NE(log.text().find("Read \"V2\\r\"\n"), std::string::npos);
    EXPECT_NE(log.text().find("Wrote 7 bytes \"SR 120\\r\"\nSpeed set for \"SR 120\\r\"\nRead main loop\n"),
              std::string::npos);
    EXPECT_EQ(drainMaster(p), "SR 120\r");
    EXPECT_EQ(batches, 0);

    // Eight 10-byte reads make one 80-byte batch (five records); reads that find nothing
    // in between are not counted.
    std::string records;
    for (int i = 0; i < 5; ++i) records += record(0x200 + i, 0x200, 0x200, 0x200);
    for (int read = 0; read < 8; ++read) {
        port.getFromModemNew(fd, 1);  // nothing waiting
        deviceSays(p, records.substr(static_cast<size_t>(read) * 10, 10));
        ASSERT_TRUE(waitForBytes(fd, 10));
        port.getFromModemNew(fd, 1);
        EXPECT_EQ(batches, read == 7 ? 1 : 0) << read;
    }
    EXPECT_EQ(ploop.load(), 5);
    port.mainCloseSerial(fd);

    // The other two devices are neither greeted nor sent a rate.
    for (int type : {1, 2}) {
        auto q = pty();
        SelectDevice = type;
        log.clear();
        const int other = port.SerialOpenPort(q.slavePath().c_str());
        ASSERT_GE(other, 0) << type;
        EXPECT_EQ(log.text().find("Read \""), std::string::npos) << type;
        EXPECT_EQ(drainMaster(q), "") << type;
        port.mainCloseSerial(other);
    }
}

TEST_F(InstanceSerialLayer, ASilentRecordDeviceEndsTheGreetingAsNothingReadAndIsClosed) {
    EditionScope edition(Build::xelosoundC);
    auto p = pty();
    SelectDevice = 0;
    AMSerialPort::greetingTimeoutSeconds = 0.05;
    platform::LogCapture log;
    EXPECT_EQ(port.SerialOpenPort(p.slavePath().c_str()), -1);
    EXPECT_NE(log.text().find("Nothing read.\nCloseSerialPort."), std::string::npos) << log.text();
    EXPECT_EQ(fileDescriptorBAK, -1);
    EXPECT_EQ(drainMaster(p), "");
}

// The same bytes go to a different decoder by device type and edition: the record
// device collects them into a batch (nothing parsed after one read), the 8-bit device
// stores one sample per byte, the instance's nibble device two samples per 9-byte frame.
TEST_F(InstanceSerialLayer, EachDeviceTypesReadsGoToItsDecoder) {
    const std::vector<uint8_t> frames = {0x21, 0x03, 0x05, 0x0A, 0, 0, 0, 0, 0,
                                         0x22, 0x04, 0x06, 0x0B, 0, 0, 0, 0, 0};
    struct Case {
        Build build;
        int type;
        int firstReadSamples;  // after the one read right after opening (port 0)
        int periodicSamples;   // after one periodic read (port 1)
    } cases[] = {
        {Build::xelosoundC, 0, 0, 0},   // 18 bytes: one record, and only the first read splits at once
        {Build::xelosoundC, 1, 0, 18},  // the first read's port 0 drops its bytes
        {Build::xelosoundC, 2, 0, 2},
        {Build::xelo, 2, 0, 0},  // the main build's type 2 is a record device
    };
    for (const auto& c : cases) {
        EditionScope edition(c.build);
        SelectDevice = c.type;
        ploop = 0;
        port.resetDecoderState();
        auto p = pty();
        const std::string bytes(frames.begin(), frames.end());
        deviceSays(p, bytes);
        ASSERT_TRUE(waitForBytes(p.slave(), bytes.size()));
        port.getFromModem(p.slave(), 0);
        EXPECT_EQ(ploop.load(), c.firstReadSamples) << c.type;
        // The nibble device's first read is not made: its bytes are still there.
        int waiting = 0;
        ::ioctl(p.slave(), FIONREAD, &waiting);
        EXPECT_EQ(waiting, c.build == Build::xelosoundC && c.type == 2 ? 18 : 0) << c.type;
        if (waiting == 0) {
            deviceSays(p, bytes);
            ASSERT_TRUE(waitForBytes(p.slave(), bytes.size()));
        }
        port.getFromModemNew(p.slave(), 1);
        EXPECT_EQ(ploop.load(), c.periodicSamples) << c.type << " build " << static_cast<int>(c.build);
    }
}

TEST_F(InstanceSerialLayer, CommandsGoToTheRecordDeviceOnlyAndNeverOverBluetooth) {
    EditionScope edition(Build::xelosoundC);
    auto p = pty();
    deviceSays(p, "A\rB\r");
    SelectDevice = 0;
    const int fd = port.SerialOpenPort(p.slavePath().c_str());
    ASSERT_GE(fd, 0);
    drainMaster(p);

    EXPECT_EQ(port.SampleSpeedSet(256), 256);  // port closed: nothing written
    EXPECT_EQ(drainMaster(p), "");
    openPort = 1;
    EXPECT_EQ(port.SampleSpeedSet(256), 256);
    EXPECT_FLOAT_EQ(port.FilterHCRatioSet(0.1875f), 0.1875f);
    EXPECT_EQ(port.sendBL(), 3);
    EXPECT_EQ(drainMaster(p), "SR 256\rFR 0.1875\rBL\r");

    for (int type : {1, 2}) {
        SelectDevice = type;
        port.SampleSpeedSet(120);
        port.FilterHCRatioSet(0.3333f);
        EXPECT_EQ(port.sendBL(), 0) << type;
        EXPECT_EQ(drainMaster(p), "") << type;
    }

    // A Bluetooth link flag left set (a file of the main build) opens no path here.
    SelectDevice = 0;
    openPort = 0;
    openBluetooth = 1;
    platform::LogCapture log;
    EXPECT_EQ(port.sendBL(), 0);
    EXPECT_EQ(port.SampleSpeedSet(240), 240);
    EXPECT_EQ(log.text().find("Wrote SampleSpeedSet"), std::string::npos);
    EXPECT_FALSE(bluetoothLinkOpen());
    port.mainCloseSerial(fd);
}

class InstanceBackups : public RecordBufferTest {
  protected:
    fs::path folder = testFolder() / "instance-backups";
    void SetUp() override {
        RecordBufferTest::SetUp();
        fs::remove_all(folder);
        fs::create_directories(folder);
        AMSerialPort::setBackupFolder(folder.string());
        setBrainDataCH1SaveX = 1;
        setBrainDataCH2SaveX = setBrainDataCH3SaveX = setBrainDataCH4SaveX = 0;
        setBrainDataCH1X = 1;
        setBrainDataCH2X = setBrainDataCH3X = setBrainDataCH4X = 0;
        setOpenBrainDataOnlyActionX = 0;
    }
    void TearDown() override {
        AMSerialPort::setBackupFolder("");
        setBrainDataCH1SaveX = setBrainDataCH1X = 0;
        fs::remove_all(folder);
        RecordBufferTest::TearDown();
    }
    void fill(int channel, int base, int n) {
        for (int i = 0; i < n; ++i) port.putIntToBuffer(channel, i, base + i);
    }
};

TEST_F(InstanceBackups, TheBackupCommandsUseTheInstanceFilesAndLeaveTheMainSetAlone) {
    // A backup of the main program in the same folder.
    fill(1, 500, 6);
    ploop = 6;
    ASSERT_TRUE(port.saveDataBackup());
    ASSERT_TRUE(fs::exists(folder / "CH1DATA.xelo"));

    {
        EditionScope edition(Build::xelosoundC);
        port.recCleare();
        fill(0, 40, 4);
        fill(1, 100, 4);
        fill(3, 7, 4);
        ploop = 4;
        ploopStart = 2;
        ASSERT_TRUE(port.saveDataBackup());
        EXPECT_EQ(ploopStart.load(), 0) << "the save restarts the recording at the beginning";
        EXPECT_EQ(fs::file_size(folder / "CH0DATA.xesc"), 16u);
        EXPECT_EQ(fs::file_size(folder / "CH1DATA.xesc"), 16u);
        EXPECT_FALSE(fs::exists(folder / "CH2DATA.xesc"));  // its save switch is off

        // Loading with one-channel set-ups copies CH1 into channel 3 too.
        for (int config : {0, 1}) {
            port.recCleare();
            DeviceConfig = config;
            ploopStart = 3;
            ASSERT_TRUE(port.openDataFromBackup());
            EXPECT_EQ(ploopStart.load(), 0);
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(port.getIntFromBuffer(0, i), 40 + i) << config;
                EXPECT_EQ(port.getIntFromBuffer(1, i), 100 + i) << config;
                EXPECT_EQ(port.getIntFromBuffer(3, i), 100 + i) << config;
            }
        }
        DeviceConfig = 1;
    }

    // The main program's backup is still whole and its own.
    port.recCleare();
    ploopStart = 1;
    ASSERT_TRUE(port.openDataFromBackup());
    EXPECT_EQ(port.getIntFromBuffer(1, 5), 505);
    EXPECT_EQ(maxploop.load(), 6);
    ploop = 6;
    ploopStart = 5;
    ASSERT_TRUE(port.saveDataBackup());
    EXPECT_EQ(ploopStart.load(), 5) << "the main build's save leaves the start where it is";
}

}  // namespace
