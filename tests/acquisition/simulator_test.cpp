// The device simulator's protocol, and the whole road from the simulator on a
// pseudo-terminal through the read step into the record buffers.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>
#include <utility>
#include <vector>

#include "platform/serial/serial.h"
#include "tests/acquisition/decode_fixture.h"
#include "tests/acquisition/line.h"
#include "tests/support/test_output.h"
#include "tools/eeg-sim/device.h"
#include "tools/eeg-sim/simulator.h"

namespace {

TEST(EegSimDevice, GreetsAndAnswersCommands) {
    eegsim::Device device;
    EXPECT_EQ(device.greeting(), "EEG-SIM 1.0\rREADY\r");
    EXPECT_FALSE(device.streaming());
    EXPECT_EQ(device.recordsUntil(10.0), "");  // silent until told the rate
    EXPECT_EQ(device.receive("SR 2"), "");     // waits for the carriage return
    EXPECT_EQ(device.receive("40\r"), "sr 240\r");
    EXPECT_EQ(device.rate(), 240);
    EXPECT_TRUE(device.streaming());
    EXPECT_EQ(device.receive("FR 0.3333\rBL\r"), "fr 0.3333\rbl 400\r");
    EXPECT_DOUBLE_EQ(device.filterRatio(), 0.3333);
    EXPECT_EQ(device.receive("XX\r"), "");
}

TEST(EegSimDevice, RecordsArePacedByTheRate) {
    eegsim::Options options;
    options.streamAtOnce = true;
    options.rate = 120;
    eegsim::Device device(options);
    EXPECT_EQ(device.recordsUntil(0.0).size(), 16u);       // the first record at once
    EXPECT_EQ(device.recordsUntil(0.5).size(), 60u * 16);  // then 120 per second
    EXPECT_EQ(device.recordsUntil(0.5).size(), 0u);
    EXPECT_EQ(device.recordsSent(), 61);
}

TEST(EegSimDevice, RecordFormats) {
    const int standard[4] = {1024 - 2, -1024, 0, -5000};
    EXPECT_EQ(eegsim::standardRecord(standard), "3FF 000 200 000\r");
    const int old[5] = {2047, -2047, -2048, -1, 0};
    EXPECT_EQ(eegsim::oldRecord(old), "7FF,801,800,FFF,000,");
}

TEST(EegSimDevice, SamplesFromAFile) {
    const auto path = testFolder() / "eeg-sim-samples";
    std::ofstream(path) << "# CH1 CH2 CH3 CH4\n10 20 30 40\n-10 -20 -30 -40\n";
    eegsim::Options options;
    ASSERT_TRUE(eegsim::loadSamples(path.string(), &options.samples));
    std::filesystem::remove(path);
    eegsim::Device device(options);
    int s[5];
    device.nextSamples(s);
    EXPECT_EQ(std::vector<int>(s, s + 5), (std::vector<int>{0, 10, 20, 30, 40}));
    device.nextSamples(s);
    device.nextSamples(s);  // loops
    EXPECT_EQ(s[1], 10);
    EXPECT_FALSE(eegsim::loadSamples("/nonexistent/samples", &options.samples));
}

TEST(EegSimDevice, SignalOptionsParse) {
    struct Case {
        const char* text;
        bool ok;
        std::vector<std::pair<double, double>> tones;  // hz, microvolts
    };
    const Case cases[] = {
        {"25", true, {{25, 4}}},
        {"25:8,-,,6.5", true, {{25, 8}, {0, 4}, {0, 4}, {6.5, 4}}},
        {"0:2", true, {{0, 2}}},
        {"", false, {}},
        {"25,10,6,18,3", false, {}},  // five channels
        {"25x", false, {}},
        {"25:", false, {}},
        {"-3", false, {}},
        {"nan", false, {}},
        {"25:1000", false, {}},
        {"2000", false, {}},
    };
    for (const Case& c : cases) {
        std::vector<eegsim::Tone> tones{{99, 99}};
        EXPECT_EQ(eegsim::parseSignal(c.text, &tones), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_EQ(tones.size(), 1u) << c.text << ": left alone";
            continue;
        }
        ASSERT_EQ(tones.size(), c.tones.size()) << c.text;
        for (size_t i = 0; i < tones.size(); ++i) {
            EXPECT_EQ(tones[i].hz, c.tones[i].first) << c.text << " " << i;
            EXPECT_EQ(tones[i].microvolts, c.tones[i].second) << c.text << " " << i;
        }
    }
}

// A channel given a tone carries that rhythm; the others keep their resting EEG.
TEST(EegSimDevice, AChannelsSignalIsItsOwnRhythm) {
    eegsim::Options options;
    options.rate = 256;
    options.noise = 0.0;
    ASSERT_TRUE(eegsim::parseSignal("25:6,-,7", &options.signal));
    eegsim::Device device(options);
    constexpr int kSamples = 1024;  // four seconds: whole cycles of 25, 10 and 7 Hz
    std::vector<double> channels[4];
    for (int n = 0; n < kSamples; ++n) {
        int s[5];
        device.nextSamples(s);
        for (int c = 0; c < 4; ++c) channels[c].push_back(s[c + 1]);
    }
    auto amplitudeAt = [](const std::vector<double>& x, double hz) {
        double re = 0, im = 0;
        for (size_t n = 0; n < x.size(); ++n) {
            re += x[n] * std::cos(2 * M_PI * hz * double(n) / 256.0);
            im += x[n] * std::sin(2 * M_PI * hz * double(n) / 256.0);
        }
        return 2 * std::hypot(re, im) / double(x.size());
    };
    constexpr double kUnits = 10.24;  // sample units per microvolt
    EXPECT_NEAR(amplitudeAt(channels[0], 25), 6 * kUnits, 1.0);
    EXPECT_LT(amplitudeAt(channels[0], 10), 1.0) << "no resting alpha on CH1";
    EXPECT_NEAR(amplitudeAt(channels[2], 7), 4 * kUnits, 1.0);
    EXPECT_GT(amplitudeAt(channels[1], 10.5), 2 * kUnits) << "CH2 rests";
    EXPECT_GT(amplitudeAt(channels[3], 11), 1.5 * kUnits) << "CH4, past the list, rests";
}

// A device streaming into a line nobody reads fills it, and its thread waits for room;
// stopping must not wait for a reader that never comes.
TEST(EegSimSimulator, StopsAtOnceWhileNothingReadsTheLine) {
    platform::serial::PtyPair pty;
    ASSERT_TRUE(pty.open());
    eegsim::Options options;
    options.streamAtOnce = true;
    options.rate = 20000;
    eegsim::Simulator simulator(pty.master(), options);
    simulator.start();
    // The line is full once the count stops moving.
    long before = -1;
    for (int i = 0; i < 100 && simulator.recordsSent() != before; ++i) {
        before = simulator.recordsSent();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_EQ(simulator.recordsSent(), before) << "the line never filled";
    ASSERT_GT(before, 0);

    std::promise<void> stopped;
    std::future<void> done = stopped.get_future();
    std::thread stopper([&] {
        simulator.stop();
        stopped.set_value();
    });
    const bool inTime = done.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
    // A simulator stuck in its write is freed by reading the line, so the test still ends.
    char sink[4096];
    while (!inTime && done.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        if (platform::serial::waitReadable(pty.slave(), 0.05))
            platform::serial::readSome(pty.slave(), sink, sizeof sink);
    stopper.join();
    EXPECT_TRUE(inTime) << "stop() waited for a reader";
}

class SimulatorRoadTest : public DecodeTest {};

// The simulator streams on a pseudo-terminal; the read step decodes what arrives.
// Time passes for real here, but nothing is asserted about it: the test waits for a
// number of records and compares them with the simulator's own signal.
TEST_F(SimulatorRoadTest, SimulatedDeviceFillsTheRecordBuffers) {
    parseHandedOverBatches();
    platform::serial::PtyPair pty;
    ASSERT_TRUE(pty.open());
    eegsim::Options options;
    options.streamAtOnce = true;
    options.rate = 1920;
    options.seed = 42;
    eegsim::Simulator simulator(pty.master(), options);
    simulator.start();

    // Skip the greeting lines, then read as the reader thread does.
    skipGreeting(pty.slave());
    openPort = 1;
    fileDescriptor1 = pty.slave();
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ploop < 300 && std::chrono::steady_clock::now() < giveUp) {
        port.getFromPortNew();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    openPort = 0;
    fileDescriptor1 = -1;
    simulator.stop();
    ASSERT_GE(ploop.load(), 300);

    eegsim::Device expected(options);
    for (int i = 0; i < 300; ++i) {
        int s[5];
        expected.nextSamples(s);
        for (int c = 1; c <= 4; ++c) {
            const int v = std::clamp(s[c] / 2 + 512, 0, 1023);
            ASSERT_EQ(port.getIntFromBuffer(c, i), (v - 512) * 2) << "record " << i << " channel " << c;
        }
    }
}

}  // namespace
