#pragma once
// Shared fixture of the switch-panel tests: a panel with its window built from the
// interface, the tables and the panel's process-wide state put back to their start
// values, scripts recorded, the main run loop on a virtual clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "desktop/acquisition/globals.h"
#include "desktop/brainstate/globals.h"
#include "desktop/document/window_state.h"
#include "desktop/shell/globals.h"
#include "desktop/speech/globals.h"
#include "desktop/switch-panel/BezierView.h"
#include "desktop/switch-panel/globals.h"
#include "platform/appkit/interface.h"
#include "platform/appkit/window.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/runloop.h"
#include "platform/script/applescript.h"

inline void resetSwitchPanelState() {
    for (auto& row : brainSWX)
        for (auto& w : row) w.setBits(0);
    for (auto& w : brainSWZ) w.setBits(0);
    for (auto* table : {&peakSWfftCount, &peakSWcoherenceCount})
        for (auto& row : *table)
            for (auto& slot : row)
                for (auto& rec : slot) rec = BSCountRecord{};
    initbrainSWX();
    TargetBrainCH = 0;
    VSlider_Min_value = 0, VSlider_Max_value = 20;
    FSlider_Min_value = 0, FSlider_Max_value = 50;
    setmaxBScountSaveX = 0, setcoherenceSWoffsetSaveX = 0;
    setBSMaxVsliderSaveX = 3, setsetBSMaxFsliderSaveX = 3;
    setTotalCountNormalizeSWX = 1;
    maxBScount = 64;
    coherenceSWoffset = 5.0f;
    thisIsMainWindow = 0;
    needsUpdateX = 0;
    ShowWindowBSmixer = 0;
    SetAppX = 0;
    PlayCount = PauseCount = NextTrackCount = 0;
    for (int n = 0; n < kSpeechBrainStates; ++n) {
        startSpeakingBS[n] = 0;
        MainMenuSpeechBSwindow[n] = 0;
    }
    DeviceConfig = 3;
    AppleScriptON = 1;
    // The tick's step then leaves the live values as a test set them.
    setPauseX = 1;
    stopWindFunction = 0;
}

class SwitchPanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::RunLoop::main().reset();
        platform::RunLoop::main().useVirtualClock();
        platform::Application::shared().reset();
        platform::NotificationCenter::defaultCenter().reset();
        resetSwitchPanelState();
        registerSwitchPanelInterface();
    }
    void TearDown() override {
        for (BezierView* p : openSwitchPanels())
            if (p->BSWindow) p->BSWindow->close();
        platform::RunLoop::main().advance(0.01);
        platform::RunLoop::main().reset();
        platform::NotificationCenter::defaultCenter().reset();
        setPauseX = 0;
        DeviceConfig = 1;
    }
    // Opens a panel as the Window menu does.
    BezierView& open() {
        EXPECT_TRUE(platform::InterfaceRegistry::shared().load("MainMenuBezierPath"));
        auto panels = openSwitchPanels();
        EXPECT_FALSE(panels.empty());
        scripts->clear();
        return *panels.back();
    }
    // Counts the notifications of a name posted from now on.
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
    static void setLive(int row, int n, float v) {
        (row < 4 ? peakSWfftCount : peakSWcoherenceCount)[row][n][0].level = v;
    }
    static void tick(int ticks = 1) {
        for (int i = 0; i < ticks; ++i) platform::RunLoop::main().advance(0.3);
    }

    std::shared_ptr<platform::RecordingScriptRunner> scripts =
        std::make_shared<platform::RecordingScriptRunner>();
    platform::ScopedScriptRunner scriptScope{scripts};
    platform::LogCapture log;
};
