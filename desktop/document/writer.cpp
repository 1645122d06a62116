// The document writer: the running program as a brain-note container.
#include <algorithm>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/backup_set.h"
#include "desktop/acquisition/globals.h"
#include "desktop/acquisition/position.h"
#include "desktop/document/document.h"
#include "desktop/document/general_record.h"
#include "desktop/document/globals.h"
#include "desktop/document/hooks.h"
#include "desktop/document/numbers.h"
#include "desktop/document/settings_groups.h"
#include "desktop/document/window_state.h"
#include "platform/foundation/files.h"
#include "platform/foundation/log.h"

namespace {

using Dictionary = platform::PlistValue::Dictionary;

// Longest span a save keeps: the buffers' largest file for 1..2 and for 3..4 channels.
std::optional<int> spanCap(int deviceConfig, int twoChannelCap, int fourChannelCap) {
    if (deviceConfig == 0 || deviceConfig == 1) return twoChannelCap;
    if (deviceConfig == 2 || deviceConfig == 3) return fourChannelCap;
    return std::nullopt;
}

// Caps the recorded span: the samples ploopStart .. ploopStart + cap - 1 are kept.
void capSpan(Xelo4DrawDocument& document, int twoChannelCap, int fourChannelCap) {
    int span = ploop - ploopStart;
    auto cap = spanCap(DeviceConfig, twoChannelCap, fourChannelCap);
    if (!cap || span <= *cap) return;
    document.saveLongMasage(DeviceConfig + 1);
    position::moveTo(ploopStart + *cap);
}

bool channelSaveSwitch(int channel) {
    switch (channel) {
        case 0: return true;
        case 1: return setBrainDataCH1SaveX != 0;
        case 2: return setBrainDataCH2SaveX != 0;
        case 3: return setBrainDataCH3SaveX != 0;
        default: return setBrainDataCH4SaveX != 0;
    }
}

// Takes the span of a channel and adds its backup file to the save's set: the samples the
// document holds.
platform::Data channelSpanWithBackup(int channel, int start, int end, backupset::Writer& backups) {
    auto samples = AMSerialPort::sharedAMSerialPort().getDataFromBuffer(channel, start, end);
    platform::Data data = samples.value_or(platform::Data());
    backups.add(channel, data);  // a failure is logged and beeps; the document goes on
    return data;
}

// Takes the span of every channel, writes the backup files of `backups` and inserts the keys
// of channel 0 and the switched-on channels. With `later` the kept channels are taken (and
// their backups written) only when a streamed write reaches them, one at a time, over the
// span as it is now. The backups go in place as one set once all are written: at once, or
// with `later` when its values are let go after the streamed write.
void addChannels(Dictionary& out, bool backupEveryChannel, platform::PlistLaterValues* later = nullptr) {
    std::string folder = documentHooks().backupsFolder();
    // A fresh account has no backup folder yet; the backups are the user's own data.
    if (std::string why = platform::makePrivateFolder(folder); !why.empty())
        platform::NSLog("Could not create the backup folder %s: %s", folder.c_str(), why.c_str());
    auto backups = std::make_shared<backupset::Writer>(folder);
    const int start = ploopStart, end = ploop;
    for (int channel = 0; channel < 5; ++channel) {
        bool keep = channelSaveSwitch(channel);
        if (!keep && !backupEveryChannel) continue;
        if (keep && later) {
            later->insert_or_assign(Xelo4dataCHInfoKeys[channel], [channel, start, end, backups] {
                return platform::PlistValue(channelSpanWithBackup(channel, start, end, *backups));
            });
            continue;
        }
        platform::Data data = channelSpanWithBackup(channel, start, end, *backups);
        if (keep) out.insert_or_assign(Xelo4dataCHInfoKeys[channel], platform::PlistValue(std::move(data)));
    }
    if (!later) backups->commit();
}

platform::PlistValue::Array graphicsList(const Xelo4DrawDocument::Graphics& graphics) {
    platform::PlistValue::Array list;
    list.reserve(graphics.size());
    for (const auto& g : graphics) list.push_back(g->propertyListRepresentation());
    return list;
}

}  // namespace

void Xelo4DrawDocument::saveLongMasage(int channels) {
    documentHooks().showAlert("Data file will clip to save, Start time to max file size.",
                              channels == 3 || channels == 4
                                  ? "Can not save all data ( max 4 hour 4ch when 120Hz sampling )"
                                  : "Can not save all data ( max 8 hour 2ch when 120Hz sampling )");
}

platform::PlistValue Xelo4DrawDocument::drawDocumentDictionaryForGraphics(const Graphics& graphics,
                                                                          platform::PlistLaterValues* later) {
    Dictionary out;
    if (BrainWaveOnly == 1) OpenQT = 0;
    OpenQTZ = OpenQT;
    startToSaveData = 1;
    out.insert_or_assign(Xelo4DrawDocumentVersionKey, decimalText(Xelo4CurrentDrawDocumentVersion));
    if (!copyModeA) capSpan(*this, MAXbuffer, MAXbuffer / 2);
    out.insert_or_assign(Xelo4dataInfoKey, generalRecord());
    OpenQT = OpenQTZ;
    ploopSyncX = ploopSyncXZ;
    whileSavingSettings([&] {
        if (!copyModeA) {
            if (SaveAsPreferenceX == 0)
                addChannels(out, false, later);
            else
                SaveAsPreferenceX = 0;
            writeSettingsGroups(out);
        }
        out.insert_or_assign(Xelo4GraphicsListKey, graphicsList(graphics));
    });
    if (StartRecordVideoandBrainwaveX == 1) StartRecordVideoandBrainwaveX = 0;
    return platform::PlistValue(std::move(out));
}

platform::Data Xelo4DrawDocument::drawDocumentDataForGraphics(const Graphics& graphics) {
    return containerBytes(drawDocumentDictionaryForGraphics(graphics));
}

platform::PlistValue Xelo4DrawDocument::drawDocumentDictionaryForGraphicsX() {
    constexpr int kEightHoursAt120 = 3456000, kFourHoursAt120 = 1728000;
    Dictionary out;
    startToSaveData = 1;
    out.insert_or_assign(Xelo4DrawDocumentVersionKey, decimalText(Xelo4CurrentDrawDocumentVersion));
    if (!copyModeA) capSpan(*this, kEightHoursAt120, kFourHoursAt120);
    out.insert_or_assign(Xelo4dataInfoKey, generalRecord());
    OpenQT = OpenQTZ;
    ploopSyncX = ploopSyncXZ;
    if (!copyModeA) {
        addChannels(out, true);
        writeSettingsGroups(out, copyFormGroupOrder());
    }
    startToSaveData = 0;
    return platform::PlistValue(std::move(out));
}

platform::Data Xelo4DrawDocument::drawDocumentDataForGraphicsX() {
    platform::Data data = containerBytes(drawDocumentDictionaryForGraphicsX());
    readyForCopy = 0;
    return data;
}
