#include "desktop/document/settings_groups.h"

#include <map>

#include "desktop/acquisition/globals.h"
#include "desktop/acquisition/position.h"
#include "desktop/document/globals.h"
#include "desktop/document/hooks.h"
#include "desktop/document/version_gates.h"
#include "desktop/document/window_state.h"
#include "platform/foundation/log.h"

namespace {

std::map<std::string, SettingsGroupCodec, std::less<>>& registry() {
    static std::map<std::string, SettingsGroupCodec, std::less<>> groups;
    return groups;
}

using namespace version;
const SettingsGroupInfo kGroups[] = {
    {"Xelo4brainPeakMIDI", &setBrainpeakMIDISaveX, &setBrainpeakMIDIX, 0, 49 * 129, GroupSwitch::PeakMIDI},
    {"Xelo4brainRhythmeMIDI", &setBrainrhythmMIDISaveX, &setBrainrhythmMIDIX, 0, 58 * 129,
     GroupSwitch::BandMIDI},
    {"Xelo4Display", &setDisplaySaveX, &setDisplayX, 0, 57, GroupSwitch::Always},
    {"Xelo4DisplayColor", &setDisplaySaveX, &setDisplayX, 0, 17, GroupSwitch::Always},
    {"Xelo4SoundWindowDisplay", &setDisplaySaveX, &setDisplayX, kSoundDisplays, 20 * 12, GroupSwitch::Always},
    {"Xelo4SoundRawDisplay", &setDisplaySaveX, &setDisplayX, kSoundDisplays, 12 * 12, GroupSwitch::Always},
    {"Xelo4SoundBarDisplay", &setDisplaySaveX, &setDisplayX, kSoundDisplays, 8 * 12, GroupSwitch::Always},
    {"XeloSoundQCDisplay", &setDisplaySaveX, &setDisplayX, kSoundCompositionGraph, 11 * 12,
     GroupSwitch::Always},
    {"Xelo4SoundWaterfallWindow", &setDisplaySaveX, &setDisplayX, kSoundDisplays, 17, GroupSwitch::Always},
    {"XeloFrontDisplay", &setDisplaySaveX, &setDisplayWaterfallX, kFrontDisplays, 7 * 12,
     GroupSwitch::Always},
    {"XeloRerizEreriFrontDisplay", &setDisplaySaveX, &setDisplayWaterfallX, kFrontDisplays, 7 * 12,
     GroupSwitch::Always},
    {"Xelo4SoundWindowDisplayColor", &setDisplaySaveX, &setDisplayX, kSoundDisplays, 17 * 12,
     GroupSwitch::Always},
    {"Xelo4DisplayWaterfall", &setDisplayWaterfallSaveX, &setDisplayWaterfallX, 0, 13 * 12,
     GroupSwitch::Always},
    {"Xelo4DisplayBS", &setDisplayBSSaveX, &setDisplayBSX, 0, 13 * 12, GroupSwitch::Always},
    {"EEGneurofeedbackWindow", &setEEGneurofeedbackSaveX, &setEEGneurofeedbackX, kNeurofeedback, 28,
     GroupSwitch::Always},
    {"Xelo4Device", &setDeviceSaveX, &setDeviceX, kDeviceGroups, 27, GroupSwitch::Always},
    {"Xelo4Publish", &setDevicePublishSaveX, &setDevicePublishX, 0, 28 * 12, GroupSwitch::Always},
    {"Xelo4OutputPort", &setDeviceOutputPortSaveX, &setDeviceOutputPortX, kDeviceGroups, 89 * 12,
     GroupSwitch::Always},
    {"Xelo4SLOutputPort", &setDeviceOutputPortSaveX, &setDeviceOutputPortX, kDeviceGroups, 61 * 2,
     GroupSwitch::Always},
    {"Xelo4Analyze", &setAnalyzeSaveX, &setAnalyzeX, 0, 21, GroupSwitch::Always},
    {"Xelo4Internet", &setInternetSaveX, &setInternetX, 0, 7, GroupSwitch::Always},
    {"Xelo4Sound", &setSoundSetupSaveX, &setSoundX, kSoundWindows, 31 * 12 + 10 * 129 + 2 * 2,
     GroupSwitch::Always},
    {"Xelo4BS", &setBrainSwitchMixerSetupSaveX, &setBrainSwitchMixerSetupX, 0, 39 * 9 * 8,
     GroupSwitch::Always},
    {"Xelo4SoundBS", &setSoundSetupWindowSaveX, &setBrainSwitchMixerSetupX, kSoundBrainStates, 38 * 9 * 8,
     GroupSwitch::Always},
    // Every word of the sound brain-state table, which "Xelo4SoundBS" carries only in part;
    // read right after it.
    {"Xelo4SoundBSRows", &setSoundSetupWindowSaveX, &setBrainSwitchMixerSetupX, kSoundBrainStates, 83 * 10,
     GroupSwitch::Always},
    {"Xelo4SoundSetup", &setSoundSetupWindowSaveX, &setSoundSetupWindowX, kSoundWindows, 28,
     GroupSwitch::Always},
};
static_assert(std::size(kGroups) == kSettingsGroupCount);

constexpr std::string_view kCopyFormOrder[] = {
    "Xelo4brainPeakMIDI",
    "Xelo4brainRhythmeMIDI",
    "EEGneurofeedbackWindow",
    "Xelo4Device",
    "Xelo4Publish",
    "Xelo4OutputPort",
    "Xelo4SLOutputPort",
    "Xelo4Display",
    "Xelo4DisplayColor",
    "Xelo4SoundWindowDisplay",
    "Xelo4SoundRawDisplay",
    "Xelo4SoundBarDisplay",
    "XeloSoundQCDisplay",
    "Xelo4SoundWaterfallWindow",
    "Xelo4SoundWindowDisplayColor",
    "Xelo4DisplayWaterfall",
    "Xelo4DisplayBS",
    "Xelo4Analyze",
    "Xelo4Internet",
    "Xelo4Sound",
    "Xelo4BS",
    "Xelo4SoundBS",
    "Xelo4SoundBSRows",
    "Xelo4SoundSetup",
};
static_assert(std::size(kCopyFormOrder) == kSettingsGroupCount - 2);

std::array<std::string_view, kSettingsGroupCount> mainOrder() {
    std::array<std::string_view, kSettingsGroupCount> order{};
    for (size_t k = 0; k < order.size(); ++k) order[k] = kGroups[k].key;
    return order;
}

}  // namespace

void registerSettingsGroup(std::string key, SettingsGroupCodec codec) {
    registry()[std::move(key)] = std::move(codec);
}

const SettingsGroupCodec* settingsGroupCodec(std::string_view key) {
    auto it = registry().find(key);
    return it == registry().end() ? nullptr : &it->second;
}

void clearSettingsGroups() { registry().clear(); }

std::span<const SettingsGroupInfo> settingsGroups() { return kGroups; }

const SettingsGroupInfo* settingsGroupInfo(std::string_view key) {
    for (const auto& g : kGroups)
        if (key == g.key) return &g;
    return nullptr;
}

std::span<const std::string_view> copyFormGroupOrder() { return kCopyFormOrder; }

void writeSettingsGroups(platform::PlistValue::Dictionary& out, std::span<const std::string_view> order) {
    auto& hooks = documentHooks();
    for (std::string_view key : order) {
        const SettingsGroupInfo* info = settingsGroupInfo(key);
        if (!info || *info->saveSwitch == 0) continue;
        if (info->opened == GroupSwitch::PeakMIDI && !hooks.peakMIDIOpened()) continue;
        if (info->opened == GroupSwitch::BandMIDI && !hooks.bandMIDIOpened()) continue;
        if (key == "Xelo4Sound" && firsttimeAMSoundController == 0) {
            hooks.initSoundNSStr();
            firsttimeAMSoundController = 1;
        }
        const SettingsGroupCodec* codec = settingsGroupCodec(key);
        if (!codec || !codec->encode) continue;
        platform::PlistValue::Array elements = codec->encode();
        const int complete = codec->elementCount ? codec->elementCount() : info->elements;
        if (static_cast<int>(elements.size()) != complete) {
            platform::NSLog("settings group %s: %zu elements instead of %d, not saved", info->key,
                            elements.size(), complete);
            continue;
        }
        out.insert_or_assign(std::string(key), platform::PlistValue(std::move(elements)));
    }
}

void writeSettingsGroups(platform::PlistValue::Dictionary& out) {
    auto order = mainOrder();
    writeSettingsGroups(out, order);
}

void whileSavingSettings(const std::function<void()>& write) {
    int pause = setPauseX;
    position::setPause(1);
    setNoPortAccess = 1;
    write();
    startToSaveData = 0;
    setNoPortAccess = 0;
    position::setPause(pause);
}

bool applySettingsGroup(std::string_view key, const platform::PlistValue& document, bool oldLayout) {
    const SettingsGroupCodec* codec = settingsGroupCodec(key);
    if (!codec) return false;
    const platform::PlistValue* value = document.find(key);
    if ((!value || !value->isArray()) && !codec->decodeWhenAbsent) return false;
    const auto& decoder = oldLayout ? codec->decodeOld : codec->decode;
    if (!decoder) return false;
    decoder(document);
    return true;
}
