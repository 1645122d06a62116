#pragma once
// The phone link window with its panel: levels published to the session are recorded, the
// music player's scripts go to a recording runner, the drawers come from the display kit and
// the quit path is counted. Helpers play the reader's part: set a link entry and post its set
// (or release) notification.
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "desktop/display-kit/drawer_controller.h"
#include "desktop/midi/SetMIDIband.h"
#include "desktop/midi/globals.h"
#include "desktop/midi/hooks.h"
#include "desktop/network/hooks.h"
#include "desktop/network/music_player.h"
#include "desktop/output/globals.h"
#include "desktop/output/level_notification.h"
#include "desktop/shell/globals.h"
#include "platform/dnc/dnc.h"
#include "platform/script/applescript.h"
#include "tests/network/fixture.h"

// Every level posted to the session while it lives, in order.
class LevelRecorder {
  public:
    LevelRecorder() {
        auto& center = platform::DistributedNotificationCenter::defaultCenter();
        center.useInProcess();
        center.addObserver(this, kXeloLevelChangedNotification, std::nullopt,
                           [this](const platform::DistributedNotification& n) {
                               auto it = n.userInfo.find(kNewLevelKey);
                               const double level =
                                   it != n.userInfo.end() && std::holds_alternative<double>(it->second)
                                       ? std::get<double>(it->second)
                                       : -1;
                               std::lock_guard lock(mutex_);
                               levels_.emplace_back(n.object, level);
                           });
    }
    ~LevelRecorder() { platform::DistributedNotificationCenter::defaultCenter().removeObserver(this); }
    std::vector<std::pair<std::string, double>> levels() const {
        std::lock_guard lock(mutex_);
        return levels_;
    }
    std::vector<double> of(const std::string& symbol) const {
        std::vector<double> out;
        for (const auto& [s, v] : levels())
            if (s == symbol) out.push_back(v);
        return out;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        levels_.clear();
    }

  private:
    mutable std::mutex mutex_;
    std::vector<std::pair<std::string, double>> levels_;
};

class PanelTest : public LinkTest {
  protected:
    void SetUp() override {
        LinkTest::SetUp();
        AppleScriptON = 1;
        SoundControlX = SpeedControlX = UseBSONX = 0;
        BSoutGain = 1.0f;
        VolumeDowniTuneX = 5;
        bYXbak = bYYbak = bYZbak = 0;
        XYZiPhoneX = ABCiPhoneX = 0;
        firsttimeOpenServer = 1;
        firstTimeeasyplaySetupMIDIband = 1;
        for (float* v :
             {&EyedeltaLSlider_valueX, &EyedeltaHSlider_valueX, &ThetaLSlider_valueX, &ThetaHSlider_valueX,
              &AlphaLSlider_valueX, &AlphaHSlider_valueX, &BetaLSlider_valueX, &BetaHSlider_valueX,
              &XSlider_valueX, &YSlider_valueX, &ZSlider_valueX})
            *v = 0;
        installPhoneLinkDrawers();
        networkHooks().terminate = [this] { ++quits; };
        midiShellHooks().showPanelX = [this](int tab) { bandPanels.push_back(tab); };
        // The link's levels and commands go out only as the publisher's switches let them.
        switchPublishing(1);
    }
    void TearDown() override {
        switchPublishing(0);
        phonelink::PlayerScriptQueue::shared().waitIdle();
        // The band generator's send thread, started by its easy-play set-up, ends with the test.
        SetMIDIband::sharedSetMIDIband().stopEngine();
        LinkTest::TearDown();
        resetNetworkHooks();
        midiShellHooks().showPanelX = nullptr;
    }

    // Publishing and every symbol's switch on (1) or off (0).
    static void switchPublishing(int on) {
        PublishAllX = LRVX = LRFX = LRV2X = LRF2X = on;
        for (auto& state : BSXA)
            for (auto& flag : state) flag = on;
    }

    // The reader's part: the entry of index i (1..15) and its set or release notification.
    void set(int i, int value) {
        bY[i - 1] = value;
        platform::NotificationCenter::defaultCenter().post(phonelink::kSelectNotificationNames[i - 1], this);
    }
    void release(int i) {
        buY[i - 1] = 1;
        platform::NotificationCenter::defaultCenter().post(phonelink::kUnselectNotificationNames[i - 1],
                                                           this);
    }
    // The scripts the music player got, once all handed over have run.
    std::vector<std::string> scripts() {
        EXPECT_TRUE(phonelink::PlayerScriptQueue::shared().waitIdle());
        return runner->texts();
    }
    static std::string itunes(const std::string& line) {
        return "tell application \"itunes\"\n" + line + "\nend tell";
    }

    std::shared_ptr<platform::RecordingScriptRunner> runner =
        std::make_shared<platform::RecordingScriptRunner>();
    platform::ScopedScriptRunner scopedRunner{runner};
    LevelRecorder levels;
    int quits = 0;
    std::vector<int> bandPanels;
};
