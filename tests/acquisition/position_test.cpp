// The recording position's one owner: jumps, pauses and loop changes asked from another
// thread while a decoder steps wait for the next record and land exactly; the stream at
// 1,920 records/s loses nothing to them.
#include <gtest/gtest.h>

#include <sys/ioctl.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "desktop/acquisition/position.h"
#include "platform/serial/serial.h"
#include "tests/acquisition/decode_fixture.h"
#include "tests/acquisition/line.h"
#include "tools/eeg-sim/simulator.h"

namespace {

using namespace std::chrono_literals;

class PositionTest : public DecodeTest {
  protected:
    // Runs `inside` on a second thread that owns the position (a step open there), while
    // `meanwhile` runs on this thread in the middle of it.
    void duringStep(const std::function<void()>& meanwhile, const std::function<void()>& inside) {
        std::mutex m;
        std::condition_variable cv;
        int stage = 0;
        std::thread reader([&] {
            position::Step step;
            {
                std::unique_lock lock(m);
                stage = 1;
                cv.notify_all();
                cv.wait(lock, [&] { return stage == 2; });
            }
            inside();
        });
        {
            std::unique_lock lock(m);
            cv.wait(lock, [&] { return stage == 1; });
        }
        meanwhile();
        {
            std::lock_guard lock(m);
            stage = 2;
        }
        cv.notify_all();
        reader.join();
    }
    void records(int n) {
        std::string bytes;
        for (int i = 0; i < n; ++i) bytes += record(600 + i, 500, 500, 500);
        split(bytes);
    }
    int slot1(int at) { return port.getIntFromBuffer(1, at) / 2 + 512; }
};

TEST_F(PositionTest, OutsideAStepACommandAppliesAtOnce) {
    ploop = 40;
    position::moveTo(300);
    EXPECT_EQ(ploop, 300);
    position::setPause(1);
    EXPECT_EQ(setPauseX, 1);
    position::setLoopMode(1);
    EXPECT_EQ(setLoopModeX, 1);
    position::setPause(0);
    position::setLoopMode(0);
}

TEST_F(PositionTest, FollowersHearOfRecordsAndMovesButNotOfAStepThatDidNothing) {
    // Followers stay for the process: this one only counts.
    static std::atomic<int> told{0};
    static const bool following = [] {
        position::followPosition([] { ++told; });
        return true;
    }();
    ASSERT_TRUE(following);
    ploop = 10;
    int before = told;
    { position::Step idle; }
    EXPECT_EQ(told, before) << "a step that neither recorded nor moved";
    records(2);
    EXPECT_GT(told, before) << "records";
    before = told;
    position::moveTo(300);
    EXPECT_EQ(told, before + 1) << "a move outside a step";
    before = told;
    duringStep([] { position::moveTo(40); }, [] {});
    EXPECT_EQ(ploop, 40);
    EXPECT_EQ(told, before + 1) << "a move during a step, told when the step ends";
}

TEST_F(PositionTest, AJumpDuringAStepWaitsForTheNextRecordAndLandsThere) {
    ploop = 10;
    duringStep(
        [&] {
            position::moveTo(500);
            EXPECT_EQ(ploop, 10);  // the owner has not reached a record yet
        },
        [&] { records(3); });
    EXPECT_EQ(ploop, 503);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(slot1(500 + i), 600 + i) << i;
    EXPECT_EQ(port.getIntFromBuffer(1, 10), 0);  // nothing was written where it stood
}

TEST_F(PositionTest, OfTwoJumpsWithinOneGapTheLaterLands) {
    ploop = 10;
    duringStep(
        [&] {
            position::moveTo(200);
            position::moveTo(700);
        },
        [&] { records(2); });
    EXPECT_EQ(ploop, 702);
    EXPECT_EQ(slot1(700), 600);
    EXPECT_EQ(port.getIntFromBuffer(1, 200), 0);
}

// Before, a pause that came while the reader stepped sent the position back to where the
// step began once the step ended, so the records of that step were overwritten later.
TEST_F(PositionTest, APauseHoldsWhereItLandsNotWhereTheStepBegan) {
    ploop = 100;
    setPauseX = 0;
    std::mutex m;
    std::condition_variable cv;
    int stage = 0;
    std::thread reader([&] {
        position::Step step;
        records(4);  // 100..103
        {
            std::unique_lock lock(m);
            stage = 1;
            cv.notify_all();
            cv.wait(lock, [&] { return stage == 2; });
        }
        records(2);  // paused: both land on 104 and the position holds there
    });
    {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return stage == 1; });
    }
    position::setPause(1);
    EXPECT_EQ(setPauseX, 1);  // the asker sees its own change at once
    {
        std::lock_guard lock(m);
        stage = 2;
    }
    cv.notify_all();
    reader.join();
    EXPECT_EQ(ploop, 104);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(slot1(100 + i), 600 + i) << i;
    EXPECT_EQ(slot1(104), 601);
    setPauseX = 0;
}

TEST_F(PositionTest, ALoopChangeDuringAStepTakesEffectAtTheNextRecord) {
    ploop = kLength - 2;
    ploopStart = 20;
    setLoopModeX = 0;
    duringStep([&] { position::setLoopMode(1); }, [&] { records(3); });
    // Without the loop the buffer end would have paused the position at kLength.
    EXPECT_EQ(ploop, 21);
    EXPECT_EQ(slot1(20), 602);
    EXPECT_EQ(setPauseX, 0);
    setLoopModeX = 0;
    ploopStart = 0;
}

// The record's number, carried by channels 1 and 2; channel 3 marks a stored record.
constexpr int kMark = 998;
std::vector<int> numberedRow(int n) { return {2 * (n % 500) - 500, 2 * (n / 500) - 500, kMark, 0}; }
int numberAt(AMSerialPort& port, int at) {
    if (port.getIntFromBuffer(3, at) != kMark) return -1;
    return (port.getIntFromBuffer(1, at) + 500) / 2 + 500 * ((port.getIntFromBuffer(2, at) + 500) / 2);
}

TEST_F(PositionTest, JumpsFromTheMainThreadWhileTheSimulatorStreamsAt1920RecordsASecond) {
    constexpr int kRegion = 6000;
    constexpr int kJumps = 10;
    port.initMalloc(kRegion * (kJumps + 1));
    port.recCleare();
    ploop = 0;
    parseHandedOverBatches();

    platform::serial::PtyPair pty;
    ASSERT_TRUE(pty.open());
    eegsim::Options options;
    options.streamAtOnce = true;
    options.rate = 1920;
    for (int n = 0; n < 20000; ++n) options.samples.push_back(numberedRow(n));
    eegsim::Simulator simulator(pty.master(), options);
    simulator.start();
    skipGreeting(pty.slave());
    openPort = 1;
    fileDescriptor1 = pty.slave();

    // The reader thread at the device tick's pace.
    std::jthread reader([&](std::stop_token token) {
        while (!token.stop_requested()) {
            port.getFromPortNew();
            std::this_thread::sleep_for(15ms);
        }
    });
    auto waitPast = [](int at) {
        const auto giveUp = std::chrono::steady_clock::now() + 5s;
        while (ploop <= at && std::chrono::steady_clock::now() < giveUp) std::this_thread::sleep_for(1ms);
        return ploop > at;
    };
    ASSERT_TRUE(waitPast(0)) << "no record arrived";
    std::vector<int> targets;
    for (int j = 1; j <= kJumps; ++j) {
        const int target = j * kRegion;
        position::moveTo(target);
        targets.push_back(target);
        ASSERT_TRUE(waitPast(target)) << "jump " << j << " never saw a record";
        std::this_thread::sleep_for(std::chrono::milliseconds(10 * (j % 4)));
    }
    simulator.stop();
    reader.request_stop();
    reader.join();
    // Read what is left, then fill the batch with battery replies so it is parsed.
    for (int i = 0; i < 8; ++i) {
        const std::string reply = "bl 400\r";
        platform::serial::writeAll(pty.master(), reply.data(), reply.size());
        ASSERT_TRUE(waitForBytes(pty.slave(), reply.size()));
        port.getFromPortNew();
    }
    openPort = 0;
    fileDescriptor1 = -1;

    // Each region holds one run of consecutive records, beginning exactly at its jump's
    // target; together the runs are every record sent, in order.
    const long sent = simulator.recordsSent();
    ASSERT_GT(sent, 0);
    int expected = 0;
    std::vector<int> starts{0};
    starts.insert(starts.end(), targets.begin(), targets.end());
    for (size_t r = 0; r < starts.size(); ++r) {
        int at = starts[r];
        ASSERT_EQ(numberAt(port, at), expected) << "region " << r << " does not begin where the jump asked";
        while (numberAt(port, at) == expected) {
            ++at;
            ++expected;
        }
        for (int rest = at; rest < starts[r] + kRegion; ++rest)
            ASSERT_EQ(numberAt(port, rest), -1) << "stray record in region " << r << " at " << rest;
    }
    EXPECT_EQ(expected, sent);  // no record lost
    EXPECT_EQ(ploop, targets.back() + (expected - numberAt(port, targets.back())));
}

}  // namespace
