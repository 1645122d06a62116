#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <map>
#include <thread>

#include "desktop/brainstate/AM3DSpectrumGLView.h"
#include "desktop/output/globals.h"
#include "desktop/output/level_notification.h"
#include "desktop/output/level_publisher.h"
#include "platform/dnc/dnc.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "tests/analysis/fixture.h"

using platform::DistributedNotification;
using platform::DistributedNotificationCenter;

namespace {

struct Posted {
    std::string symbol;
    double level;
    bool operator==(const Posted&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Posted& p) { return os << p.symbol << "=" << p.level; }

class FakeSource : public LevelSource {
  public:
    float peaks[4] = {}, hz[4] = {};
    float bs[10][9] = {}, bsHz[10][9] = {};
    float scale = 1.0f;
    std::vector<int> steps;
    float peakValue(int i) override { return peaks[i]; }
    float peakFrequency(int i) override { return hz[i]; }
    void runBrainStateStep(int row) override { steps.push_back(row); }
    float brainStateValue(int row, int n) override { return bs[row][n]; }
    float brainStateFrequency(int row, int n) override { return bsHz[row][n]; }
    float postScale(int row) override { return row < 4 ? scale : 1.0f; }
};

class Levels : public ::testing::Test {
  protected:
    void SetUp() override {
        DistributedNotificationCenter::defaultCenter().useInProcess();
        DistributedNotificationCenter::defaultCenter().addObserver(
            this, kXeloLevelChangedNotification, std::nullopt, [this](const DistributedNotification& n) {
                EXPECT_EQ(std::get<std::string>(n.userInfo.at(kXeloSymbolKey)), n.object);
                posted.push_back({n.object, std::get<double>(n.userInfo.at(kNewLevelKey))});
            });
        resetLevelPublisher();
        PublishAllX = 1;
        LRVX = LRFX = LRV2X = LRF2X = 0;
        RerizEreriModeX = 0;
        XelochannelY = 0;
        AllBSONX = 0;
        setLevelSource(0, &eeg);
        setLevelSource(1, &sound);
        newLevel = 0;
    }
    void TearDown() override {
        DistributedNotificationCenter::defaultCenter().removeObserver(this);
        setLevelSource(0, &eegLevelSource());
        setLevelSource(1, nullptr);
        PublishAllX = 0;
        resetLevelPublisher();
    }
    std::vector<Posted> take() { return std::exchange(posted, {}); }

    FakeSource eeg, sound;
    std::vector<Posted> posted;
};

}  // namespace

TEST_F(Levels, CallbackKeepsOnlyFiniteDoubleLevels) {
    auto note = [](platform::DncUserInfo info) {
        return DistributedNotification{kXeloLevelChangedNotification, "peakLV", std::move(info)};
    };
    myCallback(note({{kXeloSymbolKey, std::string("peakLV")}, {kNewLevelKey, 3.5}}));
    EXPECT_EQ(newLevel, 3.5);
    // Without a symbol the level still counts; every malformed level is ignored.
    myCallback(note({{kNewLevelKey, 2.0}}));
    EXPECT_EQ(newLevel, 2.0);
    for (auto bad : {platform::DncUserInfo{}, platform::DncUserInfo{{kNewLevelKey, std::string("9")}},
                     platform::DncUserInfo{{kNewLevelKey, std::numeric_limits<double>::quiet_NaN()}},
                     platform::DncUserInfo{{kNewLevelKey, std::numeric_limits<double>::infinity()}},
                     platform::DncUserInfo{{"New level", 7.0}}})
        myCallback(note(bad));
    EXPECT_EQ(newLevel, 2.0);
}

TEST_F(Levels, ObserversFollowTheirSymbolAndTheWildcard) {
    int filtered = 0;
    AddXeloNotificationObserver(&filtered, "BS3V0");
    SendNotification("peakLV", 1.5);
    EXPECT_EQ(newLevel, 0.0) << "only the test's recorder observes peakLV";
    SendNotification("BS3V0", 2.5);
    EXPECT_EQ(newLevel, 2.5);
    RemoveXeloNotificationObserver(&filtered, "BS3V0");

    AMObserver::sharedAMObserver().addXelo();
    SendNotification("peakRV", 4.0);
    EXPECT_EQ(newLevel, 4.0);
    AMObserver::sharedAMObserver().removeXelo();
    SendNotification("peakRV", 5.0);
    EXPECT_EQ(newLevel, 4.0);

    AddXeloNotificationObserverX();
    SendNotification("peakRV", 6.0);
    EXPECT_EQ(newLevel, 6.0);
    AMxelo::sharedAMxelo().sendNotificationX("peakLV", double(0.1f));
    EXPECT_EQ(newLevel, double(0.1f));
    EXPECT_NE(newLevel, 0.1);
}

TEST_F(Levels, NothingIsPostedWhilePublishingIsOffOrTheModeIsUnknown) {
    LRVX = LRFX = LRV2X = LRF2X = 1;
    eeg.peaks[0] = 1;
    PublishAllX = 0;
    needupdateNotification();
    RerizEreriModeX = 2;
    PublishAllX = 1;
    needupdateNotification();
    EXPECT_TRUE(posted.empty());
}

TEST_F(Levels, PeaksArePostedInOrderAndOnlyWhenChanged) {
    LRVX = LRFX = LRV2X = LRF2X = 1;
    eeg.peaks[0] = 4.25f;
    eeg.peaks[1] = 0.0f;  // equal to the start value: not posted
    eeg.hz[0] = 10.5f;
    eeg.hz[1] = 11.0f;
    eeg.peaks[2] = 1, eeg.peaks[3] = 2, eeg.hz[2] = 3, eeg.hz[3] = 4;
    needupdateNotification();
    EXPECT_EQ(take(), (std::vector<Posted>{{"peakLV", 4.25},
                                           {"peakLF", 10.5},
                                           {"peakRF", 11.0},
                                           {"peak2LV", 1},
                                           {"peak2RV", 2},
                                           {"peak2LF", 3},
                                           {"peak2RF", 4}}));
    needupdateNotification();
    EXPECT_TRUE(take().empty());
    eeg.peaks[1] = 0.1f;
    needupdateNotification();
    EXPECT_EQ(take(), (std::vector<Posted>{{"peakRV", double(0.1f)}}));
}

TEST_F(Levels, ANotANumberIsPostedOnceNotOnEveryRun) {
    LRVX = 1;
    eeg.peaks[0] = std::numeric_limits<float>::quiet_NaN();
    needupdateNotification();
    auto first = take();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_TRUE(std::isnan(first[0].level));
    needupdateNotification();
    needupdateNotification();
    EXPECT_TRUE(take().empty());
    eeg.peaks[0] = 2;
    needupdateNotification();
    EXPECT_EQ(take(), (std::vector<Posted>{{"peakLV", 2}}));
}

TEST_F(Levels, BrainStatesRunTheStepOncePerFlaggedRowAndPostValueThenFrequency) {
    BSXA[3][0] = BSXA[3][1] = 1;
    BSXA[0][5] = 1;
    BSXA[8][9] = 1;
    BSXA[2][10] = BSXA[2][11] = 1;  // stored, never published
    eeg.bs[0][3] = 7, eeg.bsHz[0][3] = 8.5f;
    eeg.bs[1][3] = 9;
    eeg.bs[5][0] = 30, eeg.bsHz[5][0] = 12;
    eeg.bsHz[9][8] = 40;
    needupdateNotification();
    EXPECT_EQ(eeg.steps, (std::vector<int>{0, 1, 5, 9}));
    EXPECT_EQ(take(),
              (std::vector<Posted>{
                  {"BS3V0", 7}, {"BS3F0", 8.5}, {"BS3V1", 9}, {"BS0V5", 30}, {"BS0F5", 12}, {"BS8F9", 40}}));
    eeg.bs[1][3] = 10;
    needupdateNotification();
    EXPECT_EQ(take(), (std::vector<Posted>{{"BS3V1", 10}}));
}

TEST_F(Levels, SoundModeSharesTheMemoryAndPostsScaledChannelValues) {
    LRVX = 1;
    BSXA[1][2] = BSXA[1][4] = 1;
    eeg.peaks[0] = 5;
    needupdateNotification();
    take();
    RerizEreriModeX = 1;
    sound.peaks[0] = 5;  // equal to the last EEG value under "peakLV"
    sound.peaks[1] = 6;
    sound.scale = 2;
    sound.bs[2][1] = 3;
    sound.bs[4][1] = 3;
    needupdateNotification();
    EXPECT_EQ(take(), (std::vector<Posted>{{"peakRV", 6}, {"BS1V2", 6}, {"BS1V4", 3}}));
    sound.scale = 4;  // the test compares unscaled values: no new post
    needupdateNotification();
    EXPECT_TRUE(take().empty());
}

TEST_F(Levels, WindowSwitchesEditTheChosenRow) {
    setpopupXelochannel(4);
    setAllBSON(1);
    for (int n = 0; n < 9; ++n) EXPECT_EQ(BSXA[n][4], 1) << n;
    setAllBSON(1);
    for (int n = 0; n < 9; ++n) EXPECT_EQ(BSXA[n][4], 0) << n;
    setBS(3, 1);
    setpopupXelochannel(0);
    EXPECT_EQ(BSX[3], 0);
    setpopupXelochannel(4);
    EXPECT_EQ(BSX[3], 1);
    setpopupXelochannel(12);  // out of range: ignored
    EXPECT_EQ(XelochannelY, 4);
}

TEST_F(Levels, MenuNotificationsSwitchPublishing) {
    installLevelPublisherObservers();
    std::vector<std::string> menu;
    int me = 0;
    platform::NotificationCenter::defaultCenter().addObserver(
        &me, "", [&](const platform::Notification& n) { menu.push_back(n.name); });
    platform::LogCapture log;
    setOFFDistributePulviNotifications();
    EXPECT_EQ(PublishAllX, 0);
    setONDistributePulviNotifications();
    EXPECT_EQ(PublishAllX, 1);
    EXPECT_EQ(log.text(), "PublishAllX = 0\nPublishAllX = 1\n");
    setPublishAll(0);
    setPublishAll(1);
    platform::NotificationCenter::defaultCenter().removeObserver(&me);
    EXPECT_EQ(menu, (std::vector<std::string>{"setDistributeOFFXNotification", "setDistributeONXNotification",
                                              "setDistributeOFFMenuItemXNotification",
                                              "setDistributeONMenuItemXNotification"}));
}

TEST(LevelPublisherTiming, PeriodsByIndex) {
    const std::map<int, double> expected = {{-1, 1},  {0, 1},   {1, 0.5},  {2, 0.333}, {3, 0.25},
                                            {4, 0.2}, {5, 0.1}, {6, 0.01}, {7, 1}};
    for (auto [index, period] : expected) EXPECT_EQ(distributePeriodSeconds(index), period) << index;
    DistributeTimingX = 6;
    EXPECT_EQ(setDistributeTiming(), 6);
    DistributeTimingX = 2;
}

#include "desktop/acquisition/globals.h"
#include "desktop/analysis/globals.h"
#include "desktop/brainstate/globals.h"

TEST_F(Levels, TheEegSourceReadsPeaksAndTheCountTableOfTheRow) {
    setLevelSource(0, &eegLevelSource());
    setPauseX = 1;  // the step leaves the counts as set here
    LRVX = 1;
    LRF2X = 1;
    peakFFTA[0].value = 4.25f;
    peakFFTE[0].hz = 12.5f;
    BSXA[3][1] = 1;
    BSXA[0][5] = 1;
    peakSWfftCount[1][3][0].level = 17.0f;
    peakSWfftCount[1][3][0].hz = 9.5f;
    peakSWcoherenceCount[5][0][0].level = 30.0f;
    peakSWfftCount[5][0][0].level = 99.0f;  // not the table of a pair row
    needupdateNotification();
    setPauseX = 0;
    EXPECT_EQ(take(),
              (std::vector<Posted>{
                  {"peakLV", 4.25}, {"peak2RF", 12.5}, {"BS3V1", 17}, {"BS3F1", 9.5}, {"BS0V5", 30}}));
    peakFFTA[0].value = 0;
    peakFFTE[0].hz = 0;
    peakSWfftCount[1][3][0].level = 0;
    peakSWfftCount[1][3][0].hz = 0;
    peakSWcoherenceCount[5][0][0].level = 0;
    peakSWfftCount[5][0][0].level = 0;
}

TEST(LevelSources, ChoosingTheSoundSourceKeepsTheEegDefault) {
    FakeSource sound;
    setLevelSource(1, &sound);
    EXPECT_EQ(levelSource(1), &sound);
    EXPECT_NE(levelSource(0), nullptr);
    setLevelSource(1, nullptr);
    EXPECT_EQ(levelSource(2), nullptr);
}

// In the program the publisher runs on the input stream's thread while the main thread's
// tick rewrites the peaks it reads and the switch panel steps the brain-state counts it
// steps too: all three side by side, every switch on, must not race (the thread-sanitizer
// run) and the levels keep going out.
TEST_F(Levels, ThePublisherRunsBesideTheTickAndTheSwitchPanelsStep) {
    restoreAnalysisDefaults();
    AMSerialPort::sharedAMSerialPort().initMalloc(140000);
    AMFFT& engine = AMFFT::sharedAMFFT();
    engine.resetForTesting();
    engine.fftinit(8, 'r');
    for (int ch = 1; ch <= 4; ++ch) {
        auto hold = AMSerialPort::sharedAMSerialPort().holdBuffers();
        int32_t* p = AMSerialPort::sharedAMSerialPort().recBufferP(ch);
        for (int i = 0; i < 20000; ++i) p[i] = static_cast<int32_t>(900 * std::sin(0.05 * ch * i)) + (i * 7919) % 61;
    }
    setLevelSource(0, &eegLevelSource());
    LRVX = LRFX = LRV2X = LRF2X = 1;
    for (int row : {0, 1, 4})
        for (int n = 0; n < 9; ++n) BSXA[n][row] = 1;
    std::atomic<bool> done{false};
    std::atomic<int> runs{0};
    std::jthread publisher([&] {
        while (!done) {
            needupdateNotification();
            ++runs;
        }
    });
    std::jthread panel([&] {
        while (!done)
            for (int row : {0, 1, 4}) AM3DSpectrumGLView::sharedAM3DSpectrumGLView().waven3DBSQC(row);
    });
    // The ticks go on until the publisher has run beside them a while, however late a
    // loaded machine starts its thread.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int t = 0; t < 200 || (runs < 100 && std::chrono::steady_clock::now() < deadline); ++t) {
        ploop = 300 + 97 * (t % 200);
        engine.tick(false);
    }
    done = true;
    publisher.join();
    panel.join();
    for (int row : {0, 1, 4})
        for (int n = 0; n < 9; ++n) BSXA[n][row] = 0;
    setLevelSource(0, &eeg);
    const auto out = take();
    EXPECT_TRUE(std::any_of(out.begin(), out.end(), [](const Posted& p) { return p.symbol == "peakLV"; }));
    // The next tests read the peak records and counts as zeros.
    engine.resetForTesting();
    for (PeakSlot* r : {peakFFTA, peakFFTB, peakFFTD, peakFFTE})
        for (int j = 0; j < 3; ++j) r[j].value = r[j].hz = 0.0f;
    for (auto* table : {&peakSWfftCount, &peakSWcoherenceCount})
        for (auto& slots : *table)
            for (auto& places : slots)
                for (BSCountRecord& c : places) c.level = c.hz = c.value = 0.0f;
    AMSerialPort::sharedAMSerialPort().recCleare();
    restoreAnalysisDefaults();
}
