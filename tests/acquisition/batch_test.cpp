// Batches of device reads: eight reads per parse, the synchronous hand-over, the
// single claim of a batch, read failures, and reads from a pseudo-terminal.
#include <gtest/gtest.h>

#include <thread>

#include "desktop/acquisition/globals.h"
#include "platform/serial/serial.h"
#include "tests/acquisition/decode_fixture.h"

namespace {

class BatchTest : public DecodeTest {
  protected:
    int parses = 0;
    void SetUp() override {
        DecodeTest::SetUp();
        platform::NotificationCenter::defaultCenter().addObserver(this, needUpdateDataBufferNotification,
                                                                  [this](const platform::Notification& n) {
                                                                      ++parses;
                                                                      port.needUpdateDataBuffer(n);
                                                                  });
    }
    void collect(const std::string& bytes) {
        port.collectBytes(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int>(bytes.size()));
    }
};

std::string stream(int records) {
    std::string s;
    for (int i = 0; i < records; ++i) s += record(0x200 + i % 100, 0x200, 0x200, 0x200);
    return s;
}

TEST_F(BatchTest, EightReadsMakeOneParse) {
    const std::string bytes = stream(15);  // 240 bytes
    for (int read = 0; read < 7; ++read) collect(bytes.substr(size_t(read) * 30, 30));
    EXPECT_EQ(parses, 0);
    EXPECT_EQ(ploop.load(), 0);
    collect(bytes.substr(210, 30));
    EXPECT_EQ(parses, 1);
    EXPECT_EQ(ploop.load(), 15);
    EXPECT_EQ(onBuffer.load(), 0);
}

TEST_F(BatchTest, ABatchIsParsedOnceWhoeverAsks) {
    int transferCalls = 0;
    acquisitionHooks().doSomethingSlow = [&](int) {
        ++transferCalls;
        port.putToData();  // the shell's transfer: finds the batch already claimed
    };
    // A second registration, as after a second port opening.
    platform::NotificationCenter::defaultCenter().addObserver(
        &transferCalls, needUpdateDataBufferNotification,
        [this](const platform::Notification& n) { port.needUpdateDataBuffer(n); });
    const std::string bytes = stream(8);
    for (int read = 0; read < 8; ++read) collect(bytes.substr(size_t(read) * 16, 16));
    EXPECT_EQ(transferCalls, 1);
    EXPECT_EQ(ploop.load(), 8);
    port.putToData();
    putToDataX();
    EXPECT_EQ(ploop.load(), 8);
}

TEST_F(BatchTest, TheTransferParsesWhenNoHandlerIsRegistered) {
    platform::NotificationCenter::defaultCenter().reset();
    acquisitionHooks().doSomethingSlow = [&](int) { port.putToData(); };
    const std::string bytes = stream(8);
    for (int read = 0; read < 8; ++read) collect(bytes.substr(size_t(read) * 16, 16));
    EXPECT_EQ(ploop.load(), 8);
}

TEST_F(BatchTest, PutToDataXDropsThePendingBatch) {
    platform::NotificationCenter::defaultCenter().reset();
    const std::string bytes = stream(8);
    for (int read = 0; read < 8; ++read) collect(bytes.substr(size_t(read) * 16, 16));
    EXPECT_EQ(onBuffer.load(), 1);
    putToDataX();
    port.putToData();
    EXPECT_EQ(ploop.load(), 0);
}

TEST_F(BatchTest, AFullCollectionBufferIsHandedOverAtOnce) {
    port.initMalloc(100000);
    const int records = AMSerialPort::kCollectSize / 16 + 10;
    const std::string bytes = stream(records);
    // Two big reads: the first fills most of the buffer, the second overflows it.
    collect(bytes.substr(0, 50000));
    EXPECT_EQ(parses, 0);
    collect(bytes.substr(50000));
    EXPECT_EQ(parses, 1);
    EXPECT_EQ(ploop.load(), AMSerialPort::kCollectSize / 16);
    // The bytes past the full buffer start the next batch (its first read); none is lost.
    collect("");  // an empty read does not count
    const std::string more = stream(1);
    for (int read = 0; read < 7; ++read) collect(more);
    EXPECT_EQ(parses, 2);
    EXPECT_EQ(ploop.load(), records + 7);
}

TEST_F(BatchTest, PortReadsAndReadFailures) {
    platform::serial::PtyPair pty;
    ASSERT_TRUE(pty.open());
    const int fd = pty.slave();
    const std::string bytes = stream(14);  // 7 reads of 32 bytes
    for (int read = 0; read < 7; ++read) {
        ASSERT_EQ(platform::serial::writeAll(pty.master(), bytes.data() + read * 32, 32), 32);
        port.getFromModemNew(fd, 1);
    }
    EXPECT_EQ(parses, 0);
    // A failed read does not count towards the eight, and asks for the port to reopen.
    port.getFromModemNew(1000, 1);
    EXPECT_EQ(parses, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"setoffSerialX 1", "autoReONport 1"}));
    // No data: nothing read, nothing counted (the wait is bounded).
    port.getFromModemNew(fd, 1);
    EXPECT_EQ(parses, 0);
    const std::string last = record(0x2AA, 0x200, 0x200, 0x200);
    ASSERT_EQ(platform::serial::writeAll(pty.master(), last.data(), last.size()), 16);
    port.getFromModemNew(fd, 1);
    EXPECT_EQ(parses, 1);
    EXPECT_EQ(ploop.load(), 15);
    EXPECT_EQ(port.getIntFromBuffer(1, 14), (0x2AA - 512) * 2);
}

TEST_F(BatchTest, ReadFailureWhilePausedOrPlayingKeepsThePort) {
    setPauseX = 1;
    port.getFromModemNew(1000, 1);
    setPauseX = 0;
    setRecModeX = 0;
    port.getFromModemNew(1000, 1);
    EXPECT_TRUE(calls.empty());
}

TEST_F(BatchTest, ReadStepReadsEveryOpenPortInRecordMode) {
    platform::serial::PtyPair pty;
    ASSERT_TRUE(pty.open());
    openPort = 1;
    fileDescriptor1 = pty.slave();
    const std::string bytes = stream(8);
    for (int read = 0; read < 8; ++read) {
        ASSERT_EQ(platform::serial::writeAll(pty.master(), bytes.data() + read * 16, 16), 16);
        port.getFromPortNew();
    }
    openPort = 0;
    fileDescriptor1 = -1;
    EXPECT_EQ(ploop.load(), 8);
}

TEST_F(BatchTest, FirstReadAfterOpeningParsesAtOnce) {
    platform::serial::PtyPair pty;
    ASSERT_TRUE(pty.open());
    const std::string r = record(0x280, 0x200, 0x200, 0x200);
    ASSERT_EQ(platform::serial::writeAll(pty.master(), r.data(), r.size()), 16);
    port.getFromModem(pty.slave(), 0);
    EXPECT_EQ(parses, 0);
    EXPECT_EQ(ploop.load(), 1);
}

TEST_F(BatchTest, NoPortAccessReadsNothing) {
    platform::serial::PtyPair pty;
    ASSERT_TRUE(pty.open());
    ASSERT_EQ(platform::serial::writeAll(pty.master(), "x", 1), 1);
    setNoPortAccess = 1;
    for (int read = 0; read < 8; ++read) port.getFromModemNew(pty.slave(), 1);
    setNoPortAccess = 0;
    EXPECT_TRUE(platform::serial::waitReadable(pty.slave(), 0.0));  // the byte is still there
}

}  // namespace
