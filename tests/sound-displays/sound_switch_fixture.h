#pragma once
// Shared fixture of the sound switch window's tests: the sound brain-state table, its
// companions and the window's globals at their start values, the interface registered,
// scripts recorded, the main run loop on the virtual clock of the sound display tests.
#include <memory>
#include <string>
#include <vector>

#include "desktop/acquisition/globals.h"
#include "desktop/brainstate/sound_states.h"
#include "desktop/document/hooks.h"
#include "desktop/document/window_state.h"
#include "desktop/shell/globals.h"
#include "desktop/sound-displays/BezierViewSound.h"
#include "desktop/sound-displays/globals.h"
#include "desktop/speech/globals.h"
#include "platform/appkit/interface.h"
#include "platform/appkit/window.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/script/applescript.h"
#include "tests/sound-displays/fixture.h"

inline void resetSoundSwitchState() {
    for (auto& row : SoundSWX)
        for (auto& w : row) w.setBits(0);
    for (auto& w : SoundSWZ) w.setBits(0);
    for (auto& row : WarningValueSoundBS)
        for (auto& v : row) v = 0.0f;
    for (auto* table : {&peakSoundSWfftCount, &peakSoundSWcoherenceCount})
        for (auto& row : *table)
            for (auto& slot : row)
                for (auto& rec : slot) rec = BSCountRecord{};
    TargetSoundCH = 0;
    maxSoundBScount = 64;
    TotalCountNormalizeSound = 1.0f;
    setTotalCountNormalizeSoundSWX = 1;
    VSliderSound_Max_value = 20.0f, VSliderSound_Min_value = 0.0f;
    FSliderSound_Max_value = 20000.0f, FSliderSound_Min_value = 0.0f;
    VSliderSound_Max_valuePower = 20.0f, VSliderSound_Max_valueCoherence = 10.0f;
    setSoundBSMaxVsliderSaveX = 1, setSoundBSMaxFsliderSaveX = 0;
    setmaxSoundBScountSaveX = 0, setcoherenceSoundSWoffsetSaveX = 0;
    coherenceSoundSWoffset = 0.0f;
    didsetReloadSW = 0;
    thisIsMainSoundWindow = 0;
    needsSoundUpdateX = 0;
    for (int n = 0; n < kSpeechBrainStates; ++n) {
        MainMenuSpeechBSsoundwindow[n] = 0;
        startSpeakingBSsound[n] = 0;
    }
    for (float& b : boundsSoundBSMixer) b = 0.0f;
    MainSoundScreenwidth = 1280;
    AppleScriptON = 1;
    BezierViewSound::sharedBezierViewSound().BrainChannel = 0;
}

class SoundSwitchTest : public SoundDisplaysTest {
  protected:
    void SetUp() override {
        SoundDisplaysTest::SetUp();
        resetSoundSwitchState();
        installSoundBrainStateEditor();
    }
    void TearDown() override {
        for (BezierView* p : openSoundSwitchWindows())
            if (p->BSWindow && p->BSWindow->isOpen()) p->BSWindow->close();
        advance(0.01);
        SoundDisplaysTest::TearDown();
        resetSoundSwitchState();
    }
    // Opens the window as the Sound Windows menu does.
    BezierView& open() {
        EXPECT_TRUE(platform::InterfaceRegistry::shared().load("MainMenuBezierPathSound"));
        auto windows = openSoundSwitchWindows();
        EXPECT_FALSE(windows.empty());
        scripts->clear();
        return *windows.back();
    }
    std::shared_ptr<int> count(const std::string& name) {
        auto n = std::make_shared<int>(0);
        platform::NotificationCenter::defaultCenter().addObserver(
            n.get(), name, [n](const platform::Notification&) { ++*n; });
        return n;
    }
    static void moveSlider(platform::Slider* s, double v) {
        s->setDoubleValue(v);
        s->sendAction();
    }
    static void type(platform::TextField* f, const std::string& text) {
        f->setStringValue(text);
        f->sendAction();
    }
    static void setLive(int row, int n, float v) {
        (ssw::isChannelRow(row) ? peakSoundSWfftCount : peakSoundSWcoherenceCount)[row][n][0].level = v;
    }
    static float word(int row, int group, int n) { return SoundSWX[row][group + n - 1].f(); }
    void tick(int ticks = 1) {
        for (int i = 0; i < ticks; ++i) advance(0.3);
    }

    std::shared_ptr<platform::RecordingScriptRunner> scripts =
        std::make_shared<platform::RecordingScriptRunner>();
    platform::ScopedScriptRunner scriptScope{scripts};
    platform::LogCapture log;
};
