// The device channel strip: its row, refresh, metering, gains with mute and solo, labels and
// taking channels in and out; the channel layouts and label names.
#include "desktop/capture/DeviceChannelStrip.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>

#include "desktop/capture/SGAudioSettings.h"
#include "platform/foundation/runloop.h"
#include "platform/media/movie_writer.h"

namespace cap = platform::capture;

namespace {

constexpr uint32_t audo = cap::kQTPropertyClass_SGAudio;
constexpr uint32_t audr = cap::kQTPropertyClass_SGAudioRecordDevice;
constexpr uint32_t kCgan = cap::kQTSGAudioPropertyID_PerChannelGain;
constexpr uint32_t kCmap = cap::kQTSGAudioPropertyID_ChannelMap;
constexpr uint32_t kClay = cap::kQTSGAudioPropertyID_ChannelLayout;
constexpr float kNoLevel = -std::numeric_limits<float>::max();

std::string gainReadout(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value));
    return buffer;
}

void put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
uint32_t get32(const std::vector<uint8_t>& b, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(b[at + static_cast<size_t>(i)]) << (8 * i);
    return v;
}

// The channel map of the record device; nothing when it cannot be read.
std::optional<std::vector<int32_t>> readMap(const SGAudio& channel) {
    size_t size = 0;
    if (channel.getPropertyInfoWithClass(audr, kCmap, nullptr, &size, nullptr)) return std::nullopt;
    std::vector<int32_t> map(size / 4);
    if (size && channel.getPropertyWithClass(audr, kCmap, size, map.data())) return std::nullopt;
    return map;
}

}  // namespace

// ---- Layouts and labels ----------------------------------------------------------------------

std::vector<uint8_t> ChannelLayout::toBytes() const {
    std::vector<uint8_t> b;
    put32(b, tag);
    put32(b, bitmap);
    put32(b, static_cast<uint32_t>(labels.size()));
    for (int32_t label : labels) {
        put32(b, static_cast<uint32_t>(label));
        for (int i = 0; i < 4; ++i) put32(b, 0);  // flags and the three coordinates
    }
    return b;
}

ChannelLayout ChannelLayout::fromBytes(const std::vector<uint8_t>& bytes) {
    ChannelLayout l;
    if (bytes.size() < 12) return l;
    l.tag = get32(bytes, 0);
    l.bitmap = get32(bytes, 4);
    const uint32_t n = get32(bytes, 8);
    for (uint32_t i = 0; i < n && 12 + 20 * (i + 1) <= bytes.size(); ++i)
        l.labels.push_back(static_cast<int32_t>(get32(bytes, 12 + 20 * i)));
    return l;
}

bool ChannelLayout::expand() {
    if ((tag >> 16) == 147) {
        labels.clear();
        for (uint32_t k = 0; k < (tag & 0xFFFF); ++k)
            labels.push_back(kAudioChannelLabel_Discrete_0 + static_cast<int32_t>(k));
        return true;
    }
    if (tag == kUseChannelDescriptions) return false;
    // The standard layouts and bitmaps, as the movie writer places them.
    platform::media::SoundChannelLayout known;
    known.tag = tag;
    known.bitmap = bitmap;
    const std::vector<uint32_t> named = known.labels();
    if (named.empty()) return false;
    labels.assign(named.begin(), named.end());
    return true;
}

const std::vector<int32_t>& fixedChannelLabels() {
    static const std::vector<int32_t> labels = {-1, 1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                                13, 14, 15, 16, 17, 18, 33, 34, 35, 36, 37, 42, 44};
    return labels;
}

std::string channelLabelName(int32_t label) {
    struct Name {
        int32_t label;
        const char* name;
    };
    static constexpr Name kNames[] = {
        {-1, "Unknown"},
        {1, "Left"},
        {2, "Right"},
        {3, "Center"},
        {4, "LFE Screen"},
        {5, "Left Surround"},
        {6, "Right Surround"},
        {7, "Left Center"},
        {8, "Right Center"},
        {9, "Center Surround"},
        {10, "Left Surround Direct"},
        {11, "Right Surround Direct"},
        {12, "Top Center Surround"},
        {13, "Vertical Height Left"},
        {14, "Vertical Height Center"},
        {15, "Vertical Height Right"},
        {16, "Top Back Left"},
        {17, "Top Back Center"},
        {18, "Top Back Right"},
        {33, "Rear Surround Left"},
        {34, "Rear Surround Right"},
        {35, "Left Wide"},
        {36, "Right Wide"},
        {37, "LFE 2"},
        {42, "Mono"},
        {44, "Center Surround Direct"},
    };
    static_assert(std::size(kNames) == 26);
    for (const Name& n : kNames)
        if (n.label == label) return n.name;
    if (label >= kAudioChannelLabel_Discrete_0 && label < kAudioChannelLabel_Discrete_0 + 0x10000)
        return "Discrete " + std::to_string(label - kAudioChannelLabel_Discrete_0);
    return {};
}

// ---- Life ------------------------------------------------------------------------------------

std::unique_ptr<DeviceChannelStrip> DeviceChannelStrip::initWithSGAudioSettings(SGAudioSettings& parent,
                                                                                int channelNumber) {
    std::unique_ptr<DeviceChannelStrip> s(new DeviceChannelStrip);
    s->mParent = &parent;
    s->mChannelNumber = static_cast<uint32_t>(std::max(channelNumber, 0));
    s->buildRow();
    char title[32];
    std::snprintf(title, sizeof title, "Channel %.2ld", static_cast<long>(s->mChannelNumber) + 1);
    s->mEnableButton->setTitle(title);
    return s;
}

void DeviceChannelStrip::buildRow() {
    using platform::NSMakeRect;
    ownedView_ = std::make_unique<platform::View>(NSMakeRect(0, 0, 520, kHeight));
    mStripView = ownedView_.get();
    platform::View& v = *mStripView;
    v.setIdentifier("strip" + std::to_string(mChannelNumber));
    mEnableButton = v.add<platform::CheckBox>(NSMakeRect(4, 2, 100, 21), "Channel");
    mEnableButton->setIdentifier("enable");
    mEnableButton->setState(platform::NSOnState);
    mEnableButton->setAction(this, &DeviceChannelStrip::toggleChannelEnabled);
    mMuteButton = v.add<platform::Button>(NSMakeRect(106, 2, 30, 21), "M", platform::ButtonType::PushOnPushOff);
    mMuteButton->setIdentifier("mute");
    mMuteButton->setAction(this, &DeviceChannelStrip::toggleChannelMuted);
    mSoloButton = v.add<platform::Button>(NSMakeRect(138, 2, 30, 21), "S", platform::ButtonType::PushOnPushOff);
    mSoloButton->setIdentifier("solo");
    mSoloButton->setAction(this, &DeviceChannelStrip::toggleChannelSoloed);
    mLabelPopUp = v.add<platform::PopUpButton>(NSMakeRect(172, 1, 130, 23));
    mLabelPopUp->setIdentifier("label");
    mLabelPopUp->setAction(this, &DeviceChannelStrip::setChannelLabel);
    mGainSlider = v.add<platform::Slider>(NSMakeRect(306, 2, 100, 21), 0, 2, 1);
    mGainSlider->setIdentifier("gain");
    mGainSlider->setContinuous(true);
    mGainSlider->setAction(this, &DeviceChannelStrip::setChannelGain);
    mGainText = static_cast<platform::TextField*>(
        v.addSubview(platform::TextField::label(NSMakeRect(408, 2, 40, 21), "N/A")));
    mGainText->setIdentifier("gainText");
    mMeteringView = v.add<HorizontalMeteringView>(NSMakeRect(450, 2, 66, 21));
    mMeteringView->setIdentifier("meter");
    mMeteringView->setNumChannels(1);
    mMeteringView->setHasClipIndicator(true);
}

DeviceChannelStrip::~DeviceChannelStrip() {
    stopMetering();
    if (!ownedView_ && mStripView && mStripView->superview()) mStripView->removeFromSuperview();
    invalidateChannelMap();
}

void DeviceChannelStrip::setEnabled(bool enabled) {
    const int state = enabled ? platform::NSOnState : platform::NSOffState;
    if (mEnableButton->state() != state) mEnableButton->setState(state);
}

uint32_t DeviceChannelStrip::channelNumber() const {
    return mParent->usingHardwareGainControls() ? mChannelNumber : mMyIndex;
}

bool DeviceChannelStrip::anotherChannelIsSoloed() const {
    for (const auto& s : mParent->recDeviceChannelStrips())
        if (s.get() != this && s->isEnabled() && s->isSoloed()) return true;
    return false;
}

// ---- Refresh and metering --------------------------------------------------------------------

void DeviceChannelStrip::updateAllUI() {
    ++refreshes_;
    const bool enabled = isEnabled();
    stopMetering();
    invalidateChannelMap();
    updateChannelLevel();
    mMeteringView->setDirty(true);
    startMetering();
    mMuteButton->setEnabled(enabled);
    mSoloButton->setEnabled(enabled);
    updateChannelLabelPopUp();
    mLabelPopUp->setEnabled(enabled);
    mGainSlider->setEnabled(enabled);
    updateGain();
}

void DeviceChannelStrip::startMetering() {
    stopMetering();
    // Every 0.05 s after a first tick at 0.1 s, while the panel runs modally.
    auto first = std::make_shared<bool>(true);
    mUpdateMeterTimer = platform::RunLoop::main().scheduleTimer(
        kTickPeriod, true,
        [this, first](platform::Timer&) {
            if (*first) {
                *first = false;
                return;  // the first period passes: the first reading comes at 0.1 s
            }
            updateChannelLevel();
        },
        platform::kModalPanelRunLoopMode | platform::kEventTrackingRunLoopMode);
}

void DeviceChannelStrip::stopMetering() {
    if (!mUpdateMeterTimer) return;
    mUpdateMeterTimer->invalidate();
    mUpdateMeterTimer.reset();
    mMeteringView->setNeedsDisplay();
}

void DeviceChannelStrip::updateChannelLevel() {
    float level = kNoLevel, peak = kNoLevel;
    {
        std::lock_guard lock(mMutex);
        SGAudio& channel = *mParent->sgchan();
        if (isEnabled()) {
            if (!haveLevels_) {
                if (auto map = readMap(channel); map && !map->empty()) {
                    auto it = std::find(map->begin(), map->end(), static_cast<int32_t>(mChannelNumber));
                    if (it != map->end()) {
                        mMyIndex = static_cast<uint32_t>(it - map->begin());
                        mLevelsArray.assign(map->size(), 0.0f);
                        haveLevels_ = true;
                    }
                }
            }
            if (haveLevels_) {
                const size_t bytes = 4 * mLevelsArray.size();
                if (channel.getPropertyWithClass(audr, cap::kQTSGAudioPropertyID_AveragePowerLevels, bytes,
                                                 mLevelsArray.data()) == 0)
                    level = mLevelsArray[mMyIndex];
                if (channel.getPropertyWithClass(audr, cap::kQTSGAudioPropertyID_PeakHoldLevels, bytes,
                                                 mLevelsArray.data()) == 0)
                    peak = mLevelsArray[mMyIndex];
            }
        }
    }
    level_ = level;
    peak_ = peak;
    const float pair[2] = {level, peak};
    mMeteringView->updateMeters(pair);
}

void DeviceChannelStrip::invalidateChannelMap() {
    std::lock_guard lock(mMutex);
    mLevelsArray.clear();
    haveLevels_ = false;
}

// ---- Gains -----------------------------------------------------------------------------------

void DeviceChannelStrip::updateGain(platform::Control*) {
    SGAudio& channel = *mParent->sgchan();
    const uint32_t gainClass = mParent->usingHardwareGainControls() ? audr : audo;
    size_t size = 0;
    uint32_t flags = 0;
    const bool usable = channel.getPropertyInfoWithClass(gainClass, kCgan, nullptr, &size, &flags) == 0 && size > 0 &&
                        (flags & cap::kComponentPropertyFlagCanGetNow);
    if (!usable || !isEnabled()) {
        mGainSlider->setEnabled(false);
        mGainText->setStringValue("N/A");
        return;
    }
    // Muted or silenced by another's solo: the slider keeps the user's gain.
    if (isMuted() || anotherChannelIsSoloed()) return;
    std::vector<float> gains(size / 4);
    if (channel.getPropertyWithClass(gainClass, kCgan, size, gains.data())) return;
    const uint32_t index = channelNumber();
    if (index >= gains.size()) return;
    mGainSlider->setFloatValue(gains[index]);
    mGainText->setStringValue(gainReadout(mGainSlider->floatValue()));
}

void DeviceChannelStrip::setChannelGain(platform::Control*) {
    if (!isEnabled()) return;
    SGAudio& channel = *mParent->sgchan();
    const uint32_t gainClass = mParent->usingHardwareGainControls() ? audr : audo;
    size_t size = 0;
    uint32_t flags = 0;
    if (channel.getPropertyInfoWithClass(gainClass, kCgan, nullptr, &size, &flags) || size == 0 ||
        !(flags & cap::kComponentPropertyFlagCanSetNow))
        return;
    std::vector<float> gains(size / 4, -1.0f);
    const auto& strips = mParent->recDeviceChannelStrips();
    const bool solo =
        std::any_of(strips.begin(), strips.end(), [](const auto& s) { return s->isEnabled() && s->isSoloed(); });
    for (const auto& s : strips) {
        if (!s->isEnabled()) continue;
        const uint32_t index = s->channelNumber();
        if (index < gains.size())
            gains[index] = (s->isMuted() || (solo && !s->isSoloed())) ? 0.0f : s->mGainSlider->floatValue();
        if (s->mGainSlider->isEnabled()) s->mGainText->setStringValue(gainReadout(s->mGainSlider->floatValue()));
    }
    mParent->setSGAudioPropertyWithClass(gainClass, kCgan, size, gains.data());
}

void DeviceChannelStrip::toggleChannelMuted(platform::Control*) { setChannelGain(nullptr); }
void DeviceChannelStrip::toggleChannelSoloed(platform::Control*) { setChannelGain(nullptr); }

// ---- Labels and channels ---------------------------------------------------------------------

void DeviceChannelStrip::updateChannelLabelPopUp(platform::Control*) {
    if (!isEnabled()) return;
    SGAudio& channel = *mParent->sgchan();
    mLabelPopUp->removeAllItems();
    AudioStreamBasicDescription format;
    uint32_t channels = 0;
    if (channel.getPropertyWithClass(audr, cap::kQTSGAudioPropertyID_StreamFormat, sizeof format, &format) == 0)
        channels = format.mChannelsPerFrame;
    int32_t current = kAudioChannelLabel_Unknown;
    size_t size = 0;
    uint32_t flags = 0;
    ChannelLayout layout;
    if (channel.getPropertyInfoWithClass(audr, kClay, nullptr, &size, &flags) == 0 && size > 0 &&
        (flags & cap::kComponentPropertyFlagCanGetNow)) {
        std::vector<uint8_t> bytes(size);
        if (channel.getPropertyWithClass(audr, kClay, size, bytes.data()) == 0) {
            layout = ChannelLayout::fromBytes(bytes);
            if (layout.labels.empty()) {
                ChannelLayout expanded = layout;
                if (expanded.expand()) layout = expanded;
            }
        }
    }
    if (auto map = readMap(channel))
        for (size_t i = 0; i < map->size(); ++i)
            if ((*map)[i] == static_cast<int32_t>(mChannelNumber) && i < layout.labels.size())
                current = layout.labels[i];
    std::vector<int32_t> labels = fixedChannelLabels();
    for (uint32_t k = 0; k < channels; ++k) labels.push_back(kAudioChannelLabel_Discrete_0 + static_cast<int32_t>(k));
    int selected = -1;
    for (int32_t label : labels) {
        const std::string name = channelLabelName(label);
        if (name.empty()) continue;
        mLabelPopUp->addItemWithTitle(name)->setTag(label);
        if (selected < 0 && label == current) selected = mLabelPopUp->numberOfItems() - 1;
    }
    if (selected < 0) selected = mLabelPopUp->indexOfItemWithTag(kAudioChannelLabel_Unknown);
    mLabelPopUp->selectItemAtIndex(selected);
}

std::vector<uint8_t> DeviceChannelStrip::enabledLabelsLayout() const {
    ChannelLayout layout;
    for (const auto& s : mParent->recDeviceChannelStrips())
        if (s->isEnabled()) layout.labels.push_back(s->channelLabel());
    return layout.toBytes();
}

void DeviceChannelStrip::setChannelLabel(platform::Control*) {
    const std::vector<uint8_t> layout = enabledLabelsLayout();
    mParent->stopChannelPreview();
    if (const long err = mParent->setSGAudioPropertyWithClass(audr, kClay, layout.size(), layout.data())) {
        XELO_SG_TRACE("-[DeviceChannelStrip setChannelLabel:]", err);
        return;
    }
    mParent->updateOutputFormat();
    mParent->startChannelPreview();
    mParent->updateOutputControls();
}

void DeviceChannelStrip::toggleChannelEnabled(platform::Control*) {
    mParent->stopChannelPreview();
    std::vector<int32_t> map;
    const auto& strips = mParent->recDeviceChannelStrips();
    for (size_t i = 0; i < strips.size(); ++i)
        if (strips[i]->isEnabled()) map.push_back(static_cast<int32_t>(i));
    const std::vector<uint8_t> layout = enabledLabelsLayout();
    long err = mParent->setSGAudioPropertyWithClass(audr, kCmap, 4 * map.size(), map.empty() ? nullptr : map.data());
    if (!err) err = mParent->setSGAudioPropertyWithClass(audr, kClay, layout.size(), layout.data());
    if (err) {
        XELO_SG_TRACE("-[DeviceChannelStrip toggleChannelEnabled:]", err);
        return;
    }
    mParent->updateOutputFormat();
    mParent->startChannelPreview();
    for (const auto& s : strips) s->updateAllUI();
    mParent->updateOutputControls();
}
