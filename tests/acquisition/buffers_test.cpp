#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "desktop/acquisition/globals.h"
#include "platform/foundation/log.h"
#include "tests/acquisition/fixture.h"

namespace {

std::vector<int32_t> words(const platform::Data& data) {
    std::vector<int32_t> out(data.length() / 4);
    if (!out.empty()) std::memcpy(out.data(), data.bytes(), out.size() * 4);
    return out;
}

platform::Data block(const std::vector<int32_t>& values) {
    return platform::Data(values.data(), values.size() * 4);
}

TEST_F(RecordBufferTest, InitMallocSizesChannelsAndKeepsContents) {
    EXPECT_EQ(maxploop.load(), kLength);
    EXPECT_FLOAT_EQ(port.PPvolt.load(), 184.32f);
    port.putIntToBuffer(1, 500, 77);
    port.initMalloc(3000);
    port.recCleareX(kLength);
    EXPECT_EQ(maxploop.load(), 3000);
    auto hold = port.holdBuffers();
    for (int c = 0; c < 5; ++c) EXPECT_EQ(port.recBufferLength(c), 5000u);
    EXPECT_EQ(port.getIntFromBuffer(1, 500), 77);
    EXPECT_EQ(port.getIntFromBuffer(0, 2999), 49);
    EXPECT_EQ(port.recBufferP1()[500], 77);
}

TEST_F(RecordBufferTest, IndicesAreClamped) {
    port.putIntToBuffer(1, 0, 11);
    port.putIntToBuffer(1, kLength - 1, 22);
    struct Case {
        int index;
        int expected;
    } reads[] = {{-5, 11}, {0, 11}, {kLength - 1, 22}, {kLength + 10, 22}};
    for (auto c : reads) EXPECT_EQ(port.getIntFromBuffer(1, c.index), c.expected) << c.index;

    port.putIntToBuffer(3, kLength + 10, 99);  // lands at maxploop, one past the last read index
    auto hold = port.holdBuffers();
    EXPECT_EQ(port.recBufferP3()[kLength], 99);
    EXPECT_EQ(port.getIntFromBuffer(3, kLength + 10), 0);  // reads stop at maxploop - 1
    port.putIntToBuffer(2, -3, 5);
    EXPECT_EQ(port.recBufferP2()[0], 5);
}

// A run stored at once lands where its samples stored one at a time land: clamped at both
// ends (the last of those past maxploop wins there), on no bad channel.
TEST_F(RecordBufferTest, ARunIsStoredAsItsSamplesOneAtATime) {
    const std::vector<int32_t> run = {1, 2, 3, 4, 5, 6};
    for (const int at : {-3, 0, 100, kLength - 4, kLength + 7, INT32_MAX - 2}) {
        SCOPED_TRACE(at);
        port.recCleare();
        for (size_t i = 0; i < run.size(); ++i)
            port.putIntToBuffer(
                2, static_cast<int>(std::min<int64_t>(int64_t{at} + static_cast<int64_t>(i), INT32_MAX)),
                run[i]);
        auto channel = [this] {
            auto hold = port.holdBuffers();
            return std::vector<int32_t>(port.recBufferP2(), port.recBufferP2() + kLength + 1);
        };
        const std::vector<int32_t> one = channel();
        port.recCleare();
        port.putIntsToBuffer(2, at, run);
        EXPECT_EQ(channel(), one);
    }
    port.putIntsToBuffer(5, 0, run);
    port.putIntsToBuffer(-1, 0, run);
    EXPECT_EQ(port.getIntFromBuffer(5, 0), 0);
}

TEST_F(RecordBufferTest, BadChannelReadsZeroAndWritesNothing) {
    port.putIntToBuffer(5, 0, 1);
    port.putIntToBuffer(-1, 0, 1);
    EXPECT_EQ(port.getIntFromBuffer(5, 0), 0);
    EXPECT_EQ(port.getIntFromBuffer(-1, 0), 0);
    EXPECT_FALSE(port.getDataFromBuffer(5, 0, 10).has_value());
}

TEST_F(RecordBufferTest, PolarityOptions) {
    for (int c = 0; c <= 4; ++c) port.putIntToBuffer(c, 7, 100);
    struct Case {
        int mirror, polarity;
        int expected[5];
    } cases[] = {
        {0, 0, {100, 100, 100, 100, 100}},
        {0, 1, {100, 100, -100, 100, -100}},
        {1, 0, {100, 100, 100, 100, -100}},
        {1, 1, {100, 100, 100, 100, -100}},
        {2, 0, {0, 0, 0, 0, 0}},
        {-1, 1, {0, 0, 0, 0, 0}},
    };
    for (const auto& k : cases) {
        ShowReverseWaveX = k.mirror;
        ReversPolarityX = k.polarity;
        for (int c = 0; c <= 4; ++c)
            EXPECT_EQ(port.getIntFromBuffer(c, 7), k.expected[c])
                << k.mirror << "/" << k.polarity << " ch" << c;
    }
}

TEST_F(RecordBufferTest, ExportCopiesClampedRanges) {
    for (int i = 0; i < kLength; ++i) port.putIntToBuffer(2, i, i * 3);
    struct Case {
        int start, end;
        size_t bytes;
        int first;
    } cases[] = {
        {0, 10, 40, 0}, {5, 10, 20, 15}, {kLength - 2, kLength + 50, 8, (kLength - 2) * 3},
        {-4, 3, 12, 0}, {10, 5, 0, 0},   {0, 0, 0, 0},
    };
    for (auto k : cases) {
        auto data = port.getDataFromBuffer(2, k.start, k.end);
        ASSERT_TRUE(data.has_value());
        EXPECT_EQ(data->length(), k.bytes) << k.start << ".." << k.end;
        if (k.bytes) {
            EXPECT_EQ(words(*data).front(), k.first);
        }
    }
    EXPECT_EQ(words(*port.getDataFromBuffer(2, 5, 10)), (std::vector<int32_t>{15, 18, 21, 24, 27}));
}

TEST_F(RecordBufferTest, WholeBlockImportSetsLengthAndKeepsChannelsLongEnough) {
    std::vector<int32_t> values(100);
    for (int i = 0; i < 100; ++i) values[size_t(i)] = 1000 + i;
    platform::LogCapture log;
    port.putDataToBuffer(1, 0, block(values), 0);
    EXPECT_EQ(log.text(), "process putDataToBuffer \n");
    EXPECT_EQ(maxploop.load(), 100);
    EXPECT_EQ(words(*port.getDataFromBuffer(1, 0, 100)), values);
    // Writers may store at maxploop; that must land inside every channel.
    for (int c = 0; c < 5; ++c) port.putIntToBuffer(c, 100, 5);
    auto hold = port.holdBuffers();
    for (int c = 0; c < 5; ++c) {
        EXPECT_GE(port.recBufferLength(c), 101u) << c;
        EXPECT_EQ(port.recBufferP(c)[100], 5);
    }
}

TEST_F(RecordBufferTest, ImportGrowingTheRecordingKeepsOtherChannelsInside) {
    std::vector<int32_t> values(5000, 3);
    port.putDataToBuffer(2, 0, block(values), 0);
    EXPECT_EQ(maxploop.load(), 5000);
    port.putIntToBuffer(4, 5000, 8);
    EXPECT_EQ(port.getIntFromBuffer(4, 4999), 0);  // grown part of an EEG channel reads cleared
    EXPECT_EQ(port.getIntFromBuffer(0, 4999), 49);
    auto hold = port.holdBuffers();
    EXPECT_EQ(port.recBufferP4()[5000], 8);
}

TEST_F(RecordBufferTest, ImportWithSwapAndBehindTheStartPoint) {
    const uint8_t bytes[] = {1, 2, 3, 4, 5, 6, 7, 8};
    ploopStart = 10;
    port.putDataToBuffer(1, 0, platform::Data(bytes, sizeof bytes), 1);
    EXPECT_EQ(maxploop.load(), kLength);  // the swapped form keeps the length
    auto out = words(*port.getDataFromBuffer(1, 10, 12));
    ASSERT_EQ(out.size(), 2u);
    const uint8_t expect0[] = {4, 3, 2, 1};
    EXPECT_EQ(std::memcmp(&out[0], expect0, 4), 0);

    // Unswapped behind the start point: entries from ploopStart, no more words than the block holds.
    port.putDataToBuffer(3, 900, block({7, 8, 9}), 0);
    EXPECT_EQ(maxploop.load(), kLength);
    EXPECT_EQ(port.getIntFromBuffer(3, 10), 7);
    EXPECT_EQ(port.getIntFromBuffer(3, 12), 9);
    EXPECT_EQ(port.getIntFromBuffer(3, 13), 0);
    EXPECT_EQ(port.getIntFromBuffer(3, kLength - 1), 0);
}

TEST_F(RecordBufferTest, ImportIntoBadChannelChangesNothing) {
    port.putDataToBuffer(7, 0, block({1, 2}), 0);
    EXPECT_EQ(maxploop.load(), kLength);
}

TEST_F(RecordBufferTest, Clears) {
    for (int c = 0; c < 5; ++c)
        for (int i = 0; i < kLength; ++i) port.putIntToBuffer(c, i, 7);
    port.recCleareX(kLength);  // nothing
    EXPECT_EQ(port.getIntFromBuffer(1, kLength - 1), 7);
    port.recCleareX(900);
    EXPECT_EQ(port.getIntFromBuffer(1, 899), 7);
    EXPECT_EQ(port.getIntFromBuffer(1, 900), 0);
    EXPECT_EQ(port.getIntFromBuffer(0, 900), 49);
    port.recCleare0();
    EXPECT_EQ(port.getIntFromBuffer(0, 0), 49);
    EXPECT_EQ(port.getIntFromBuffer(2, 0), 7);
    port.recCleare();
    for (int i : {0, 500, kLength - 1}) {
        EXPECT_EQ(port.getIntFromBuffer(0, i), 49);
        for (int c = 1; c < 5; ++c) EXPECT_EQ(port.getIntFromBuffer(c, i), 0);
    }
}

TEST_F(RecordBufferTest, TestSineWithPhaseCode) {
    port.sinwaveTest(10.0f, 90);
    EXPECT_FLOAT_EQ(port.frequencyZ.load(), 10.0f);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(port.getIntFromBuffer(2, i), 0);
        EXPECT_EQ(port.getIntFromBuffer(4, i), 0);
    }
    EXPECT_EQ(port.getIntFromBuffer(2, 16), port.getIntFromBuffer(1, 0));
    EXPECT_EQ(port.getIntFromBuffer(2, 16 + 30), port.getIntFromBuffer(1, 30));
    EXPECT_EQ(port.getIntFromBuffer(1, 30), static_cast<int>(184.32f * std::sin(3.0)));
    EXPECT_EQ(port.getIntFromBuffer(0, 30), port.getIntFromBuffer(3, 30));

    struct Case {
        int code;
        int lag;
    } lags[] = {{45, 8}, {30, 5}, {360, 64}, {0, 0}, {91, 0}};
    for (auto k : lags) {
        port.sinwaveTest(10.0f, k.code);
        EXPECT_EQ(port.getIntFromBuffer(4, k.lag + 20), port.getIntFromBuffer(1, 20)) << k.code;
        if (k.lag) {
            EXPECT_EQ(port.getIntFromBuffer(4, k.lag - 1), 0) << k.code;
        }
    }
}

TEST_F(RecordBufferTest, TestSinePowerUsesLastPeriodAndNoPhase) {
    port.sinwaveTest(10.0f, 180);
    port.sinwaveTestPower(10.0f);
    EXPECT_FLOAT_EQ(port.PPvolt.load(), 61.44f);
    EXPECT_EQ(port.getIntFromBuffer(1, 16), static_cast<int>(double(61.44f) * std::sin(1.6)));
    EXPECT_EQ(port.getIntFromBuffer(2, 16), port.getIntFromBuffer(1, 16));
}

TEST_F(RecordBufferTest, DegenerateLengthsStayInside) {
    port.initMalloc(-10);  // treated as an empty recording
    EXPECT_EQ(maxploop.load(), 0);
    port.putIntToBuffer(1, 5, 3);
    EXPECT_EQ(port.getIntFromBuffer(1, 5), 0);
    port.sinwaveTest(0.0f, 90);  // a zero period must not fault either
    port.initMalloc(kLength);
}

TEST_F(RecordBufferTest, ResizeWhileAnotherThreadReadsAndWrites) {
    std::atomic<bool> stop{false};
    std::thread reader([&] {
        while (!stop) {
            auto hold = port.holdBuffers();
            const int m = maxploop;
            for (int i = 0; i < 64; ++i) {
                port.putIntToBuffer(1, m - i, i);
                (void)port.getIntFromBuffer(1, m - i);
            }
        }
    });
    for (int round = 0; round < 50; ++round) {
        port.initMalloc(kLength + (round % 7) * 3000);
        port.putDataToBuffer(2, 0, block(std::vector<int32_t>(size_t(100 + round), 1)), 0);
        auto hold = port.holdBuffers();
        port.initMalloc(kLength);  // from inside a hold: released and taken back, no deadlock
        (void)port.getIntFromBuffer(1, 3);
    }
    stop = true;
    reader.join();
    EXPECT_EQ(maxploop.load(), kLength);
}

}  // namespace
