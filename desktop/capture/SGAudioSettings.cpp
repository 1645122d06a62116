// The audio capture settings panel: life, channel preview, refresh order, gains, play-through,
// flags, the strip area, the device/input/output/format lists, the output format and the
// channel's notices.
//
// Sections: [life] [services] [refresh] [lists] [actions] [output format] [notices] [effects]
#include "desktop/capture/SGAudioSettings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "desktop/sound-control/generic_editor.h"
#include "desktop/sound-input/AudioDevice.h"
#include "platform/au/au.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/runloop.h"

namespace cap = platform::capture;

namespace {

constexpr uint32_t audo = cap::kQTPropertyClass_SGAudio;
constexpr uint32_t audr = cap::kQTPropertyClass_SGAudioRecordDevice;
constexpr uint32_t audp = cap::kQTPropertyClass_SGAudioPreviewDevice;
constexpr uint32_t kMgan = cap::kQTSGAudioPropertyID_MasterGain;
constexpr uint32_t kUid = cap::kQTSGAudioPropertyID_DeviceUID;
constexpr uint32_t kFrmt = cap::kQTSGAudioPropertyID_StreamFormat;
constexpr uint32_t kFrmList = cap::kQTSGAudioPropertyID_StreamFormatList;
constexpr uint32_t kCmap = cap::kQTSGAudioPropertyID_ChannelMap;
constexpr uint32_t kClay = cap::kQTSGAudioPropertyID_ChannelLayout;
constexpr uint32_t kKuki = cap::kQTSGAudioPropertyID_MagicCookie;
constexpr uint32_t kSetu = cap::kQTSGAudioPropertyID_ChannelSettings;
constexpr uint32_t kLmet = cap::kQTSGAudioPropertyID_LevelMetersEnabled;
constexpr uint32_t kHard = cap::kQTSGAudioPropertyID_HardwarePlaythruEnabled;
constexpr uint32_t kDeva = cap::kQTSGAudioPropertyID_DeviceAttributes;
constexpr uint32_t kDeviceList = cap::kQTSGAudioPropertyID_DeviceListWithAttributes;
constexpr long kCannotReadNow = cap::kAudioPropertyUnknown;

#define SGA_TRACE(op, err) XELO_SG_TRACE(op, err)

std::string formatted(const char* fmt, long code) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, fmt, code);
    return buffer;
}
std::string formatted(const char* fmt, const std::string& text) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, fmt, text.c_str());
    return buffer;
}
std::string gainText(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value));
    return buffer;
}

}  // namespace

// [life] ---------------------------------------------------------------------------------------

std::unique_ptr<SGAudioSettings> SGAudioSettings::initWithSGChan(SGAudio* channel) {
    if (!channel) return nullptr;
    std::unique_ptr<SGAudioSettings> s(new SGAudioSettings);
    s->mChan = channel;
    if (!platform::loadNibNamed("SGAudioSettings", *s)) return nullptr;
    return s;
}

SGAudioSettings::~SGAudioSettings() {
    *alive_ = false;
    registerForNotifications(false);
    stopChannelPreview();
    for (auto& strip : mRecDeviceChannelStrips) strip->stopMetering();
    mRecDeviceChannelStrips.clear();
    mSavedSettings.reset();
}

void SGAudioSettings::install() {
    SGAudio::settingsPanel() = [](SGAudio& channel) {
        if (auto panel = initWithSGChan(&channel)) panel->showPanel(nullptr);
    };
}

void SGAudioSettings::showPanel(platform::Control*) {
    SeqGrab* g = mChan->grabber();
    if (!g) return;
    mGrabberWasRecording = g->isRecording();
    mGrabberWasPreviewing = g->isPreviewing();
    mGrabberWasPaused = g->isPaused();
    savedPath_ = g->capturePath();
    savedFlags_ = g->captureFlags();
    g->stop();

    std::vector<uint8_t> snapshot;
    if (mChan->getPropertyWithClass(audo, kSetu, sizeof snapshot, &snapshot) == 0) mSavedSettings = std::move(snapshot);

    // Meters run while the panel is up, wherever they were off.
    uint8_t meters[2] = {0, 0};
    const uint32_t meterClasses[2] = {audr, audo};
    for (int i = 0; i < 2; ++i) {
        mChan->getPropertyWithClass(meterClasses[i], kLmet, 1, &meters[i]);
        if (meters[i] != 1) {
            const uint8_t on = 1;
            setSGAudioPropertyWithClass(meterClasses[i], kLmet, 1, &on);
        }
    }

    int position = 0;
    for (size_t i = 0; i < g->channels().size(); ++i)
        if (g->channels()[i].get() == mChan) position = static_cast<int>(i) + 1;
    char title[64];
    std::snprintf(title, sizeof title, "Audio Settings (Channel %d)", position);
    mSettingsPanel->setTitle(title);

    updateAllControls();
    startChannelPreview();
    registerForNotifications(true);
    running_ = true;
    platform::ModalPanels::run(*mSettingsPanel, [this] { return running_; });
    if (running_) closePanel(nullptr);  // the run ended without a button: the changes stay
    mSettingsPanel->close();
    registerForNotifications(false);

    for (int i = 0; i < 2; ++i)
        if (meters[i] != 1) setSGAudioPropertyWithClass(meterClasses[i], kLmet, 1, &meters[i]);
    if (mGrabberWasRecording) {
        g->setCapturePath(savedPath_, savedFlags_);
        g->record();
    } else if (mGrabberWasPreviewing) {
        g->preview();
    }
    if (mGrabberWasPaused) g->pause();
}

void SGAudioSettings::closePanel(platform::Control* sender) {
    stopChannelPreview();
    auto* button = dynamic_cast<platform::Button*>(sender);
    if (button && button->title() == "Cancel" && mSavedSettings) {
        if (const long err = setSGAudioPropertyWithClass(audo, kSetu, sizeof *mSavedSettings, &*mSavedSettings))
            alert(formatted("Trouble restoring settings after cancel (%ld)", err));
    }
    mSavedSettings.reset();
    running_ = false;
}

void SGAudioSettings::alert(const std::string& text) {
    platform::Alert a;
    a.messageText = "Video";
    a.informativeText = text;
    a.runModal();
}

void SGAudioSettings::onMain(std::function<void()> work) {
    platform::RunLoop::main().perform([alive = alive_, work = std::move(work)] {
        if (*alive) work();
    });
}

// [services] -----------------------------------------------------------------------------------

bool SGAudioSettings::usingHardwareGainControls() const {
    return mUseHardwareGainButton && mUseHardwareGainButton->state() == platform::NSOnState;
}

int SGAudioSettings::enabledChannelsCount() const {
    return static_cast<int>(std::count_if(mRecDeviceChannelStrips.begin(), mRecDeviceChannelStrips.end(),
                                          [](const auto& s) { return s->isEnabled(); }));
}

long SGAudioSettings::setSGAudioPropertyWithClass(uint32_t propClass, uint32_t propID, size_t size,
                                                  const void* address) {
    long status = mChan->setPropertyWithClass(propClass, propID, size, address);
    if (status == kRetryStatus) {
        stopChannelPreview();
        status = mChan->setPropertyWithClass(propClass, propID, size, address);
        startChannelPreview();
    }
    return status;
}

void SGAudioSettings::startChannelPreview() {
    if (mPreviewTimer) return;
    SeqGrab* g = mChan->grabber();
    if (!g) return;
    ++previewStarts_;
    cap::Grabber& component = *g->seqGrabComponent();
    mPreviewTimer = platform::RunLoop::main().scheduleTimer(
        kPreviewPeriod, true,
        [&component](platform::Timer&) {
            if (const long err = component.idle(); err && err != cap::recordTimeReached)
                SGA_TRACE("-[SGAudioSettings idleTimer:]", err);
        },
        platform::kModalPanelRunLoopMode | platform::kEventTrackingRunLoopMode);
    // A preview that makes no movie, of the grabber's own channels.
    if (!component.isRunning()) {
        component.setDataRef({}, cap::seqGrabDontMakeMovie);
        if (const long err = component.startRecord()) SGA_TRACE("-[SGAudioSettings startChannelPreview]", err);
    }
}

void SGAudioSettings::stopChannelPreview() {
    if (!mPreviewTimer) return;
    mPreviewTimer->invalidate();
    mPreviewTimer.reset();
    if (SeqGrab* g = mChan->grabber(); g && g->isStopped()) g->seqGrabComponent()->stop();
}

// [refresh] ------------------------------------------------------------------------------------

void SGAudioSettings::updateAllControls(platform::Control*) {
    updateRecordDeviceControls();
    updatePreviewDeviceControls();
    updateOutputControls();
}

void SGAudioSettings::updateRecordDeviceControls(platform::Control*) {
    updateRecordDevicesPopUp();
    updateRecordDeviceInputPopUp();
    updateRecordDeviceFormatPopUp();
    // The slider takes the stage's gain before the hardware-gain state writes the slider's
    // value to the stage: otherwise every refresh (the panel's opening among them) would
    // reset the record gain to whatever the slider showed.
    updateRecordDeviceMasterGainSlider();
    updateUseHardwareGainControls();
    updateRecordDeviceMasterGainSlider();
    updateRecordDeviceChannelsBox();
}

void SGAudioSettings::updatePreviewDeviceControls(platform::Control*) {
    updatePlayWhileRecordingButton();
    togglePlayWhileRecording(mPreviewWhileRecordingButton);
    updatePreviewDevicesPopUp();
    updatePreviewDeviceOutputPopUp();
    updatePreviewDeviceFormatPopUp();
    updatePreviewDeviceMasterGainSlider();
    updateHardwarePlaythruButton();
    updatePreviewFlagsPopUp();
}

void SGAudioSettings::updateOutputControls(platform::Control*) { updateOutputFormatText(); }

void SGAudioSettings::updateRecordDeviceMasterGainSlider(platform::Control*) {
    float gain = 0;
    if (mChan->getPropertyWithClass(usingHardwareGainControls() ? audr : audo, kMgan, sizeof gain, &gain)) return;
    mRecMasterGainSlider->setFloatValue(gain);
    mRecMasterGainText->setStringValue(gainText(gain));
}

void SGAudioSettings::updatePreviewDeviceMasterGainSlider(platform::Control*) {
    float gain = 0;
    if (mChan->getPropertyWithClass(audp, kMgan, sizeof gain, &gain)) return;
    mPrevMasterGainSlider->setFloatValue(gain);
    mPrevMasterGainText->setStringValue(gainText(gain));
}

void SGAudioSettings::setRecordMasterGain(platform::Control*) {
    const float gain = mRecMasterGainSlider->floatValue();
    if (setSGAudioPropertyWithClass(usingHardwareGainControls() ? audr : audo, kMgan, sizeof gain, &gain) == 0)
        mRecMasterGainText->setStringValue(gainText(gain));
}

void SGAudioSettings::setPreviewMasterGain(platform::Control*) {
    const float gain = mPrevMasterGainSlider->floatValue();
    if (setSGAudioPropertyWithClass(audp, kMgan, sizeof gain, &gain) == 0)
        mPrevMasterGainText->setStringValue(gainText(gain));
}

void SGAudioSettings::updateUseHardwareGainControls(platform::Control*) {
    uint32_t flags = 0;
    const long err = mChan->getPropertyInfoWithClass(usingHardwareGainControls() ? audr : audo, kMgan, nullptr,
                                                     nullptr, &flags);
    if (err == 0 && (flags & cap::kComponentPropertyFlagCanGetNow)) {
        mRecMasterGainSlider->setEnabled(true);
        setRecordMasterGain(mRecMasterGainSlider);
    } else {
        mRecMasterGainSlider->setEnabled(false);
        mRecMasterGainText->setStringValue("N/A");
    }
}

void SGAudioSettings::toggleUseHardwareGainControls(platform::Control*) {
    // The slider's value goes to the newly chosen stage; the refresh then reads it back.
    updateUseHardwareGainControls();
    updateRecordDeviceFormatPopUp();
    updateRecordDevicesPopUp();
    updateRecordDeviceInputPopUp();
    updateRecordDeviceMasterGainSlider();
    updateRecordDeviceChannelsBox();
}

void SGAudioSettings::updateHardwarePlaythruButton(platform::Control*) {
    cap::AudioDeviceAttributes device;
    if (const long err = mChan->getPropertyWithClass(audr, kDeva, sizeof device, &device)) {
        SGA_TRACE("-[SGAudioSettings updateHardwarePlaythruButton:]", err);
        return;
    }
    const bool can = device.supportsHardwarePlaythru;
    mHardPlaythruEnabledButton->setEnabled(can);
    if (!can) {
        mHardPlaythruEnabledButton->setState(platform::NSOffState);
        return;
    }
    uint8_t on = 0;
    if (const long err = mChan->getPropertyWithClass(audr, kHard, 1, &on))
        SGA_TRACE("-[SGAudioSettings updateHardwarePlaythruButton:]", err);
    else
        mHardPlaythruEnabledButton->setState(on ? platform::NSOnState : platform::NSOffState);
}

void SGAudioSettings::toggleHardwarePlaythru(platform::Control*) {
    const bool on = mHardPlaythruEnabledButton->state() == platform::NSOnState;
    if (on) {
        std::string record, preview;
        long err = mChan->getPropertyWithClass(audr, kUid, sizeof record, &record);
        if (!err) err = mChan->getPropertyWithClass(audp, kUid, sizeof preview, &preview);
        // Monitoring goes through the recording device itself.
        if (!err && record != preview) err = setSGAudioPropertyWithClass(audp, kUid, sizeof record, &record);
        if (err) {
            SGA_TRACE("-[SGAudioSettings toggleHardwarePlaythru:]", err);
            return;
        }
    }
    const uint8_t value = on ? 1 : 0;
    if (const long err = setSGAudioPropertyWithClass(audr, kHard, 1, &value)) {
        SGA_TRACE("-[SGAudioSettings toggleHardwarePlaythru:]", err);
        return;
    }
    updateAllControls();
}

void SGAudioSettings::updatePlayWhileRecordingButton(platform::Control*) {
    mPreviewWhileRecordingButton->setState((mChan->usage() & cap::seqGrabPlayDuringRecord) ? platform::NSOnState
                                                                                           : platform::NSOffState);
}

void SGAudioSettings::togglePlayWhileRecording(platform::Control*) {
    const int32_t usage = mChan->usage();
    mChan->setUsage(mPreviewWhileRecordingButton->state() == platform::NSOnState
                        ? (usage | cap::seqGrabPlayDuringRecord)
                        : (usage & ~cap::seqGrabPlayDuringRecord));
}

void SGAudioSettings::updatePreviewFlagsPopUp(platform::Control*) {
    mPreviewFlagsPopUp->selectItemWithTag(mChan->previewFlags());
}

void SGAudioSettings::setPreviewFlags(platform::Control*) {
    const int flags = mPreviewFlagsPopUp->selectedTag();
    if (flags == mChan->previewFlags()) return;
    stopChannelPreview();
    mChan->setPreviewFlags(flags);
    startChannelPreview();
}

void SGAudioSettings::updateRecordDeviceChannelsBox(platform::Control*) {
    AudioStreamBasicDescription format;
    if (const long err = mChan->getPropertyWithClass(audr, kFrmt, sizeof format, &format)) {
        SGA_TRACE("-[SGAudioSettings updateRecordDeviceChannelsBox:]", err);
        alert(formatted("Trouble creating channel UI (Error %ld)", err));
        return;
    }
    const auto n = static_cast<int>(format.mChannelsPerFrame);
    if (static_cast<int>(mRecDeviceChannelStrips.size()) != n) {
        const double h = 4 + DeviceChannelStrip::kHeight * n;
        std::vector<int32_t> map;
        bool haveMap = false;
        size_t mapSize = 0;
        if (mChan->getPropertyInfoWithClass(audr, kCmap, nullptr, &mapSize, nullptr) == 0 && mapSize > 0) {
            map.resize(mapSize / 4);
            haveMap = mChan->getPropertyWithClass(audr, kCmap, mapSize, map.data()) == 0;
        }
        for (auto& strip : mRecDeviceChannelStrips) strip->stopMetering();
        mRecDeviceChannelStrips.clear();
        const double width = mRecDeviceChannelsScrollView->contentRect().size.width;
        const double H = std::max(h, kStripAreaHeight);
        mRecDeviceChannelsContainerView->setFrameSize({width, H});
        // The top of the strips shows: channel 0 first.
        mRecDeviceChannelsScrollView->scrollToPoint({0, h > kStripAreaHeight ? h - kStripAreaHeight : 0});
        for (int c = n - 1; c >= 0; --c) {
            auto strip = DeviceChannelStrip::initWithSGAudioSettings(*this, c);
            std::unique_ptr<platform::View> view = strip->takeDeviceChannelStripView();
            view->setFrame(platform::NSMakeRect(0, H - h + DeviceChannelStrip::kHeight * (n - 1 - c), width,
                                                DeviceChannelStrip::kHeight));
            mRecDeviceChannelsContainerView->addSubview(std::move(view));
            if (haveMap && std::find(map.begin(), map.end(), c) == map.end()) strip->setEnabled(false);
            mRecDeviceChannelStrips.insert(mRecDeviceChannelStrips.begin(), std::move(strip));
        }
    }
    for (auto& strip : mRecDeviceChannelStrips) strip->updateAllUI();
}

// [lists] --------------------------------------------------------------------------------------

void SGAudioSettings::updateDevicesPopUp(platform::PopUpButton& popup, uint32_t propClass) {
    cap::AudioDeviceList devices;
    std::string current;
    long err = mChan->getPropertyWithClass(audo, kDeviceList, sizeof devices, &devices);
    if (!err) err = mChan->getPropertyWithClass(propClass, kUid, sizeof current, &current);
    if (err) {
        SGA_TRACE("-[SGAudioSettings updateDevicesPopUp:withClass:]", err);
        alert(formatted("Trouble updating device list (Error %ld)", err));
        return;
    }
    popup.removeAllItems();
    int selected = -1;
    const int32_t self = cap::currentProcessID();
    for (size_t i = 0; i < devices.size(); ++i) {
        const cap::AudioDeviceAttributes& d = devices[i];
        if (!(propClass == audr ? d.canRecord : d.canPreview)) continue;
        std::string title = d.name;
        if (d.alive && d.hogged != -1 && d.hogged != self) {
            char note[64];
            std::snprintf(note, sizeof note, " [hogged by %ld]", static_cast<long>(d.hogged));
            title += note;
        }
        platform::MenuItem* item = popup.addItemWithTitle(title);
        item->setTag(static_cast<int>(i));
        item->setEnabled(d.alive);
        if (d.uid == current) selected = popup.numberOfItems() - 1;
    }
    popup.selectItemAtIndex(selected);
    if (mNoSoundDeviceText && mRecDevicesPopUp && mPrevDevicesPopUp)
        mNoSoundDeviceText->setStringValue(noSoundDeviceText(mRecDevicesPopUp->numberOfItems() == 0,
                                                             mPrevDevicesPopUp->numberOfItems() == 0));
}

void SGAudioSettings::updateRecordDevicesPopUp(platform::Control*) { updateDevicesPopUp(*mRecDevicesPopUp, audr); }
void SGAudioSettings::updatePreviewDevicesPopUp(platform::Control*) { updateDevicesPopUp(*mPrevDevicesPopUp, audp); }

namespace {
struct IoKeys {
    uint32_t selection, list;
};
IoKeys ioKeys(uint32_t propClass) {
    return propClass == audr ? IoKeys{cap::kQTSGAudioPropertyID_InputSelection,
                                      cap::kQTSGAudioPropertyID_InputListWithAttributes}
                             : IoKeys{cap::kQTSGAudioPropertyID_OutputSelection,
                                      cap::kQTSGAudioPropertyID_OutputListWithAttributes};
}
uint32_t entryID(const cap::AudioDeviceAttributes& entry) {
    return static_cast<uint32_t>(std::strtoul(entry.uid.c_str(), nullptr, 10));
}
}  // namespace

void SGAudioSettings::updateInputOutputPopUp(platform::PopUpButton& popup, uint32_t propClass) {
    const IoKeys keys = ioKeys(propClass);
    popup.removeAllItems();
    uint32_t selection = 0;
    if (mChan->getPropertyWithClass(propClass, keys.selection, sizeof selection, &selection)) {
        popup.addItemWithTitle("None");
        popup.selectItemAtIndex(0);
        popup.setEnabled(false);
        return;
    }
    cap::AudioDeviceList entries;
    if (const long err = mChan->getPropertyWithClass(propClass, keys.list, sizeof entries, &entries)) {
        SGA_TRACE("-[SGAudioSettings updateInputOutputPopUp:withClass:]", err);
        alert(formatted("Trouble updating input list (Error %ld)", err));
        return;
    }
    popup.setEnabled(true);
    int selected = -1;
    for (const auto& entry : entries) {
        popup.addItemWithTitle(entry.name);
        if (entryID(entry) == selection) selected = popup.numberOfItems() - 1;
    }
    popup.selectItemAtIndex(selected);
}

void SGAudioSettings::updateRecordDeviceInputPopUp(platform::Control*) {
    updateInputOutputPopUp(*mRecDeviceInputsPopUp, audr);
}
void SGAudioSettings::updatePreviewDeviceOutputPopUp(platform::Control*) {
    updateInputOutputPopUp(*mPrevDeviceOutputsPopUp, audp);
}

namespace {
// The formats a device offers; the status of the first step that failed.
long readFormatList(const SGAudio& channel, uint32_t propClass, std::vector<AudioStreamBasicDescription>& out) {
    size_t size = 0;
    uint32_t flags = 0;
    if (const long err = channel.getPropertyInfoWithClass(propClass, kFrmList, nullptr, &size, &flags)) return err;
    if (!(flags & cap::kComponentPropertyFlagCanGetNow)) return kCannotReadNow;
    out.assign(size / sizeof(AudioStreamBasicDescription), {});
    if (out.empty()) return 0;
    return channel.getPropertyWithClass(propClass, kFrmList, out.size() * sizeof(AudioStreamBasicDescription),
                                        out.data());
}
}  // namespace

void SGAudioSettings::updateFormatPopUp(platform::PopUpButton& popup, uint32_t propClass) {
    popup.removeAllItems();
    AudioStreamBasicDescription current;
    std::vector<AudioStreamBasicDescription> formats;
    long err = mChan->getPropertyWithClass(propClass, kFrmt, sizeof current, &current);
    if (!err) err = readFormatList(*mChan, propClass, formats);
    if (err) {
        SGA_TRACE("-[SGAudioSettings updateFormatPopUp:withClass:]", err);
        alert(formatted("Trouble updating format list (Error %ld)", err));
        return;
    }
    int selected = -1;
    for (const auto& f : formats) {
        popup.addItemWithTitle(formatSummary(f));
        if (sameFormat(f, current)) selected = popup.numberOfItems() - 1;
    }
    popup.selectItemAtIndex(selected);
}

void SGAudioSettings::updateRecordDeviceFormatPopUp(platform::Control*) {
    updateFormatPopUp(*mRecDeviceFormatPopUp, audr);
}
void SGAudioSettings::updatePreviewDeviceFormatPopUp(platform::Control*) {
    updateFormatPopUp(*mPrevDeviceFormatPopUp, audp);
}

// [actions] ------------------------------------------------------------------------------------

namespace {
std::optional<cap::AudioDeviceAttributes> chosenDevice(const SGAudio& channel, const platform::PopUpButton& popup) {
    const platform::MenuItem* item = popup.selectedItem();
    if (!item) return std::nullopt;
    cap::AudioDeviceList devices;
    if (channel.getPropertyWithClass(audo, kDeviceList, sizeof devices, &devices)) return std::nullopt;
    if (item->tag() < 0 || static_cast<size_t>(item->tag()) >= devices.size()) return std::nullopt;
    return devices[static_cast<size_t>(item->tag())];
}
}  // namespace

void SGAudioSettings::selectRecordDevice(platform::Control*) {
    const auto device = chosenDevice(*mChan, *mRecDevicesPopUp);
    if (!device) return;
    std::string current;
    if (const long err = mChan->getPropertyWithClass(audr, kUid, sizeof current, &current)) {
        SGA_TRACE("-[SGAudioSettings selectRecordDevice:]", err);
        return;
    }
    if (current == device->uid) return;
    stopChannelPreview();
    long err = setSGAudioPropertyWithClass(audr, kUid, sizeof device->uid, &device->uid);
    // The layouts and the cookie belonged to the device before.
    if (!err) err = mChan->setPropertyWithClass(audr, kClay, 0, nullptr);
    if (!err) err = mChan->setPropertyWithClass(audo, kClay, 0, nullptr);
    if (!err) err = mChan->setPropertyWithClass(audo, kKuki, 0, nullptr);
    if (err) {
        SGA_TRACE("-[SGAudioSettings selectRecordDevice:]", err);
        return;
    }
    startChannelPreview();
    updateRecordDeviceControls();
}

void SGAudioSettings::selectPreviewDevice(platform::Control*) {
    const auto device = chosenDevice(*mChan, *mPrevDevicesPopUp);
    if (!device) return;
    const float gain = mPrevMasterGainSlider->floatValue();
    stopChannelPreview();
    long err = setSGAudioPropertyWithClass(audp, kUid, sizeof device->uid, &device->uid);
    // The new device plays at the gain shown.
    if (!err) err = setSGAudioPropertyWithClass(audp, kMgan, sizeof gain, &gain);
    if (err) {
        SGA_TRACE("-[SGAudioSettings selectPreviewDevice:]", err);
        return;
    }
    startChannelPreview();
    updatePreviewDeviceControls();
}

namespace {
void selectEntry(SGAudioSettings& s, SGAudio& channel, const platform::PopUpButton& popup, uint32_t propClass) {
    const IoKeys keys = ioKeys(propClass);
    cap::AudioDeviceList entries;
    if (const long err = channel.getPropertyWithClass(propClass, keys.list, sizeof entries, &entries)) {
        SGA_TRACE("-[SGAudioSettings selectRecordInput:]", err);
        return;
    }
    const int index = popup.indexOfSelectedItem();
    if (index < 0 || static_cast<size_t>(index) >= entries.size()) return;
    const uint32_t id = entryID(entries[static_cast<size_t>(index)]);
    if (const long err = s.setSGAudioPropertyWithClass(propClass, keys.selection, sizeof id, &id))
        SGA_TRACE("-[SGAudioSettings selectRecordInput:]", err);
}
void selectFormat(SGAudioSettings& s, SGAudio& channel, const platform::PopUpButton& popup, uint32_t propClass) {
    std::vector<AudioStreamBasicDescription> formats;
    if (const long err = readFormatList(channel, propClass, formats)) {
        SGA_TRACE("-[SGAudioSettings selectRecordDeviceFormat:]", err);
        return;
    }
    const int index = popup.indexOfSelectedItem();
    if (index < 0 || static_cast<size_t>(index) >= formats.size()) return;
    if (const long err = s.setSGAudioPropertyWithClass(propClass, kFrmt, sizeof(AudioStreamBasicDescription),
                                                       &formats[static_cast<size_t>(index)]))
        SGA_TRACE("-[SGAudioSettings selectRecordDeviceFormat:]", err);
}
}  // namespace

void SGAudioSettings::selectRecordInput(platform::Control*) { selectEntry(*this, *mChan, *mRecDeviceInputsPopUp, audr); }
void SGAudioSettings::selectPreviewOutput(platform::Control*) {
    selectEntry(*this, *mChan, *mPrevDeviceOutputsPopUp, audp);
}
void SGAudioSettings::selectRecordDeviceFormat(platform::Control*) {
    selectFormat(*this, *mChan, *mRecDeviceFormatPopUp, audr);
}
void SGAudioSettings::selectPreviewDeviceFormat(platform::Control*) {
    selectFormat(*this, *mChan, *mPrevDeviceFormatPopUp, audp);
}

// [output format] ------------------------------------------------------------------------------

void SGAudioSettings::updateOutputFormat() {
    if (mOutputFormatWasSetByUser) return;
    AudioStreamBasicDescription format;
    if (const long err = mChan->getPropertyWithClass(audr, kFrmt, sizeof format, &format)) {
        SGA_TRACE("-[SGAudioSettings updateOutputFormat]", err);
        return;
    }
    size_t mapSize = 0;
    if (const long err = mChan->getPropertyInfoWithClass(audr, kCmap, nullptr, &mapSize, nullptr)) {
        SGA_TRACE("-[SGAudioSettings updateOutputFormat]", err);
        return;
    }
    reduceToChannelMap(format, mapSize);
    makeASBDMovieSafe(&format);
    setSGAudioPropertyWithClass(audo, kFrmt, sizeof format, &format);
    size_t layoutSize = 0;
    if (mChan->getPropertyInfoWithClass(audr, kClay, nullptr, &layoutSize, nullptr) == 0 && layoutSize > 0) {
        std::vector<uint8_t> layout(layoutSize);
        if (mChan->getPropertyWithClass(audr, kClay, layoutSize, layout.data()) == 0)
            setSGAudioPropertyWithClass(audo, kClay, layout.size(), layout.data());
    }
}

long SGAudioSettings::openAndConfigureStdAudio(OutputFormatRequest& request) {
    AudioStreamBasicDescription input;
    if (const long err = mChan->getPropertyWithClass(audr, kFrmt, sizeof input, &input)) {
        SGA_TRACE("-[SGAudioSettings openAndConfigureStdAudio:]", err);
        return err;
    }
    size_t mapSize = 0;
    if (const long err = mChan->getPropertyInfoWithClass(audr, kCmap, nullptr, &mapSize, nullptr)) {
        SGA_TRACE("-[SGAudioSettings openAndConfigureStdAudio:]", err);
        return err;
    }
    reduceToChannelMap(input, mapSize);
    request.encodings.assign(kOutputEncodings.begin(), kOutputEncodings.end());
    const auto tags = outputLayoutTagsFor(input.mChannelsPerFrame);
    request.layoutTags.assign(tags.begin(), tags.end());
    request.input = input;
    size_t layoutSize = 0;
    request.inputLayout.clear();
    if (mChan->getPropertyInfoWithClass(audr, kClay, nullptr, &layoutSize, nullptr) == 0 && layoutSize > 0) {
        request.inputLayout.resize(layoutSize);
        if (const long err = mChan->getPropertyWithClass(audr, kClay, layoutSize, request.inputLayout.data())) {
            SGA_TRACE("-[SGAudioSettings openAndConfigureStdAudio:]", err);
            return err;
        }
    }
    if (const long err = mChan->getPropertyWithClass(audo, kFrmt, sizeof request.current, &request.current)) {
        SGA_TRACE("-[SGAudioSettings openAndConfigureStdAudio:]", err);
        return err;
    }
    request.title = "Output Format";
    return 0;
}

void SGAudioSettings::selectOutputFormat(platform::Control*) {
    OutputFormatRequest request;
    long status = openAndConfigureStdAudio(request);
    if (status == 0) {
        OutputFormatChoice choice;
        const OutputFormatDialog dialog = outputFormatDialog();
        status = dialog ? dialog(request, choice) : userCanceledErr;
        if (status == 0) {
            stopChannelPreview();
            status = mChan->setPropertyWithClass(audo, kFrmt, sizeof choice.format, &choice.format);
            if (!status)
                status = mChan->setPropertyWithClass(audo, kClay, choice.layout.size(),
                                                     choice.layout.empty() ? nullptr : choice.layout.data());
            if (!status)
                status = mChan->setPropertyWithClass(audo, kKuki, choice.cookie.size(),
                                                     choice.cookie.empty() ? nullptr : choice.cookie.data());
            if (status) {
                SGA_TRACE("-[SGAudioSettings selectOutputFormat:]", status);
            } else {
                startChannelPreview();
                mOutputFormatWasSetByUser = true;
                updateOutputFormatText();
                for (auto& strip : mRecDeviceChannelStrips) strip->updateAllUI();
            }
        }
    }
    if (status != 0 && status != userCanceledErr) alert(formatted("Trouble setting output format (Error %ld)", status));
}

void SGAudioSettings::updateOutputFormatText(platform::Control*) {
    AudioStreamBasicDescription format;
    if (const long err = mChan->getPropertyWithClass(audo, kFrmt, sizeof format, &format)) {
        SGA_TRACE("-[SGAudioSettings updateOutputFormatText:]", err);
        alert(formatted("Trouble updating output format (Error %ld)", err));
        return;
    }
    mOutputFormatText->setStringValue(formatSummary(format));
}

// [notices] ------------------------------------------------------------------------------------

void SGAudioSettings::registerForNotifications(bool on) {
    auto& center = platform::NotificationCenter::defaultCenter();
    center.removeObserver(this);
    if (on)
        center.addObserver(
            this, "", [this](const platform::Notification& n) { sgAudioPropListener(n); }, mChan);
}

void SGAudioSettings::sgAudioPropListener(const platform::Notification& n) {
    const std::string name = n.name;
    auto is = [&name](const char* candidate) { return name == candidate; };
    std::function<void()> work;
    if (is(SGAudioDeviceListChangedNotification)) {
        work = [this] {
            updateRecordDevicesPopUp();
            updatePreviewDevicesPopUp();
        };
    } else if (is(SGAudioRecordDeviceDiedNotification) || is(SGAudioPreviewDeviceDiedNotification)) {
        const bool record = is(SGAudioRecordDeviceDiedNotification);
        work = [this, record] {
            platform::PopUpButton& popup = record ? *mRecDevicesPopUp : *mPrevDevicesPopUp;
            platform::MenuItem* item = popup.selectedItem();
            const std::string title = item ? item->title() : std::string();
            if (item) item->setEnabled(false);
            alert(formatted(record ? "\"%s\" disappeared.  Please select a new record device."
                                   : "\"%s\" disappeared.  Please select a new preview device.",
                            title));
        };
    } else if (is(SGAudioRecordDeviceHoggedChangedNotification)) {
        work = [this] { updateRecordDevicesPopUp(); };
    } else if (is(SGAudioRecordDeviceStreamFormatChangedNotification)) {
        work = [this] {
            updateRecordDeviceFormatPopUp();
            updateRecordDeviceChannelsBox();
        };
    } else if (is(SGAudioRecordDeviceStreamFormatListChangedNotification)) {
        work = [this] { updateRecordDeviceFormatPopUp(); };
    } else if (is(SGAudioRecordDeviceInputSelectionNotification) || is(SGAudioRecordDeviceInputListChangedNotification)) {
        work = [this] { updateRecordDeviceInputPopUp(); };
    } else if (is(SGAudioPreviewDeviceHoggedChangedNotification)) {
        work = [this] { updatePreviewDevicesPopUp(); };
    } else if (is(SGAudioPreviewDeviceStreamFormatChangedNotification) ||
               is(SGAudioPreviewDeviceStreamFormatListChangedNotification)) {
        work = [this] { updatePreviewDeviceFormatPopUp(); };
    } else if (is(SGAudioPreviewDeviceOutputSelectionChangedNotification) ||
               is(SGAudioPreviewDeviceOutputListChangedNotification)) {
        work = [this] { updatePreviewDeviceOutputPopUp(); };
    } else if (is(SGAudioOutputStreamFormatChangedNotification)) {
        work = [this] { updateOutputFormatText(); };
    }
    // Reports come on the thread of the change; the panel answers on the main thread.
    if (work) onMain(std::move(work));
}

void SGAudioSettings::recDeviceChannelsBoxWasScrolled() {
    for (auto& strip : mRecDeviceChannelStrips) strip->updateAllUI();
}

// [effects] ------------------------------------------------------------------------------------

namespace {
constexpr const char* kSelectAnEffect = "(Select an effect)";
}  // namespace

std::vector<SGAudio::AudioUnit*> SGAudioSettings::fxViewUnits() const {
    std::vector<SGAudio::AudioUnit*> units;
    for (const FXView& v : fxViews_) units.push_back(v.unit);
    return units;
}

void SGAudioSettings::showFXPanel(platform::Control*) {
    mAddFXButton->removeAllItems();
    mAddFXButton->addItemWithTitle(kSelectAnEffect)->setTag(-1);
    mAddFXButton->selectItemAtIndex(0);
    // Each item names its own plug-in: two effects of one kind stay apart.
    fxItems_ = platform::au::installedUnits(platform::au::kAudioUnitType_Effect);
    for (size_t i = 0; i < fxItems_.size(); ++i)
        mAddFXButton->addItemWithTitle(fxItems_[i].name)->setTag(static_cast<int>(i));
    for (uint32_t i = 0; i < mChan->fxUnitsCount(); ++i) addFXUnitView(mChan->fxUnits()[i]);
    if (mChan->fxUnitsCount() == 0) mRemoveFXButton->setEnabled(false);
    fxRunning_ = true;
    platform::ModalPanels::run(*mFXPanel, [this] { return fxRunning_; });
    if (fxRunning_) closeFXPanel(nullptr);
}

void SGAudioSettings::closeFXPanel(platform::Control*) {
    fxRunning_ = false;
    // The views go; the units stay in the chain and keep processing.
    for (FXView& v : fxViews_)
        if (v.view->superview()) v.view->removeFromSuperview();
    fxViews_.clear();
    mFXPanel->close();
}

void SGAudioSettings::addFXUnit(platform::Control*) {
    const platform::MenuItem* item = mAddFXButton->selectedItem();
    if (!item || item->title() == kSelectAnEffect) return;
    const int index = item->tag();
    if (index < 0 || static_cast<size_t>(index) >= fxItems_.size()) return;
    platform::au::ComponentDescription description;
    description.componentType = platform::au::kAudioUnitType_Effect;
    description.plugin = fxItems_[static_cast<size_t>(index)].uri;
    stopChannelPreview();
    if (SGAudio::AudioUnit* unit = mChan->insertAUFXUnit(&description)) {
        // Configured now, so that its editor can show the plug-in's parameters; a unit the
        // channel cannot run is taken out again by the configuration.
        mChan->configureFXUnits();
        bool kept = false;
        for (uint32_t i = 0; i < mChan->fxUnitsCount(); ++i) kept = kept || mChan->fxUnits()[i] == unit;
        if (kept) addFXUnitView(unit);
    }
    startChannelPreview();
    mAddFXButton->selectItemAtIndex(0);
    if (mChan->fxUnitsCount() >= SGAudio::kMaxFXUnits) mAddFXButton->setEnabled(false);
    mRemoveFXButton->setEnabled(true);
}

void SGAudioSettings::removeFXUnit(platform::Control*) {
    if (fxViews_.empty()) return;
    const FXView last = fxViews_.back();
    fxViews_.pop_back();
    std::unique_ptr<platform::View> gone = last.view->removeFromSuperview();
    // The visible area without scrollers: the size the stack never goes below.
    const platform::Size visible = fxVisibleSize_;
    double width = visible.width, height = 0;
    for (const FXView& v : fxViews_) {
        width = std::max(width, v.view->frame().size.width);
        height += v.view->frame().size.height;
    }
    height = std::max(height, visible.height);
    const platform::Size old = mFXContainerView->frame().size;
    if (old.width != width || old.height != height) {
        mFXContainerView->setFrameSize({width, height});
        // The views keep their distance from the container's top edge.
        for (const FXView& v : fxViews_)
            v.view->setFrameOrigin({v.view->frame().origin.x, v.view->frame().origin.y + height - old.height});
        mFXContainerView->setNeedsDisplay();
    }
    stopChannelPreview();
    mChan->removeAUFXUnit(last.unit);
    mAddFXButton->setEnabled(true);
    if (mChan->fxUnitsCount() == 0) mRemoveFXButton->setEnabled(false);
    startChannelPreview();
}

void SGAudioSettings::addFXUnitView(SGAudio::AudioUnit* unit) {
    if (!unit) return;
    // The unit's title above its parameters, expert ones too.
    std::unique_ptr<platform::View> editor;
    if (platform::au::Unit* plugin = unit->unit()) editor = genericEditorForUnit(*plugin);
    const double editorWidth = editor ? editor->frame().size.width : 300;
    const double editorHeight = editor ? editor->frame().size.height : 0;
    auto view = std::make_unique<platform::View>(platform::NSMakeRect(0, 0, editorWidth, editorHeight + 24));
    view->setIdentifier("fx:" + unit->component().name);
    view->addSubview(platform::TextField::label(platform::NSMakeRect(8, editorHeight + 2, editorWidth - 16, 20),
                                                unit->component().name));
    if (editor) view->addSubview(std::move(editor));
    const platform::Size v = view->frame().size;
    const platform::Size c = mFXContainerView->frame().size;
    double needed = std::max(c.width, v.width), existing = 0;
    for (const FXView& f : fxViews_) {
        needed = std::max(needed, f.view->frame().size.width);
        existing += f.view->frame().size.height;
    }
    const double free = c.height - v.height - existing;
    platform::Size size = c;
    if (needed > c.width) size.width = needed;
    if (free < 0) size.height = c.height - free;
    if (size.width != c.width || size.height != c.height) {
        mFXContainerView->setFrameSize(size);
        mFXScrollView->scrollToPoint({0, 0});  // the newest view, at the bottom
    }
    if (size.height != c.height) {
        double top = size.height;
        for (const FXView& f : fxViews_) {
            top -= f.view->frame().size.height;
            f.view->setFrameOrigin({f.view->frame().origin.x, top});
        }
    }
    view->setFrameOrigin({0, free >= 0 ? free : 0});
    platform::View* placed = mFXContainerView->addSubview(std::move(view));
    fxViews_.push_back({placed, unit});
    mFXContainerView->setNeedsDisplay();
}
