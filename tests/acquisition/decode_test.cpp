#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "desktop/acquisition/globals.h"
#include "desktop/acquisition/hold.h"
#include "desktop/acquisition/position.h"
#include "tests/acquisition/decode_fixture.h"

namespace {

using Source = AMSerialPort::SplitSource;

TEST_F(DecodeTest, StandardRecordBySlotTable) {
    struct Case {
        int config, mirror;
        std::vector<int> expected;  // channels 0..4; 7 = untouched
    } cases[] = {
        {3, 0, {7, 1024, 0, -512, -768}}, {2, 0, {7, 1024, 0, -512, 7}}, {1, 0, {7, 1024, 0, 7, 7}},
        {0, 0, {7, 1024, 0, 7, 7}},       {1, 1, {7, 1024, 0, 1024, 0}},
    };
    for (const auto& k : cases) {
        DeviceConfig = k.config;
        ShowReverseWaveX = k.mirror;
        ploop = 10;
        for (int c = 0; c <= 4; ++c) port.putIntToBuffer(c, 10, 7);
        split("400,200,100,080\r");
        EXPECT_EQ(ploop.load(), 11) << k.config;
        ShowReverseWaveX = 0;  // read the stored values as they are
        EXPECT_EQ(samplesAt(10), k.expected) << "config " << k.config << " mirror " << k.mirror;
    }
}

TEST_F(DecodeTest, DigitsOutsideHexCountAsZeroAndRangeEnds) {
    split(record(0, 1023, 0x200, 0x1FF));
    EXPECT_EQ(samplesAt(0), (std::vector<int>{49, -1024, 1022, 0, -2}));
    split("4G0 zzz 2 0 ---\r");  // damaged digits decode as 0 digits
    EXPECT_EQ(samplesAt(1), (std::vector<int>{49, 1024, -1024, (0x200 - 512) * 2, -1024}));
}

TEST_F(DecodeTest, RecordsCutByTheBatchEnd) {
    // Cut just before the carriage return: decoded at once, the next batch's lone CR dropped.
    split(record(0x400, 0x200, 0x200, 0x200) + record(0x300, 0x200, 0x200, 0x200).substr(0, 15));
    EXPECT_EQ(ploop.load(), 2);
    split("\r" + record(0x201, 0x200, 0x200, 0x200));
    EXPECT_EQ(ploop.load(), 3);
    EXPECT_EQ(port.getIntFromBuffer(1, 1), 512);
    EXPECT_EQ(port.getIntFromBuffer(1, 2), 2);

    // Cut after 10 bytes: the rest comes with the next batch of the same source.
    const std::string r = record(0x123, 0x200, 0x200, 0x200);
    split(record(0x200, 0x200, 0x200, 0x200) + r.substr(0, 10));
    EXPECT_EQ(ploop.load(), 4);
    split(r.substr(10));
    EXPECT_EQ(ploop.load(), 5);
    EXPECT_EQ(port.getIntFromBuffer(1, 4), (0x123 - 512) * 2);
}

TEST_F(DecodeTest, PartialRecordsAreKeptPerSource) {
    const std::string a = record(0x111, 0x200, 0x200, 0x200);
    const std::string b = record(0x222, 0x200, 0x200, 0x200);
    split(a.substr(0, 6), Source::Serial);
    split(b.substr(0, 9), Source::Bluetooth);
    split(a.substr(6), Source::Serial);
    split(b.substr(9), Source::Bluetooth);
    EXPECT_EQ(ploop.load(), 2);
    EXPECT_EQ(port.getIntFromBuffer(1, 0), (0x111 - 512) * 2);
    EXPECT_EQ(port.getIntFromBuffer(1, 1), (0x222 - 512) * 2);
}

TEST_F(DecodeTest, SteadyStreamCutAnywhereLosesNoRecord) {
    std::mt19937 random(7);
    std::string stream;
    const int records = 500;
    for (int i = 0; i < records; ++i) stream += record(i % 1024, (i * 7) % 1024, 0x200, 0x3FF);
    size_t at = 0;
    while (at < stream.size()) {
        const size_t n = std::min(stream.size() - at, size_t(1 + random() % 90));
        split(stream.substr(at, n));
        at += n;
    }
    ASSERT_EQ(ploop.load(), records);
    for (int i : {0, 1, 17, 250, records - 1}) {
        EXPECT_EQ(port.getIntFromBuffer(1, i), (i % 1024 - 512) * 2) << i;
        EXPECT_EQ(port.getIntFromBuffer(2, i), ((i * 7) % 1024 - 512) * 2) << i;
    }
}

TEST_F(DecodeTest, OverlongRunsAndWrongLengthsAreDropped) {
    split(std::string(40, '1') + "\r" + "12 34\r" + record(0x201, 0x200, 0x200, 0x200));
    // 40 bytes without CR restart the record every 17 bytes: the last 6 + CR are dropped too.
    EXPECT_EQ(ploop.load(), 1);
    EXPECT_EQ(port.getIntFromBuffer(1, 0), 2);
}

TEST_F(DecodeTest, Replies) {
    platform::LogCapture log;
    split("bl 400\r");
    EXPECT_DOUBLE_EQ(batteryMonitor.load(), 16.0);
    split("sr 256\r");
    split("sr 0256\r");
    split("ov 123\r");
    split(record(0x200, 0x200, 0x200, 0x200) + "ov 12345\r" + "fr 0.3333\r" + "bl 0C0\r" + "sr 1920\r");
    split("ov 9999999999\r");  // more than an int holds: saturates
    EXPECT_DOUBLE_EQ(batteryMonitor.load(), 3.0);
    EXPECT_EQ(log.text(),
              "printHrsNumber = 256\nprintHrsNumber = 256\nprintHovNumber = 123\nprintHovBNumber = 12345\n"
              "printHrsNumber = 1920\nprintHovBNumber = 2147483647\n");
    EXPECT_EQ(ploop.load(), 1);  // replies store nothing
}

TEST_F(DecodeTest, ShortWholeBatchRepliesReadNoStaleBytes) {
    platform::LogCapture log;
    split("sr 9\r");
    split("sr");  // too short for any digit: nothing
    EXPECT_EQ(log.text(), "printHrsNumber = 9\n");
}

TEST_F(DecodeTest, DigitGroups) {
    EXPECT_EQ(reternHrs('1', '2', '3', '4', 1), 1);
    EXPECT_EQ(reternHrs('1', '2', '3', '4', 2), 12);
    EXPECT_EQ(reternHrs('1', '2', '3', '4', 4), 1234);
    EXPECT_EQ(reternHrs('1', '2', '3', '4', 5), 120);
    const uint8_t ten[10] = {'1', '2', '3', '4', '5', '6', '7', '8', '9', '0'};
    EXPECT_EQ(reternBov(ten, 4), 1234);
    EXPECT_EQ(reternBov(ten, 10), 1234567890);
    EXPECT_EQ(reternBov(ten, 3), 0);
    // ten digits beyond the int range saturate instead of overflowing
    const uint8_t nines[10] = {'9', '9', '9', '9', '9', '9', '9', '9', '9', '9'};
    EXPECT_EQ(reternBov(nines, 10), INT_MAX);
    EXPECT_DOUBLE_EQ(reternHbl('4', '0', '0'), 16.0);
}

TEST_F(DecodeTest, OlderUnitRecords) {
    oldBluetooth = 1;
    DeviceConfig = 3;
    split("7FF,801,800,FFF,000,");
    EXPECT_EQ(ploop.load(), 1);
    EXPECT_EQ(samplesAt(0), (std::vector<int>{2047, -2047, -2048, -1, 0}));

    std::string three;
    for (int i = 0; i < 3; ++i) three += "00" + std::to_string(i + 1) + ",001,002,003,004,";
    split(three);
    EXPECT_EQ(ploop.load(), 4);
    EXPECT_EQ(port.getIntFromBuffer(0, 3), 3);

    DeviceConfig = 1;  // channels 3 and 4 untouched
    port.putIntToBuffer(3, 4, 77);
    // A 30-byte batch: one record now, the other half completed by the next batch.
    split("010,011,012,013,014,020,021,02");
    EXPECT_EQ(ploop.load(), 5);
    EXPECT_EQ(port.getIntFromBuffer(3, 4), 77);
    split("2,023,024,");
    EXPECT_EQ(ploop.load(), 6);
    EXPECT_EQ(samplesAt(5)[0], 0x20);
    EXPECT_EQ(samplesAt(5)[2], 0x22);
}

TEST_F(DecodeTest, NoPortAccessParsesNothing) {
    setNoPortAccess = 1;
    split(record(0x400, 0x200, 0x200, 0x200));
    EXPECT_EQ(ploop.load(), 0);
}

TEST_F(DecodeTest, PauseHoldsThePosition) {
    ploop = 20;
    setPauseX = 1;
    split(record(0x300, 0x200, 0x200, 0x200) + record(0x301, 0x200, 0x200, 0x200));
    EXPECT_EQ(ploop.load(), 20);
    EXPECT_EQ(port.getIntFromBuffer(1, 20), 514);  // both stored at the held index, the last wins
}

TEST_F(DecodeTest, BufferEndStopsAndPausesInRecordMode) {
    ploop = kLength - 1;
    split(record(0x300, 0x200, 0x200, 0x200));
    EXPECT_EQ(ploop.load(), kLength);
    EXPECT_EQ(setPauseX.load(), 1);
    split(record(0x301, 0x200, 0x200, 0x200));  // overwrites index maxploop
    EXPECT_EQ(ploop.load(), kLength);
    auto hold = port.holdBuffers();
    EXPECT_EQ(port.recBufferP1()[kLength], 514);
    EXPECT_TRUE(calls.empty());
}

TEST_F(DecodeTest, BufferEndWithAutoSaveStopsTheShellRecordingOnTheMainLoop) {
    AutoSaveX = 1;
    ploop = kLength - 1;
    split(record(0x300, 0x200, 0x200, 0x200));
    EXPECT_EQ(AutoSaveX.load(), 0);
    EXPECT_TRUE(calls.empty());  // nothing ran on the decoding thread
    drainMain();
    EXPECT_EQ(calls, (std::vector<std::string>{"stop"}));
}

TEST_F(DecodeTest, LoopModeWrapsToTheStartPoint) {
    setLoopModeX = 1;
    ploopStart = 100;
    ploop = kLength - 1;
    split(record(0x300, 0x200, 0x200, 0x200));
    EXPECT_EQ(ploop.load(), 100);
    EXPECT_EQ(setPauseX.load(), 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"gotoStart"}));
    EXPECT_EQ(loopCount.load(), 0);
}

TEST_F(DecodeTest, LoopEndOfASavedRecordingHoldsTheRestOfTheBatchUntilTheNextLoopIsReady) {
    setLoopModeX = 1;
    AutoSaveX = 1;
    ploop = kLength - 2;
    // The loop's last two records and two of the next loop in one batch.
    split(record(0x301, 0x200, 0x200, 0x200) + record(0x302, 0x200, 0x200, 0x200) +
          record(0x303, 0x200, 0x200, 0x200) + record(0x304, 0x200, 0x200, 0x200));
    // The finished loop stands as it was at the end, for its save.
    EXPECT_EQ(ploop.load(), kLength);
    EXPECT_EQ(samplesAt(kLength - 1)[1], 2 * (0x302 - 0x200));
    EXPECT_EQ(samplesAt(0)[1], 0);
    EXPECT_TRUE(acquisition::held());
    EXPECT_TRUE(calls.empty());  // nothing ran on the decoding thread
    drainMain();
    EXPECT_EQ(calls, (std::vector<std::string>{"next loop"}));
    ASSERT_TRUE(loopDone);

    // What the shell does before it lets acquisition go on: the position to the start.
    ploop = 0;
    loopDone();
    loopDone = nullptr;
    EXPECT_FALSE(acquisition::held());
    // The waiting records come first, then the new batch.
    split(record(0x305, 0x200, 0x200, 0x200));
    EXPECT_EQ(ploop.load(), 3);
    EXPECT_EQ(samplesAt(0)[1], 2 * (0x303 - 0x200));
    EXPECT_EQ(samplesAt(1)[1], 2 * (0x304 - 0x200));
    EXPECT_EQ(samplesAt(2)[1], 2 * (0x305 - 0x200));
    EXPECT_EQ(loopCount.load(), 0);  // counted by the shell
}

TEST_F(DecodeTest, BufferEndInPlayMode) {
    // Records over the Bluetooth link while playing: the end pauses, and the pause hold
    // puts the position back where the record found it.
    setRecModeX = 0;
    ploop = kLength - 1;
    split(record(0x300, 0x200, 0x200, 0x200));
    EXPECT_EQ(ploop.load(), kLength - 1);
    EXPECT_EQ(setPauseX.load(), 1);

    setPauseX = 0;
    setLoopModeX = 1;
    ploopStart = 5;
    ploop = kLength - 1;
    split(record(0x300, 0x200, 0x200, 0x200));
    EXPECT_EQ(ploop.load(), 5);
    EXPECT_TRUE(calls.empty());
}

TEST_F(DecodeTest, UploadCopyPacksChannelsOneAndTwo) {
    port.initMalloc(3000);
    for (int i = 0; i < 3000; ++i) {
        port.putIntToBuffer(1, i, 400);   // 400 / 4 + 128 = 228
        port.putIntToBuffer(2, i, -600);  // -150 + 128 < 0 -> byte 0
    }
    port.putIntToBuffer(1, 1999, -512);  // 0 -> bitrev 0
    UploadStartZ = 1;
    ploopRockNet = 1000;
    ploop = 2500;
    split(record(0x200, 0x200, 0x200, 0x200));
    EXPECT_EQ(bufferLX[0].load(), bitRevRev8MK(228));
    EXPECT_EQ(bufferLX[999].load(), 0);
    EXPECT_EQ(bufferRX[0].load(), 0);

    ReversPolarityX = 1;                // the display options apply: channel 2 reads +600 -> 278 -> byte 0
    port.putIntToBuffer(2, 1000, 100);  // reads -100 -> -25 + 128 = 103
    split(record(0x200, 0x200, 0x200, 0x200));
    EXPECT_EQ(bufferRX[0].load(), bitRevRev8MK(103));

    ploopRockNet = 2001;  // window past the recording: no copy
    port.putIntToBuffer(1, 2001, 0);
    split(record(0x200, 0x200, 0x200, 0x200));
    EXPECT_EQ(bufferLX[0].load(), bitRevRev8MK(228));
}

TEST_F(DecodeTest, ReadStepInPlayModeFollowsThePlaybackClock) {
    setRecModeX = 0;
    int clock = 300;
    acquisitionHooks().getLengthofTime = [&] { return clock; };
    port.getFromPortNew();
    EXPECT_EQ(ploop.load(), 300);

    clock = kLength + 5;
    AutoSaveX = 1;
    port.getFromPortNew();
    EXPECT_EQ(ploop.load(), kLength);
    EXPECT_EQ(setPauseX.load(), 1);
    EXPECT_EQ(AutoSaveX.load(), 0);

    clock = 400;  // paused: the position holds
    port.getFromPortNew();
    EXPECT_EQ(ploop.load(), kLength);

    setPauseX = 0;
    setLoopModeX = 1;
    clock = kLength + 1;
    port.getFromPortNew();
    EXPECT_EQ(calls, (std::vector<std::string>{"gotoStart"}));
}

// Play after a short recording stops (or loops) where the recording ends, not at the end
// of the room kept for it; clearing the recording gives the whole buffer back to play.
TEST_F(DecodeTest, PlayEndsWhereTheRecordingEnds) {
    std::string stream;
    for (int i = 0; i < 20; ++i) stream += record(0x200 + i, 0x200, 0x200, 0x200);
    split(stream);
    ASSERT_EQ(ploop.load(), 20);
    EXPECT_EQ(recordedEnd.load(), 20);

    setRecModeX = 0;
    int clock = 300;
    acquisitionHooks().getLengthofTime = [&] { return clock; };
    port.getFromPortNew();
    EXPECT_EQ(ploop.load(), 20);
    EXPECT_EQ(setPauseX.load(), 1);

    setPauseX = 0;
    clock = 12;  // inside the recording: the clock rules
    port.getFromPortNew();
    EXPECT_EQ(ploop.load(), 12);

    setLoopModeX = 1;
    clock = 25;
    port.getFromPortNew();
    EXPECT_EQ(calls, (std::vector<std::string>{"gotoStart"}));

    setLoopModeX = 0;
    port.recCleare();
    EXPECT_EQ(recordedEnd.load(), 0);
    clock = 300;
    port.getFromPortNew();
    EXPECT_EQ(ploop.load(), 300);
}

TEST_F(DecodeTest, LoadsSetTheRecordedEndAndClearingFromAnIndexCutsIt) {
    std::vector<int32_t> words(37, 5);
    port.putDataToBuffer(1, 0, platform::Data(words.data(), words.size() * sizeof(int32_t)), 0);
    EXPECT_EQ(recordedEnd.load(), 37);
    port.recCleareX(30);
    EXPECT_EQ(recordedEnd.load(), 30);
    port.recCleareX(33);  // past the end: stays
    EXPECT_EQ(recordedEnd.load(), 30);
    port.initMalloc(kLength);
}

// The line shown without windows keeps the recorded count apart from the play head, which
// moves backwards when play jumps.
TEST_F(DecodeTest, ProgressLineReportsRecordedSamplesAndPlayHeadApart) {
    std::string stream;
    for (int i = 0; i < 20; ++i) stream += record(0x200 + i, 0x200, 0x200, 0x200);
    split(stream);
    auto values = [&](int at) {
        char t[100];
        std::snprintf(t, sizeof t, "CH1 %d CH2 %d CH3 %d CH4 %d", port.getIntFromBuffer(1, at),
                      port.getIntFromBuffer(2, at), port.getIntFromBuffer(3, at),
                      port.getIntFromBuffer(4, at));
        return std::string(t);
    };
    EXPECT_EQ(position::progressLine(), "Recorded 20 samples; last " + values(19));

    setRecModeX = 0;
    position::moveTo(7);
    EXPECT_EQ(position::progressLine(), "Recorded 20 samples; playing at 7; at the play head " + values(7));
}

}  // namespace
