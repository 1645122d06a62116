// The sound brain states end to end: the 440 Hz test tone in the sound analysis, the table's
// rows 0, 1 and 4 defaulted, and the level publisher in sound mode on its own thread posting
// over a private session bus; the table then travels through a brain note and back.
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "desktop/analysis/AMFFT.h"
#include "desktop/analysis/globals.h"
#include "desktop/document/document.h"
#include "desktop/document/format.h"
#include "desktop/document/hooks.h"
#include "desktop/document/settings_groups.h"
#include "desktop/output/globals.h"
#include "desktop/output/level_notification.h"
#include "desktop/settings/groups.h"
#include "desktop/sound-displays/BezierViewSound.h"
#include "desktop/sound-waterfall/sound_level_source.h"
#include "platform/dnc/dnc.h"
#include "tests/sound-waterfall/fixture.h"
#include "tests/support/private_bus.h"
#include "tests/support/test_output.h"

namespace fs = std::filesystem;

namespace {

// Levels as they arrive over the bus, per symbol in order.
class Received {
  public:
    void add(const std::string& symbol, double level) {
        std::lock_guard lock(mutex_);
        levels_[symbol].push_back(level);
        changed_.notify_all();
    }
    // Waits (at most `seconds`) until `symbol` arrived with `level`.
    bool waitFor(const std::string& symbol, double level, double seconds) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::duration<double>(seconds), [&] {
            const auto it = levels_.find(symbol);
            return it != levels_.end() &&
                   std::find(it->second.begin(), it->second.end(), level) != it->second.end();
        });
    }
    std::vector<double> of(const std::string& symbol) {
        std::lock_guard lock(mutex_);
        return levels_[symbol];
    }
    void clear() {
        std::lock_guard lock(mutex_);
        levels_.clear();
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, std::vector<double>> levels_;
};

// The publisher's thread: runs until stopped, as the worker thread does at its fastest period.
class PublisherThread {
  public:
    PublisherThread()
        : thread_([this] {
              while (!stop_.load()) {
                  needupdateNotification();
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
          }) {}
    ~PublisherThread() {
        stop_ = true;
        thread_.join();
    }

  private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace

TEST(SoundBrainStatesEndToEnd, ATestToneInBS3ReachesFullLevelOverTheBusBeforeAndAfterABrainNote) {
    if (!fs::exists("/usr/bin/dbus-daemon")) GTEST_SKIP() << "dbus-daemon is not installed";
    PrivateBus bus;
    ASSERT_TRUE(bus.start());
    auto& center = platform::DistributedNotificationCenter::defaultCenter();
    ASSERT_TRUE(center.useSessionBus());
    Received received;
    center.addObserver(&received, kXeloLevelChangedNotification, std::nullopt,
                       [&received](const platform::DistributedNotification& n) {
                           received.add(n.object, std::get<double>(n.userInfo.at(kNewLevelKey)));
                       });

    resetSoundWaterfallGlobals();
    AM2DSpectrumSound::sharedAM2DSpectrumSound().initPositionZ();
    registerSoundBrainStates();
    BezierViewSound::sharedBezierViewSound().SetDefaultAllChannel(0);
    // 440 Hz lies in BS3 (400..800 Hz): bands 4..9 of the 64-band sound spectrum. At the
    // level of the "30 mV" item its band 5 holds 3.2, inside the default 2.52..15.05.
    AMFFT::sharedAMFFT().fftinit2(fftpXSound, windSape);
    AMFFT::sharedAMFFT().sinwaveSoundTestPower(5);
    AMFFT::sharedAMFFT().sinwaveSoundTest(439, 0);

    auto publishUntilFull = [&] {
        resetLevelPublisher();
        PublishAllX = 1;
        RerizEreriModeX = 1;
        BSXA[3][0] = BSXA[5][0] = 1;
        PublisherThread publisher;
        EXPECT_TRUE(received.waitFor("BS3V0", 64.0, 60.0));
        PublishAllX = 0;
    };
    publishUntilFull();
    EXPECT_EQ(soundLevel(0, 3), 64.0f);
    EXPECT_EQ(soundLevel(0, 5), 0.0f);
    for (double v : received.of("BS5V0")) EXPECT_EQ(v, 0.0);

    // Through a brain note: saved, the table lost, the note read again.
    const fs::path dir = testFolder("sound-bs");
    settings::registerSettingsGroups();
    documentHooks().backupsFolder = [&] { return dir.string(); };
    documentHooks().preferencesFolder = [&] { return dir.string(); };
    std::array<uint32_t, ssw::Words> saved{};
    for (int w = 0; w < ssw::Words; ++w) saved[static_cast<size_t>(w)] = soundSWWord(w).bits();
    const std::string note = (dir / "sound.xelo").string();
    {
        Xelo4DrawDocument document;
        DocumentError error;
        ASSERT_TRUE(document.saveToFile(note, Xelo4DrawDocumentType, &error)) << error.localizedFailureReason;
    }
    for (auto& row : SoundSWX)
        for (auto& w : row) w.setBits(0);
    {
        Xelo4DrawDocument document;
        DocumentError error;
        ASSERT_TRUE(document.openFile(note, Xelo4DrawDocumentType, &error)) << error.localizedFailureReason;
    }
    for (int w = 0; w < ssw::Words; ++w) EXPECT_EQ(soundSWWord(w).bits(), saved[static_cast<size_t>(w)]) << w;
    EXPECT_EQ(didsetReloadSW, 1);

    AM2DSpectrumSound::sharedAM2DSpectrumSound().initPositionZ();
    clearCountTables();
    received.clear();
    AMFFT::sharedAMFFT().sinwaveSoundTest(439, 0);
    publishUntilFull();
    EXPECT_EQ(soundLevel(0, 5), 0.0f);
    for (double v : received.of("BS5V0")) EXPECT_EQ(v, 0.0);

    resetLevelPublisher();
    RerizEreriModeX = 0;
    setLevelSource(1, nullptr);
    center.removeObserver(&received);
    center.useInProcess();
    resetDocumentHooks();
    clearSettingsGroups();
    AMFFT::sharedAMFFT().sinwaveSoundTestPower(0);
    AMFFT::sharedAMFFT().sinwaveSoundTest(0, 0);
    resetSoundWaterfallGlobals();
    fs::remove_all(dir);
}
