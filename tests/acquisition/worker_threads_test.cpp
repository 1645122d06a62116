#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "desktop/acquisition/AMInputStream.h"
#include "desktop/acquisition/globals.h"
#include "desktop/output/globals.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/runloop.h"
#include "platform/script/applescript.h"

namespace {

// Restores the shared values these tests move.
struct WorkerThreadsTest : ::testing::Test {
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset() {
        setPauseX = 0;
        setRecModeX = 1;
        SampleSpeed = 120;
        openPort = 0;
        openPort5 = 0;
        openPort6 = 0;
        openPort7 = 0;
        timeMX = 0;
        timeMXPreSet = 0;
        BackupTimer = 0;
        BackupTimerPreSet = 0;
        firstTimePreSet = 1;
    }
};

using Stream = AMInputStream;

}  // namespace

TEST(WorkerThreadTable, TwelveThreadsInStartOrderWithTheirTimerPeriods) {
    static_assert(Stream::kWorkerThreads.size() == 12);
    const char* order[] = {"runSecondarySerialThread:", "runSecondaryPlaySerialThread:",
                           "runThiredSerialThread:",    "runAutoPortThread:",
                           "runPublishThread:",         "runSerialOutThread:",
                           "runSerialOutSLThread:",     "runSecondaryAutoSaveThread:",
                           "runInPortSerialThread:",    "runInPort2SerialThread:",
                           "runInPort3SerialThread:",   "runEXtimerThread:"};
    for (size_t i = 0; i < 12; ++i) EXPECT_STREQ(Stream::kWorkerThreads[i].entry, order[i]);
    EXPECT_EQ(Stream::kWorkerThreads[0].period, double(0.015f));
    EXPECT_NE(Stream::kWorkerThreads[0].period, 0.015);  // the single-precision value, widened
    EXPECT_EQ(Stream::kWorkerThreads[7].period, 60.0);
    EXPECT_EQ(Stream::kWorkerThreads[8].period, double(0.1f));
    EXPECT_EQ(Stream::kWorkerThreads[9].period, double(0.1f));
    EXPECT_EQ(Stream::kWorkerThreads[10].period, 1.0 / 30.0);
    EXPECT_EQ(Stream::kWorkerThreads[11].period, 2.0);
}

TEST(WorkerThreadTable, SleepTablesAndTheirOneSecondDefault) {
    struct Case {
        const int64_t* table;
        size_t size;
        int index;
        int64_t micros;
    } cases[] = {
        {Stream::kPublishSleep.data(), Stream::kPublishSleep.size(), 0, 1000000},
        {Stream::kPublishSleep.data(), Stream::kPublishSleep.size(), 6, 10000},
        {Stream::kPublishSleep.data(), Stream::kPublishSleep.size(), 7, 1000000},
        {Stream::kPublishSleep.data(), Stream::kPublishSleep.size(), -1, 1000000},
        {Stream::kSerialOutSleep.data(), Stream::kSerialOutSleep.size(), 0, 4000000},
        {Stream::kSerialOutSleep.data(), Stream::kSerialOutSleep.size(), 10, 10000},
        {Stream::kSerialOutSleep.data(), Stream::kSerialOutSleep.size(), 11, 1000000},
        {Stream::kSerialOutSLSleep.data(), Stream::kSerialOutSLSleep.size(), 0, 2000000},
        {Stream::kSerialOutSLSleep.data(), Stream::kSerialOutSLSleep.size(), 9, 10000},
        {Stream::kSerialOutSLSleep.data(), Stream::kSerialOutSLSleep.size(), 10, 1000000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Stream::sleepForIndex(c.table, c.size, c.index), c.micros) << "index " << c.index;
    EXPECT_EQ(Stream::playStepperSleep(128), 30937);
    EXPECT_EQ(Stream::playStepperSleep(120), 33000);
    EXPECT_EQ(Stream::playStepperSleep(1920), 2062);
    EXPECT_EQ(Stream::playStepperSleep(0), 1000000);
}

TEST_F(WorkerThreadsTest, TimerRowsTickAtTheirPeriodsOnAVirtualClock) {
    Stream stream;
    int reads = 0, in1 = 0, in2 = 0, in3 = 0, autoSaveAsks = 0;
    stream.hooks.readStep = [&] { ++reads; };
    stream.hooks.inSerialOutBS = [&] { ++in1; };
    stream.hooks.inSerialOut2BS = [&] { ++in2; };
    stream.hooks.inSerialOut3BS = [&] { ++in3; };
    stream.hooks.getSetStartAutoSaveProcess = [&] {
        ++autoSaveAsks;
        return 0;
    };
    openPort5 = openPort6 = openPort7 = 1;
    platform::RunLoop loop(std::make_shared<platform::VirtualClock>());
    for (size_t row : {0u, 8u, 9u, 10u, 11u}) stream.scheduleTimerRow(row, loop);
    loop.advance(3.007);
    EXPECT_EQ(reads, 200);
    EXPECT_EQ(in1, 30);
    EXPECT_EQ(in2, 30);
    EXPECT_EQ(in3, 90);
    EXPECT_EQ(autoSaveAsks, 1);
    // The timers also run while the event-tracking mode runs.
    loop.advance(0.15, platform::kEventTrackingRunLoopMode);
    EXPECT_EQ(reads, 210);
}

// A steady clock that the test sets by hand.
struct HandClock final : platform::Clock {
    double now() const override { return t.load(); }
    std::atomic<double> t{0.0};
};

TEST_F(WorkerThreadsTest, AnEchoReaderRestsWhileItsPortIsClosedAndWakesWhenItOpens) {
    Stream stream;
    int in1 = 0;
    stream.hooks.inSerialOutBS = [&] { ++in1; };
    auto clock = std::make_shared<HandClock>();
    platform::RunLoop loop(clock);
    auto timer = stream.scheduleTimerRow(8, loop);
    auto turnAt = [&](double t) {
        clock->t = t;
        loop.runOnce();
    };
    turnAt(0.111);  // its first time: 0.1 s on, on the clock's 10 ms grid
    EXPECT_TRUE(timer->isResting());
    openPort5 = 1;
    turnAt(0.2111);
    EXPECT_EQ(in1, 0) << "rests until told";
    stream.outputPortOpened();
    turnAt(0.2112);
    EXPECT_EQ(in1, 1) << "told, it runs at once";
    turnAt(0.3111);
    turnAt(0.4111);
    EXPECT_EQ(in1, 3) << "then at its times";
    EXPECT_FALSE(timer->isResting());
    openPort5 = 0;
    turnAt(0.5111);
    EXPECT_TRUE(timer->isResting());
    timer->invalidate();
}

TEST_F(WorkerThreadsTest, DeviceReaderReadsOnlyWhenRecordingAndNotPaused) {
    Stream stream;
    int reads = 0;
    stream.hooks.readStep = [&] { ++reads; };
    struct Case {
        int rec, pause, reads;
    } cases[] = {{1, 0, 1}, {1, 1, 0}, {0, 0, 0}, {0, 1, 0}};
    for (auto c : cases) {
        reads = 0;
        setRecModeX = c.rec;
        setPauseX = c.pause;
        stream.timerUpdate();
        EXPECT_EQ(reads, c.reads) << "rec " << c.rec << " pause " << c.pause;
    }
}

TEST_F(WorkerThreadsTest, PlaybackStepperReadsInPlayModeAndWakesOnceASecondWhilePaused) {
    Stream stream;
    int reads = 0;
    stream.hooks.readStep = [&] { ++reads; };
    setRecModeX = 1;
    EXPECT_EQ(stream.playStepperPass(), Stream::kUntilPlayMode);
    EXPECT_EQ(reads, 0);  // recording is the device reader's work
    setRecModeX = 0;
    SampleSpeed = 256;
    EXPECT_EQ(stream.playStepperPass(), 15468);
    EXPECT_EQ(reads, 1);
    setPauseX = 1;
    EXPECT_EQ(stream.playStepperPass(), 1000000);
    EXPECT_EQ(reads, 1);
}

TEST_F(WorkerThreadsTest, SleepLoopRunsPassesWithTheInjectedSleeperUntilStopped) {
    Stream stream;
    std::vector<int64_t> sleeps;
    stream.sleeper = [&](int64_t us, std::stop_token) {
        sleeps.push_back(us);
        return sleeps.size() < 3;
    };
    setRecModeX = 0;
    int reads = 0;
    stream.hooks.readStep = [&] {
        if (++reads == 2) setPauseX = 1;
    };
    stream.runSecondaryPlaySerialThread(std::stop_token{});
    EXPECT_EQ(sleeps, (std::vector<int64_t>{33000, 33000, 1000000}));
    EXPECT_EQ(reads, 2);
}

// In record mode the stepper neither reads nor sleeps by its period: it waits for the mode to
// change, steps as soon as play mode is set, and still stops at once when asked.
TEST_F(WorkerThreadsTest, PlaybackStepperRestsInRecordModeUntilPlayModeIsSet) {
    Stream stream;
    std::atomic<int> reads{0}, sleeps{0};
    stream.hooks.readStep = [&] { reads.fetch_add(1); };
    stream.sleeper = [&](int64_t, std::stop_token token) {
        sleeps.fetch_add(1);
        return platform::sleepFor(0.001, token);
    };
    auto waitFor = [](auto done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return done();
    };
    setRecModeX = 1;
    std::jthread stepper([&](std::stop_token t) { stream.runSecondaryPlaySerialThread(t); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    setRecModeX = 1;  // a write of the mode it holds, as status timers make: it rests on
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(reads.load(), 0);
    EXPECT_EQ(sleeps.load(), 0) << "a resting stepper does not wake by its period";
    setRecModeX = 0;
    EXPECT_TRUE(waitFor([&] { return reads.load() >= 2; })) << "play mode steps";
    setRecModeX = 1;
    const int before = reads.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_LE(reads.load(), before + 1) << "back in record mode it rests again";
    const auto asked = std::chrono::steady_clock::now();
    stepper.request_stop();
    stepper.join();
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(5)) << "a stop ends the rest";
}

TEST_F(WorkerThreadsTest, PublisherCallsEngineUnlessPausedAndSleepsByIndex) {
    Stream stream;
    int published = 0, index = 7;
    stream.hooks.needupdateNotification = [&] { ++published; };
    stream.hooks.setDistributeTiming = [&] { return index; };
    EXPECT_EQ(stream.publishPass(), 1000000);
    index = 5;
    EXPECT_EQ(stream.publishPass(), 100000);
    setPauseX = 1;
    index = -1;
    EXPECT_EQ(stream.publishPass(), 1000000);
    EXPECT_EQ(published, 2);
}

TEST_F(WorkerThreadsTest, SerialRuleEngineNeedsAnOpenTargetAndKeepsTheLastIndex) {
    Stream stream;
    int runs = 0, reads = 0, index = 10;
    stream.hooks.needupdateSerialOutNotification = [&] { ++runs; };
    stream.hooks.getSerialOutputTiming = [&] {
        ++reads;
        return index;
    };
    // No target: not called whatever the pause state, default period before any read.
    for (int pause : {0, 1}) {
        setPauseX = pause;
        EXPECT_EQ(stream.serialOutPass(), 1000000);
    }
    EXPECT_EQ(runs + reads, 0);
    setPauseX = 0;
    openPort = 1;  // acquisition port 1 stands in for external port 1
    EXPECT_EQ(stream.serialOutPass(), 10000);
    openPort = 0;
    index = 0;
    EXPECT_EQ(stream.serialOutPass(), 10000);  // closed again: the last index stays
    openPort5 = 1;
    setPauseX = 1;  // paused: the index is still read
    EXPECT_EQ(stream.serialOutPass(), 4000000);
    index = 11;
    EXPECT_EQ(stream.serialOutPass(), 1000000);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(reads, 3);
}

TEST_F(WorkerThreadsTest, MotionRuleEngineRunsWhileExternalPort2IsOpen) {
    Stream stream;
    int runs = 0, index = 10;
    stream.hooks.motionNeedupdateSerialOutNotification = [&] { ++runs; };
    stream.hooks.motionGetSerialOutputTiming = [&] { return index; };
    EXPECT_EQ(stream.serialOutSLPass(), 1000000);
    openPort6 = 1;
    EXPECT_EQ(stream.serialOutSLPass(), 1000000);  // 10 is outside this table
    index = 0;
    EXPECT_EQ(stream.serialOutSLPass(), 2000000);
    EXPECT_EQ(runs, 2);
}

TEST_F(WorkerThreadsTest, ChannelBackupComesOnTheTickAfterTheIntervalWhileRecording) {
    Stream stream;
    std::vector<int> backupTicks;
    int tick = 0;
    stream.hooks.saveDataBackup = [&] { backupTicks.push_back(tick); };
    platform::LogCapture log;
    timeMX = 1;
    for (tick = 1; tick <= 4; ++tick) stream.timerUpdateBackup();
    EXPECT_EQ(backupTicks, (std::vector<int>{2, 3, 4}));
    EXPECT_NE(log.text().find("timerUpdateBackup AutoSave Data IN\ntimerUpdateBackup AutoSave Data OUT\n"),
              std::string::npos);
    // Off, or outside record mode: no backup and the count stands still.
    backupTicks.clear();
    int count = BackupTimer;
    timeMX = 0;
    stream.timerUpdateBackup();
    timeMX = 1;
    setRecModeX = 0;
    stream.timerUpdateBackup();
    EXPECT_TRUE(backupTicks.empty());
    EXPECT_EQ(BackupTimer, count);
}

TEST_F(WorkerThreadsTest, DocumentSaveRequestFirstTickThenEveryNTicks) {
    Stream stream;
    std::vector<int> requestTicks;
    int tick = 0;
    int owner;
    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(&owner, "savePreSetPreference", [&](const platform::Notification& n) {
        EXPECT_EQ(n.object, &stream);
        requestTicks.push_back(tick);
    });
    platform::LogCapture log;
    timeMXPreSet = 3;
    setRecModeX = 0;  // independent of the transport mode
    for (tick = 1; tick <= 11; ++tick) stream.timerUpdateBackup();
    center.removeObserver(&owner);
    EXPECT_EQ(requestTicks, (std::vector<int>{1, 4, 7, 10}));
    EXPECT_NE(log.text().find("firstTimePreSet timerUpdateBackup AutoSave PreSet IN\n"), std::string::npos);
}

TEST_F(WorkerThreadsTest, EchoReadersAndSaveSheetTickFollowTheirConditions) {
    Stream stream;
    int in1 = 0, in2 = 0, in3 = 0, state = 0;
    auto scripts = std::make_shared<platform::RecordingScriptRunner>();
    platform::ScopedScriptRunner scopedRunner(scripts);
    stream.hooks.inSerialOutBS = [&] { ++in1; };
    stream.hooks.inSerialOut2BS = [&] { ++in2; };
    stream.hooks.inSerialOut3BS = [&] { ++in3; };
    stream.hooks.getSetStartAutoSaveProcess = [&] { return state; };
    stream.timerUpdateInPort();
    stream.timerUpdateInPort2();
    stream.timerUpdateInPort3();
    EXPECT_EQ(in1 + in2 + in3, 0);
    openPort7 = 1;
    stream.timerUpdateInPort3();
    EXPECT_EQ(in3, 1);

    platform::LogCapture log;
    stream.timerUpdateTimer();
    EXPECT_EQ(log.text(), "");
    state = 1;
    stream.timerUpdateTimer();
    EXPECT_EQ(log.text(), "timer ON\n");
    // Saves write at once: no key is sent to whatever window has the focus.
    EXPECT_EQ(scripts->count(), 0u);
}

TEST_F(WorkerThreadsTest, AutoSaveIntervalsAreStoredAndLogged) {
    Stream stream;
    platform::LogCapture log;
    stream.setTimeforAutoSaveData(5);
    stream.setTimeforAutoSavePreSetData(10);
    EXPECT_EQ(timeMX, 5);
    EXPECT_EQ(timeMXPreSet, 10);
    EXPECT_EQ(log.text(), "setTimeforAutoSaveData = 5\nsetTimeforAutoSavePreSetData = 10\n");
}

TEST_F(WorkerThreadsTest, ThreadsStartOnceAndStopAndJoin) {
    Stream stream;
    setPauseX = 1;  // the loops idle
    std::atomic<int> registrations{0}, pollLoops{0};
    stream.hooks.addXelo = [&] { ++registrations; };
    stream.hooks.runAutoPortThread = [&](std::stop_token token) {
        ++pollLoops;
        while (platform::sleepFor(10.0, token)) {}
    };
    stream.hooks.readStep = [] {};
    ASSERT_EQ(firstTimeRun, 1);
    stream.initializeThred();
    stream.initializeThred();  // a second call starts nothing
    EXPECT_EQ(firstTimeRun, 0);
    auto started = stream.startedThreads();
    ASSERT_EQ(started.size(), 12u);
    EXPECT_EQ(started.front(), "runSecondarySerialThread:");
    EXPECT_EQ(started.back(), "runEXtimerThread:");
    EXPECT_TRUE(stream.threadsRunning());
    stream.stopThreads();  // returns only once every thread has ended
    EXPECT_FALSE(stream.threadsRunning());
    EXPECT_EQ(registrations, 1);
    EXPECT_EQ(pollLoops, 1);
    EXPECT_EQ(firstTimeRun, 1);
}
