// The four-port device (one byte per sample per port) and the nibble device.
#include <gtest/gtest.h>

#include <algorithm>

#include "desktop/acquisition/devices.h"
#include "desktop/acquisition/globals.h"
#include "desktop/acquisition/hold.h"
#include "tests/acquisition/decode_fixture.h"

namespace {

class DevicesTest : public DecodeTest {
  protected:
    void fourPort(const std::vector<uint8_t>& bytes, int portN) {
        port.printXNumberSTR(bytes.data(), static_cast<int>(bytes.size()), portN);
    }
    void nibble(const std::vector<uint8_t>& bytes) {
        port.printXWiredNumberSTR(bytes.data(), static_cast<int>(bytes.size()), 1);
    }
};

TEST_F(DevicesTest, FourPortByteValues) {
    SelectDevice = 1;
    fourPort({0x01, 0xFF, 0x00, 0x80}, 1);
    // 0x01 reversed is 128 -> 0; 0xFF -> 127 -> 508; 0x00 -> -128 -> -512; 0x80 -> 1 -> -127 -> -508.
    EXPECT_EQ(port.getIntFromBuffer(1, 0), 0);
    EXPECT_EQ(port.getIntFromBuffer(1, 1), 508);
    EXPECT_EQ(port.getIntFromBuffer(1, 2), -512);
    EXPECT_EQ(port.getIntFromBuffer(1, 3), -508);
    GainOr = 0.5;
    fourPort({0xFF}, 1);
    EXPECT_EQ(port.getIntFromBuffer(1, 4), 63 * 4);
}

TEST_F(DevicesTest, FourPortPortOneSetsThePaceOthersFollow) {
    DeviceConfig = 3;
    ploop = 50;
    const std::vector<uint8_t> ten(10, 0xFF);
    fourPort(ten, 1);
    EXPECT_EQ(ploop.load(), 60);
    EXPECT_EQ(ploopRock.load(), 50);
    fourPort(ten, 2);
    fourPort(ten, 3);
    fourPort(ten, 4);
    for (int c = 1; c <= 4; ++c) {
        EXPECT_EQ(port.getIntFromBuffer(c, 50), 508) << c;
        EXPECT_EQ(port.getIntFromBuffer(c, 59), 508) << c;
        EXPECT_EQ(port.getIntFromBuffer(c, 60), 0) << c;
    }
    EXPECT_EQ(ploop.load(), 60);

    DeviceConfig = 1;  // ports 3 and 4 store nothing
    fourPort(ten, 1);
    fourPort(ten, 3);
    fourPort(ten, 4);
    EXPECT_EQ(port.getIntFromBuffer(3, 60), 0);
    EXPECT_EQ(port.getIntFromBuffer(4, 60), 0);
    fourPort(ten, 0);  // the read right after opening: dropped
    EXPECT_EQ(ploop.load(), 70);
}

TEST_F(DevicesTest, FourPortLoopCountsThePass) {
    setLoopModeX = 1;
    ploopStart = 10;
    ploop = kLength - 2;
    platform::LogCapture log;
    fourPort({0xFF, 0xFF, 0xFF}, 1);
    EXPECT_EQ(ploop.load(), 11);
    EXPECT_EQ(loopCount.load(), 1);
    EXPECT_EQ(log.text(), "loopCount=00000001\n");
    EXPECT_EQ(calls, (std::vector<std::string>{"gotoStart"}));
    EXPECT_EQ(port.getIntFromBuffer(1, 10), 508);
}

// A loop saved pass by pass: the pass is whole on every port when the shell is asked for
// the next one, and what came after its end starts the next pass on every port alike.
TEST_F(DevicesTest, FourPortLoopEndOfASavedRecordingWaitsForTheNextPass) {
    setLoopModeX = 1;
    AutoSaveX = 1;
    ploopStart = 0;
    ploop = kLength - 2;
    auto sample = [](uint8_t b) { return (static_cast<int>(bitRev8MK(b)) - 128) * 4; };
    // Two samples end the pass, three belong to the next; each port its own values.
    auto batch = [](int portN, uint8_t first) {
        std::vector<uint8_t> bytes;
        for (int k = 0; k < 5; ++k) bytes.push_back(static_cast<uint8_t>(first + 16 * portN + k));
        return bytes;
    };
    for (int portN = 1; portN <= 4; ++portN) fourPort(batch(portN, 0x01), portN);
    EXPECT_EQ(ploop.load(), kLength);
    for (int c = 1; c <= 4; ++c) {
        EXPECT_EQ(port.getIntFromBuffer(c, kLength - 2), sample(static_cast<uint8_t>(0x01 + 16 * c))) << c;
        EXPECT_EQ(port.getIntFromBuffer(c, kLength - 1), sample(static_cast<uint8_t>(0x02 + 16 * c))) << c;
        EXPECT_EQ(port.getIntFromBuffer(c, 0), 0) << c;
    }
    // Asked once the read step is over, never on the decoding thread itself.
    EXPECT_FALSE(acquisition::held());
    port.handOverFourPortLoop();
    EXPECT_TRUE(acquisition::held());
    EXPECT_TRUE(calls.empty());
    drainMain();
    EXPECT_EQ(calls, (std::vector<std::string>{"next loop"}));
    ASSERT_TRUE(loopDone);
    ploop = 0;  // the shell moves to the start before it lets acquisition go on
    loopDone();
    loopDone = nullptr;
    EXPECT_FALSE(acquisition::held());

    for (int portN = 1; portN <= 4; ++portN) fourPort({static_cast<uint8_t>(0x0A + 16 * portN)}, portN);
    port.handOverFourPortLoop();
    EXPECT_EQ(ploop.load(), 4);
    for (int c = 1; c <= 4; ++c) {
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(port.getIntFromBuffer(c, k), sample(static_cast<uint8_t>(0x03 + k + 16 * c)))
                << c << " " << k;
        EXPECT_EQ(port.getIntFromBuffer(c, 3), sample(static_cast<uint8_t>(0x0A + 16 * c))) << c;
    }
    EXPECT_EQ(loopCount.load(), 0);  // counted by the shell
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(DevicesTest, FourPortBufferEndWithAutoSaveHandsOverTheRecording) {
    int pauseToggles = 0;
    acquisitionHooks().setPause = [&](int) {
        ++pauseToggles;
        setPauseX = setPauseX == 0 ? 1 : 0;
    };
    std::vector<std::string> alerts;
    acquisitionHooks().runAlert = [&](const char* title, const char* message, const char* other) {
        alerts.push_back(std::string(title) + "|" + message + "|" + other);
        return 1;
    };
    int movieRequests = 0;
    platform::NotificationCenter::defaultCenter().addObserver(
        this, "setStartRecordVideoandBrainwaveNotification",
        [&](const platform::Notification&) { ++movieRequests; });
    AutoSaveX = 1;
    ploop = kLength - 1;
    platform::LogCapture log;
    fourPort({0xFF, 0xFF}, 1);
    EXPECT_EQ(ploop.load(), kLength);
    EXPECT_EQ(setPauseX.load(), 1);
    EXPECT_EQ(pauseToggles, 1);
    EXPECT_EQ(OpenQT.load(), 1);
    EXPECT_EQ(ploopSyncX.load(), 1);
    EXPECT_EQ(AutoSaveX.load(), 1);
    EXPECT_EQ(log.text(), "AutoSaveWhenRecEnd Pause for video brain recording\n");  // once, not per byte
    // The prompt comes one second later, on the main run loop; the reader did not wait.
    EXPECT_TRUE(alerts.empty());
    drainMain();
    EXPECT_EQ(movieRequests, 1);
    platform::RunLoop::main().advance(0.9);
    EXPECT_TRUE(alerts.empty());
    platform::RunLoop::main().advance(0.2);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0],
              "Get to Max brain data recording time.|Use Menu : Recording \n Stop Record and Save Live Video "
              "and Brain "
              "wave \n to save BrainNote data and video.|CANCEL");
    EXPECT_EQ(AutoSaveX.load(), 0);
}

TEST_F(DevicesTest, PromptSkippedWhenTheRecordingWasSavedMeanwhile) {
    int alerts = 0;
    acquisitionHooks().runAlert = [&](const char*, const char*, const char*) { return ++alerts; };
    AutoSaveX = 1;
    ploop = kLength - 1;
    fourPort({0xFF}, 1);
    AutoSaveX = 0;
    platform::RunLoop::main().advance(1.5);
    EXPECT_EQ(alerts, 0);
}

TEST_F(DevicesTest, NibbleAssembler) {
    int value = 0, channel = -1;
    EXPECT_EQ(AssembleData(0x01, &value, &channel), 0);  // not synchronised yet
    EXPECT_EQ(AssembleData(0x21, &value, &channel), 0);
    EXPECT_EQ(AssembleData(0x03, &value, &channel), 1);
    EXPECT_EQ(value, 0x31);
    EXPECT_EQ(channel, 0);
    EXPECT_EQ(AssembleData(0x05, &value, &channel), 0);
    EXPECT_EQ(AssembleData(0x0A, &value, &channel), 1);
    EXPECT_EQ(value, 0xA5);
    EXPECT_EQ(channel, 1);
}

// Without frame starts the assembler names no channel beyond a frame's four, however long
// the stream; the next start decodes as the first did.
TEST_F(DevicesTest, NibbleAssemblerStaysInsideAFrameWithoutStarts) {
    int value = 0, channel = -1;
    ASSERT_EQ(AssembleData(0x21, &value, &channel), 0);
    int highest = -1;
    for (int i = 0; i < 100000; ++i)
        if (AssembleData(static_cast<uint8_t>(i & 0x0F), &value, &channel) == 1)
            highest = std::max(highest, channel);
    EXPECT_EQ(highest, 3);
    EXPECT_EQ(AssembleData(0x27, &value, &channel), 0);
    EXPECT_EQ(AssembleData(0x0C, &value, &channel), 1);
    EXPECT_EQ(value, 0xC7);
    EXPECT_EQ(channel, 0);
}

int nibbleSample(int value) { return static_cast<int>(bitRevRev8MK(static_cast<unsigned>(value))) * 4 - 512; }

TEST_F(DevicesTest, NibbleFramesBecomeSamples) {
    // A frame: start byte with the low half of CH1, its high half, CH2's two halves,
    // four bytes of other channels, one more byte.
    const std::vector<uint8_t> frame = {0x21, 0x03, 0x05, 0x0A, 0, 0, 0, 0, 0};
    std::vector<uint8_t> two = frame;
    two.insert(two.end(), {0x22, 0x04, 0x06, 0x0B, 0, 0, 0, 0, 0});
    nibble(two);
    EXPECT_EQ(ploop.load(), 2);
    EXPECT_EQ(port.getIntFromBuffer(1, 0), nibbleSample(0x31));
    EXPECT_EQ(port.getIntFromBuffer(2, 0), nibbleSample(0xA5));
    EXPECT_EQ(port.getIntFromBuffer(1, 1), nibbleSample(0x42));
    EXPECT_EQ(port.getIntFromBuffer(2, 1), nibbleSample(0xB6));
}

TEST_F(DevicesTest, NibbleBatchEndsMidFrame) {
    // The batch ends inside the search for channel 1: nothing past it is read, nothing stored.
    nibble({0x21});
    EXPECT_EQ(ploop.load(), 0);
    nibble({0x03, 0x05, 0x0A, 0, 0, 0, 0, 0});
    EXPECT_EQ(ploop.load(), 1);
    EXPECT_EQ(port.getIntFromBuffer(1, 0), nibbleSample(0x31));
    EXPECT_EQ(port.getIntFromBuffer(2, 0), nibbleSample(0xA5));
    setNoPortAccess = 1;
    nibble({0x21, 0x03, 0x05, 0x0A, 0, 0, 0, 0, 0});
    EXPECT_EQ(ploop.load(), 1);
}

TEST_F(DevicesTest, BitReversal) {
    struct Case {
        unsigned v;
        unsigned r;
    } cases[] = {{0, 0}, {1, 128}, {2, 64}, {3, 192}, {128, 1}, {255, 255}, {256, 0}, {unsigned(-1), 0}};
    for (auto k : cases) {
        EXPECT_EQ(bitRev8MK(k.v), k.r) << k.v;
        EXPECT_EQ(bitRevRev8MK(k.v), k.r) << k.v;
    }
}

}  // namespace
