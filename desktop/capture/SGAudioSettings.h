#pragma once
// The audio capture settings panel: the modal panel in which one audio channel of the capture
// window is configured (record and preview devices, their inputs, outputs, formats and gains,
// hardware play-through, preview flags, play while recording, the movie's sound format, one
// strip per device channel). Every control acts on the channel at once; OK keeps the result,
// Cancel writes back the snapshot taken when the panel opened. While up, the panel runs its
// own preview of the channel and follows the channel's change notifications.
//
// Sections: [life] [services] [refresh] [lists] [actions] [output format] [notices] [outlets]
//
// Main thread only; the channel's reports may arrive on any thread and are queued here.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop/capture/DeviceChannelStrip.h"
#include "desktop/capture/SGAudio.h"
#include "desktop/capture/audio_formats.h"
#include "platform/appkit/appkit.h"

namespace platform {
class Timer;
struct Notification;
}  // namespace platform

class SGAudioSettings;

// What the "Output Format" dialog offers and starts from.
struct OutputFormatRequest {
    std::vector<uint32_t> encodings;   // format ids
    std::vector<uint32_t> layoutTags;  // the first with the input's channel count
    AudioStreamBasicDescription input;
    std::vector<uint8_t> inputLayout;
    AudioStreamBasicDescription current;  // the output format now
    std::string title = "Output Format";
};
// What the user chose.
struct OutputFormatChoice {
    AudioStreamBasicDescription format;
    std::vector<uint8_t> layout;  // an AudioChannelLayout; empty: none
    std::vector<uint8_t> cookie;
};
inline constexpr long userCanceledErr = -128;

class SGAudioSettings {
  public:
    static constexpr double kStripAreaHeight = 204;
    static constexpr double kPreviewPeriod = 0.05;
    static constexpr long kRetryStatus = -2200;

    // [life] None without a channel.
    static std::unique_ptr<SGAudioSettings> initWithSGChan(SGAudio* channel);
    ~SGAudioSettings();
    SGAudioSettings(const SGAudioSettings&) = delete;
    SGAudioSettings& operator=(const SGAudioSettings&) = delete;
    // Runs the panel modally; returns once it closed.
    void showPanel(platform::Control* sender);
    // OK and Cancel (told by the sender's title "Cancel").
    void closePanel(platform::Control* sender);
    // The dialog that chooses the output format: 0 with the choice, userCanceledErr, or an
    // error. The default is our own "Output Format" panel; tests put stand-ins here.
    using OutputFormatDialog = std::function<long(const OutputFormatRequest&, OutputFormatChoice&)>;
    static OutputFormatDialog& outputFormatDialog();
    // Makes the channel's "Settings" open this panel.
    static void install();

    // [services]
    SGAudio* sgchan() const { return mChan; }
    const std::vector<std::unique_ptr<DeviceChannelStrip>>& recDeviceChannelStrips() const {
        return mRecDeviceChannelStrips;
    }
    bool usingHardwareGainControls() const;
    int enabledChannelsCount() const;
    // The write every control uses: a write refused with -2200 is made once more with the
    // channel preview stopped around it.
    long setSGAudioPropertyWithClass(uint32_t propClass, uint32_t propID, size_t size, const void* address);
    void startChannelPreview();
    void stopChannelPreview();
    bool channelPreviewRunning() const { return mPreviewTimer != nullptr; }
    int channelPreviewStarts() const { return previewStarts_; }  // tests

    // [refresh] (each takes an ignored sender)
    void updateAllControls(platform::Control* = nullptr);
    void updateRecordDeviceControls(platform::Control* = nullptr);
    void updatePreviewDeviceControls(platform::Control* = nullptr);
    void updateOutputControls(platform::Control* = nullptr);
    void updateRecordDeviceMasterGainSlider(platform::Control* = nullptr);
    void updatePreviewDeviceMasterGainSlider(platform::Control* = nullptr);
    void updateUseHardwareGainControls(platform::Control* = nullptr);
    void updateHardwarePlaythruButton(platform::Control* = nullptr);
    void updatePlayWhileRecordingButton(platform::Control* = nullptr);
    void updatePreviewFlagsPopUp(platform::Control* = nullptr);
    void updateRecordDeviceChannelsBox(platform::Control* = nullptr);

    // [lists]
    void updateDevicesPopUp(platform::PopUpButton& popup, uint32_t propClass);
    void updateRecordDevicesPopUp(platform::Control* = nullptr);
    void updatePreviewDevicesPopUp(platform::Control* = nullptr);
    void updateInputOutputPopUp(platform::PopUpButton& popup, uint32_t propClass);
    void updateRecordDeviceInputPopUp(platform::Control* = nullptr);
    void updatePreviewDeviceOutputPopUp(platform::Control* = nullptr);
    void updateFormatPopUp(platform::PopUpButton& popup, uint32_t propClass);
    void updateRecordDeviceFormatPopUp(platform::Control* = nullptr);
    void updatePreviewDeviceFormatPopUp(platform::Control* = nullptr);

    // [actions]
    void selectRecordDevice(platform::Control* sender);
    void selectPreviewDevice(platform::Control* sender);
    void selectRecordInput(platform::Control* sender);
    void selectPreviewOutput(platform::Control* sender);
    void selectRecordDeviceFormat(platform::Control* sender);
    void selectPreviewDeviceFormat(platform::Control* sender);
    void setRecordMasterGain(platform::Control* sender);
    void toggleUseHardwareGainControls(platform::Control* sender);
    void setPreviewFlags(platform::Control* sender);
    void setPreviewMasterGain(platform::Control* sender);
    void toggleHardwarePlaythru(platform::Control* sender);
    void togglePlayWhileRecording(platform::Control* sender);
    void selectOutputFormat(platform::Control* sender);

    // [output format]
    void updateOutputFormat();
    long openAndConfigureStdAudio(OutputFormatRequest& request);
    void updateOutputFormatText(platform::Control* = nullptr);
    bool outputFormatWasSetByUser() const { return mOutputFormatWasSetByUser; }

    // [effects] The sheet of the channel's effect chain.
    void showFXPanel(platform::Control* sender);
    void addFXUnit(platform::Control* sender);
    void removeFXUnit(platform::Control* sender);
    void closeFXPanel(platform::Control* sender);
    void addFXUnitView(SGAudio::AudioUnit* unit);
    // The units whose views the sheet shows, top to bottom.
    std::vector<SGAudio::AudioUnit*> fxViewUnits() const;
    const std::vector<platform::au::Component>& fxItems() const { return fxItems_; }

    // [notices]
    void registerForNotifications(bool on);
    void sgAudioPropListener(const platform::Notification& notification);
    void recDeviceChannelsBoxWasScrolled();

    // [outlets] (made by the builder "SGAudioSettings")
    std::unique_ptr<platform::Window> ownedPanel_;
    platform::Window* mSettingsPanel = nullptr;
    platform::PopUpButton* mRecDevicesPopUp = nullptr;
    platform::PopUpButton* mRecDeviceInputsPopUp = nullptr;
    platform::PopUpButton* mRecDeviceFormatPopUp = nullptr;
    platform::Slider* mRecMasterGainSlider = nullptr;
    platform::TextField* mRecMasterGainText = nullptr;
    platform::Button* mUseHardwareGainButton = nullptr;
    platform::ScrollView* mRecDeviceChannelsScrollView = nullptr;
    platform::View* mRecDeviceChannelsContainerView = nullptr;
    platform::PopUpButton* mPrevDevicesPopUp = nullptr;
    // Says when a device list is empty because there is no device of its side.
    platform::TextField* mNoSoundDeviceText = nullptr;
    platform::PopUpButton* mPrevDeviceOutputsPopUp = nullptr;
    platform::PopUpButton* mPrevDeviceFormatPopUp = nullptr;
    platform::PopUpButton* mPreviewFlagsPopUp = nullptr;
    platform::Slider* mPrevMasterGainSlider = nullptr;
    platform::TextField* mPrevMasterGainText = nullptr;
    platform::Button* mHardPlaythruEnabledButton = nullptr;
    platform::Button* mPreviewWhileRecordingButton = nullptr;
    platform::Button* mOutputFormatButton = nullptr;
    platform::TextField* mOutputFormatText = nullptr;
    platform::Button* mFXPanelButton = nullptr;
    std::unique_ptr<platform::Window> mFXPanel;
    platform::PopUpButton* mAddFXButton = nullptr;
    platform::Button* mRemoveFXButton = nullptr;
    platform::ScrollView* mFXScrollView = nullptr;
    platform::View* mFXContainerView = nullptr;

  private:
    SGAudioSettings() = default;
    static void alert(const std::string& text);
    // Runs on the main thread's next turn, unless the panel went meanwhile.
    void onMain(std::function<void()> work);

    SGAudio* mChan = nullptr;
    std::optional<std::vector<uint8_t>> mSavedSettings;
    std::vector<std::unique_ptr<DeviceChannelStrip>> mRecDeviceChannelStrips;
    bool mGrabberWasRecording = false, mGrabberWasPreviewing = false, mGrabberWasPaused = false;
    std::shared_ptr<platform::Timer> mPreviewTimer;
    bool mOutputFormatWasSetByUser = false;
    bool running_ = false;
    int previewStarts_ = 0;
    std::string savedPath_;  // the grabber's movie file while the panel previews
    int32_t savedFlags_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    struct FXView {
        platform::View* view;
        SGAudio::AudioUnit* unit;
    };
    std::vector<FXView> fxViews_;  // chain order
    std::vector<platform::au::Component> fxItems_;  // the add pop-up's items after the placeholder
    bool fxRunning_ = false;

  public:
    platform::Size fxVisibleSize_;  // the effects area's visible size without scrollers (builder)
};

// Registers the builder "SGAudioSettings" and makes an audio channel's settings open the panel.
void registerAudioSettingsInterface();
