#pragma once
// The audio channel: one grabber channel of type 'audi'. It gives typed access to the
// channel's properties, turns the grabber's property reports into notifications, lists the
// sound devices, and runs a chain of up to six effect units over the captured sound in
// place, before it is metered and written.
//
// Threads: the chain is changed and configured on the main thread and handed to the audio
// thread whole (an atomic pointer, the audio thread never waits for it); the pre-mix
// callback and the pull step run on the audio thread and neither lock nor allocate. The
// property reports arrive on the thread of the change and are posted there.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop/capture/SeqGrab.h"
#include "platform/au/effect_unit.h"

extern const char* const SGAudioDeviceListChangedNotification;
extern const char* const SGAudioOutputStreamFormatChangedNotification;
extern const char* const SGAudioRecordDeviceStreamFormatChangedNotification;
extern const char* const SGAudioRecordDeviceDiedNotification;
extern const char* const SGAudioRecordDeviceStreamFormatListChangedNotification;
extern const char* const SGAudioRecordDeviceInputSelectionNotification;
extern const char* const SGAudioRecordDeviceInputListChangedNotification;
extern const char* const SGAudioRecordDeviceInUseChangedNotification;
extern const char* const SGAudioRecordDeviceHoggedChangedNotification;
extern const char* const SGAudioPreviewDeviceStreamFormatChangedNotification;
extern const char* const SGAudioPreviewDeviceDiedNotification;
extern const char* const SGAudioPreviewDeviceStreamFormatListChangedNotification;
extern const char* const SGAudioPreviewDeviceOutputSelectionChangedNotification;
extern const char* const SGAudioPreviewDeviceOutputListChangedNotification;
extern const char* const SGAudioPreviewDeviceInUseChangedNotification;
extern const char* const SGAudioPreviewDeviceHoggedChangedNotification;

// What the channel's properties are read from and written to instead of the grabber (tests
// script devices, formats, statuses and reports with one). Main thread, as the properties.
class SGAudioPropertyLayer {
  public:
    virtual ~SGAudioPropertyLayer() = default;
    virtual long get(uint32_t propClass, uint32_t propID, size_t size, void* address, size_t* sizeUsed) = 0;
    virtual long set(uint32_t propClass, uint32_t propID, size_t size, const void* address) = 0;
    virtual long info(uint32_t propClass, uint32_t propID, uint32_t* type, size_t* size, uint32_t* flags) = 0;
};

class SGAudio : public SGChan {
  public:
    static constexpr uint32_t kMaxFXUnits = 6;
    using AudioUnit = platform::au::EffectUnit;

    // A new 'audi' channel, or one around an existing grabber channel (restored settings:
    // no new channel, no identity channel map); nothing, after a trace line, on failure.
    static std::shared_ptr<SGAudio> initWithSeqGrab(SeqGrab* grabber,
                                                    platform::capture::GrabberChannel* existing = nullptr);
    ~SGAudio() override;

    uint32_t channelType() const override { return platform::capture::SGAudioMediaType; }
    bool isAudioChannel() const override { return true; }
    std::string summaryString() const override;

    // Every device, and those that can record or preview; nothing when the list cannot be
    // read.
    std::optional<platform::capture::AudioDeviceList> deviceList() const;
    std::optional<platform::capture::AudioDeviceList> previewCapableDeviceList() const;
    std::optional<platform::capture::AudioDeviceList> recordCapableDeviceList() const;

    long setPropertyWithClass(uint32_t propClass, uint32_t propID, size_t size, const void* address);
    long getPropertyWithClass(uint32_t propClass, uint32_t propID, size_t size, void* address,
                              size_t* sizeUsed = nullptr) const;
    long getPropertyInfoWithClass(uint32_t propClass, uint32_t propID, uint32_t* type, size_t* size,
                                  uint32_t* flags) const;
    // Sends the property calls to the layer (none: the grabber again).
    void setPropertyLayer(std::shared_ptr<SGAudioPropertyLayer> layer) { layer_ = std::move(layer); }

    // Effect chain (main thread).
    AudioUnit* insertAUFXUnit(const platform::au::ComponentDescription* description);
    bool removeAUFXUnit(AudioUnit* unit);
    AudioUnit* const* fxUnits() const { return mFXUnits; }
    uint32_t fxUnitsCount() const { return mFXUnitsCount; }
    // The configuration pass: every unit gets the pre-mix format, the slice size, in-place
    // processing and its input; one that fails is removed and the scan starts again. Runs
    // on the main thread's next turn after an insert or a report that asks for it (and
    // whenever called).
    void configureFXUnits();
    bool doInitFXUnits() const { return mDoInitFXUnits.load(std::memory_order_acquire); }

    // The settings panel; its builder installs this (the channel opens nothing without it).
    static std::function<void(SGAudio&)>& settingsPanel();
    long showSettingsDialog() override;

    void notifyOfChangeInPropClass(uint32_t propClass, uint32_t propID);

    // Audio thread.
    platform::au::OSStatus sgAudioCallbackRender(uint32_t* flags, const platform::au::AudioTimeStamp* timeStamp,
                                                 uint32_t* numPackets, platform::au::AudioBufferList* buffer,
                                                 const void* packetDescs);
    platform::au::OSStatus fxUnitRender(uint32_t* flags, const platform::au::AudioTimeStamp* timeStamp, uint32_t bus,
                                        uint32_t numFrames, platform::au::AudioBufferList* buffer);
    // Render failures the audio thread counted; traced on the main thread.
    int renderErrors() const { return renderErrors_.load(std::memory_order_relaxed); }

  private:
    SGAudio() = default;
    bool init(SeqGrab* grabber, platform::capture::GrabberChannel* existing);
    // The chain the audio thread renders: units in slot order.
    struct Chain {
        AudioUnit* units[kMaxFXUnits] = {};
        uint32_t count = 0;
    };
    // Hands the audio thread a chain; on return it no longer renders the one before.
    void publish(bool withUnits);
    void traceRenderErrors();
    void scheduleConfiguration();

    std::atomic<int32_t> mPullUnitIndex{0};
    platform::au::AudioBufferList* mPullBuffer = nullptr;  // audio thread
    AudioUnit* mFXUnits[kMaxFXUnits] = {};
    uint32_t mFXUnitsCount = 0;
    std::atomic<bool> mDoInitFXUnits{false};
    std::shared_ptr<SGAudioPropertyLayer> layer_;
    std::atomic<bool> configurationPending_{false};

    Chain chains_[2];
    int nextChain_ = 0;
    std::atomic<const Chain*> active_{nullptr};
    std::atomic<bool> inCallback_{false};
    const Chain* rendering_ = nullptr;  // audio thread
    std::atomic<uint32_t> lastFrames_{0};
    std::atomic<int> renderErrors_{0};
    std::atomic<int32_t> lastRenderError_{0};
    int tracedErrors_ = 0;
};
