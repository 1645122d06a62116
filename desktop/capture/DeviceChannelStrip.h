#pragma once
// One strip of the audio settings panel per record-device channel: take the channel into the
// capture channel's output or leave it out, mute, solo, its label and its gain, and its live
// level on a one-track meter. What a strip changes is written to the capture channel through
// the panel's property setter.
//
// Main thread only; the mutex guards the level buffer between a tick and its invalidation.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "desktop/capture/MeteringView.h"
#include "platform/appkit/appkit.h"

namespace platform {
class Timer;
}
class SGAudioSettings;

// A channel layout: tag, bitmap, then one (label, flags, three coordinates) per channel.
struct ChannelLayout {
    static constexpr uint32_t kUseChannelDescriptions = 0;
    static constexpr uint32_t kUseChannelBitmap = 0x10000;
    uint32_t tag = kUseChannelDescriptions;
    uint32_t bitmap = 0;
    std::vector<int32_t> labels;
    std::vector<uint8_t> toBytes() const;  // 12 + 20 n bytes
    static ChannelLayout fromBytes(const std::vector<uint8_t>& bytes);
    // The labels a tag-only or bitmap-only layout stands for; false when we know none.
    bool expand();
};

// The label values the label menu offers (the fixed part), and their names.
inline constexpr int32_t kAudioChannelLabel_Unknown = -1;
inline constexpr int32_t kAudioChannelLabel_Discrete_0 = 0x10000;
const std::vector<int32_t>& fixedChannelLabels();
// A label's name; empty for a label we have no name for.
std::string channelLabelName(int32_t label);

class DeviceChannelStrip {
  public:
    static constexpr double kHeight = 25;
    static constexpr double kFirstTick = 0.1;
    static constexpr double kTickPeriod = 0.05;

    static std::unique_ptr<DeviceChannelStrip> initWithSGAudioSettings(SGAudioSettings& parent, int channelNumber);
    ~DeviceChannelStrip();
    DeviceChannelStrip(const DeviceChannelStrip&) = delete;
    DeviceChannelStrip& operator=(const DeviceChannelStrip&) = delete;

    // The row, until the strip area takes it (then the row lives there).
    std::unique_ptr<platform::View> takeDeviceChannelStripView() { return std::move(ownedView_); }
    platform::View* deviceChannelStripView() const { return mStripView; }
    platform::Slider* gainSlider() const { return mGainSlider; }
    platform::TextField* gainText() const { return mGainText; }

    int deviceChannel() const { return static_cast<int>(mChannelNumber); }
    bool isEnabled() const { return mEnableButton->state() == platform::NSOnState; }
    void setEnabled(bool enabled);
    bool isMuted() const { return mMuteButton->state() == platform::NSOnState; }
    bool isSoloed() const { return mSoloButton->state() == platform::NSOnState; }
    int32_t channelLabel() const { return mLabelPopUp->selectedTag(); }
    // The gain index: the device channel under hardware gain, else the output position.
    uint32_t channelNumber() const;
    bool anotherChannelIsSoloed() const;

    // Actions (sender ignored).
    void toggleChannelEnabled(platform::Control* sender);
    void toggleChannelMuted(platform::Control* sender);
    void toggleChannelSoloed(platform::Control* sender);
    void setChannelGain(platform::Control* sender);
    void setChannelLabel(platform::Control* sender);

    void updateAllUI();
    void updateGain(platform::Control* = nullptr);
    void updateChannelLabelPopUp(platform::Control* = nullptr);
    void startMetering();
    void stopMetering();
    void updateChannelLevel();
    void invalidateChannelMap();

    // The last level and peak handed to the meter (decibels).
    float shownLevel() const { return level_; }
    float shownPeak() const { return peak_; }
    bool metering() const { return mUpdateMeterTimer != nullptr; }
    int refreshes() const { return refreshes_; }

    // Controls (the row's).
    platform::Button* mEnableButton = nullptr;
    platform::Button* mMuteButton = nullptr;
    platform::Button* mSoloButton = nullptr;
    platform::PopUpButton* mLabelPopUp = nullptr;
    platform::Slider* mGainSlider = nullptr;
    platform::TextField* mGainText = nullptr;
    HorizontalMeteringView* mMeteringView = nullptr;

  private:
    DeviceChannelStrip() = default;
    void buildRow();
    // The layout of the enabled strips' labels, in channel order.
    std::vector<uint8_t> enabledLabelsLayout() const;

    SGAudioSettings* mParent = nullptr;
    uint32_t mChannelNumber = 0;
    std::unique_ptr<platform::View> ownedView_;
    platform::View* mStripView = nullptr;
    std::vector<float> mLevelsArray;
    bool haveLevels_ = false;
    uint32_t mMyIndex = 0;
    std::shared_ptr<platform::Timer> mUpdateMeterTimer;
    std::mutex mMutex;
    float level_ = 0, peak_ = 0;
    int refreshes_ = 0;
};
