// The sound brain-state step of the shared view, the level publisher's sound source, and
// the publisher's thread stepping the shared model while the main thread steps it too.
#include <atomic>
#include <mutex>
#include <thread>

#include "desktop/output/globals.h"
#include "desktop/output/level_notification.h"
#include "desktop/sound-waterfall/AM2DSpectrumSoundGLView.h"
#include "desktop/sound-waterfall/sound_level_source.h"
#include "platform/dnc/dnc.h"
#include "tests/sound-waterfall/fixture.h"

namespace {

// The shared model on a synthetic input, the sound source installed for mode 1.
class SharedSoundStepTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetSoundWaterfallGlobals();
        shared().setInput(&input);
        shared().initPositionZ();
        registerSoundBrainStates();
    }
    void TearDown() override {
        shared().setInput(nullptr);
        setLevelSource(1, nullptr);
        resetSoundWaterfallGlobals();
    }
    static AM2DSpectrumSound& shared() { return AM2DSpectrumSound::sharedAM2DSpectrumSound(); }
    static AM2DSpectrumSoundGLView& view() {
        return AM2DSpectrumSoundGLView::sharedAM2DSpectrumSoundGLView();
    }

    SoundInput input;
};

}  // namespace

TEST_F(SharedSoundStepTest, RowsZeroOneAndFourStepTheirSource) {
    for (int row : {0, 1, 4}) setSoundState(row, 1, 0, 20000, 0.5f, 2.0f);
    input.mag = [](int, int) { return 1.0; };
    input.coh = [](int, double, int) { return 20.0; };  // 1.0 in the band history, 2.0 counted
    struct Case {
        int row;
        std::vector<std::pair<int, int>> requests;
        float levels[3];  // rows 0, 1, 4
    };
    const Case cases[] = {
        {2, {}, {0, 0, 0}},       {0, {{0, 0}}, {2, 0, 0}},
        {1, {{1, 0}}, {2, 2, 0}}, {4, {{0, 1}, {1, 1}}, {2, 2, 2}},
        {9, {}, {2, 2, 2}},       {-1, {}, {2, 2, 2}},
    };
    for (const Case& c : cases) {
        input.requests.clear();
        view().waven3DBSSoundQC(c.row);
        EXPECT_EQ(input.requests, c.requests) << c.row;
        EXPECT_EQ(soundLevel(0, 1), c.levels[0]) << c.row;
        EXPECT_EQ(soundLevel(1, 1), c.levels[1]) << c.row;
        EXPECT_EQ(soundLevel(4, 1), c.levels[2]) << c.row;
    }
}

TEST_F(SharedSoundStepTest, TheSoundSourcePostsScaledChannelRowsAndTheSoundPeaks) {
    auto& center = platform::DistributedNotificationCenter::defaultCenter();
    center.useInProcess();
    std::vector<std::pair<std::string, double>> posted;
    center.addObserver(this, kXeloLevelChangedNotification, std::nullopt,
                       [&](const platform::DistributedNotification& n) {
                           posted.emplace_back(n.object, std::get<double>(n.userInfo.at(kNewLevelKey)));
                       });
    resetLevelPublisher();
    PublishAllX = 1;
    RerizEreriModeX = 1;
    LRVX = 1;
    peakFFTSoundX[0] = 0.25f;
    peakFFTSoundX[1] = 0.5f;
    setSoundState(0, 3, 0, 20000, 0.5f, 2.0f);
    setSoundState(4, 2, 0, 20000, 0.5f, 2.0f);
    input.mag = [](int, int) { return 1.0; };
    input.coh = [](int, double, int) { return 20.0; };
    BSXA[3][0] = 1;
    BSXA[2][4] = 1;
    TotalCountNormalizeSound = 2.0f;
    for (int i = 0; i < 3; ++i) needupdateNotification();
    PublishAllX = 0;
    RerizEreriModeX = 0;
    LRVX = 0;
    BSXA[3][0] = BSXA[2][4] = 0;
    resetLevelPublisher();
    center.removeObserver(this);
    peakFFTSoundX[0] = peakFFTSoundX[1] = 0.0f;
    const std::vector<std::pair<std::string, double>> expected = {
        {"peakLV", 0.25}, {"peakRV", 0.5}, {"BS3V0", 4}, {"BS2V4", 2},  // 2 rows after one step
        {"BS3V0", 6},     {"BS2V4", 3},    {"BS3V0", 8}, {"BS2V4", 4},
    };
    EXPECT_EQ(posted, expected);
}

TEST_F(SharedSoundStepTest, PublisherAndMainThreadStepAtOnce) {
    for (int row : {0, 1, 4}) setSoundState(row, 1, 0, 20000, 0.5f, 2.0f);
    std::atomic<int> n{0};
    input.mag = [&n](int, int bin) { return (n.load(std::memory_order_relaxed) + bin) % 3; };
    input.coh = [&n](int, double, int bin) { return 10.0 * ((n.load(std::memory_order_relaxed) + bin) % 3); };
    auto& center = platform::DistributedNotificationCenter::defaultCenter();
    center.useInProcess();
    resetLevelPublisher();
    PublishAllX = 1;
    RerizEreriModeX = 1;
    for (int row : {0, 1, 4}) BSXA[1][row] = 1;
    std::atomic<bool> stop{false};
    std::thread publisher([&] {
        while (!stop.load()) needupdateNotification();
    });
    for (int i = 0; i < 300; ++i) {
        n.fetch_add(1, std::memory_order_relaxed);
        shared().wavenZ(1 + i % 12, 0, i % 7, i % 2, i % 2);
        view().waven3DBSSoundQC(i % 5);
        if (i % 50 == 0) shared().initPositionZ();
        std::lock_guard lock(shared().mutex());
        EXPECT_LE(shared().complexDataA3B[0][0], 64.0);
    }
    stop = true;
    publisher.join();
    PublishAllX = 0;
    RerizEreriModeX = 0;
    for (int row : {0, 1, 4}) BSXA[1][row] = 0;
    resetLevelPublisher();
    for (int row : {0, 1}) EXPECT_LE(soundLevel(row, 1), 64.0f);
    EXPECT_LE(soundLevel(4, 1), 64.0f);
}
