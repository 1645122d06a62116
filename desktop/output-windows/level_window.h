#pragma once
// The level-publish set-up window (DistributedPulviWindow): what the level publisher
// posts, its period and the brain-state switches of one row. One window for the whole process; the EEG and sound variants differ
// in where the window stands and which source the publisher reads. Main thread only.
#include <array>
#include <memory>

#include "platform/appkit/controls.h"
#include "platform/appkit/window.h"

class LevelPublishWindow {
  public:
    static LevelPublishWindow& shared();

    // Outlets.
    platform::Button* setPublishAll = nullptr;
    platform::Button* setLRV = nullptr;
    platform::Button* setLRF = nullptr;
    platform::Button* setLR2V = nullptr;
    platform::Button* setLR2F = nullptr;
    std::array<platform::Button*, 9> setBS{};  // setBS0 .. setBS8
    platform::Button* setAllBSON = nullptr;
    platform::PopUpButton* popupXelochannel = nullptr;
    platform::PopUpButton* popupDistributeTiming = nullptr;

    platform::Window& DistributedPulviWindow();

    // Shows the window: 0 the EEG variant where it stands, 1 the sound variant beside the
    // sound monitor's control window; then fills the row pop-up by DeviceConfig.
    void show(int variant);
    // The row pop-up and the second-pair titles for the device's channels.
    void fillRowPopup();
    // Shows the stored switches on the controls.
    void refresh();

    // Actions.
    void PublishAll(platform::Control* sender);
    void LRV(platform::Control* sender);
    void LRF(platform::Control* sender);
    void LR2V(platform::Control* sender);
    void LR2F(platform::Control* sender);
    void BS(platform::Control* sender);  // any of setBS0 .. setBS8, by its tag
    void AllBSON(platform::Control* sender);
    void selectpopupXelochannel(platform::Control* sender);
    void selectpopupDistributeTiming(platform::Control* sender);
    void CloseDistributedPulviNotifications(platform::Control* sender);

  private:
    LevelPublishWindow();
    std::unique_ptr<platform::Window> window_;
};

// Connects the window to the level publisher's switches and registers it as the
// interface "DistributedPulviWindow" (loading it shows the EEG variant). The Distribute
// ON / OFF ticks belong to the main menu. Main thread, at launch.
void installLevelPublishWindow();
