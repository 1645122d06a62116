// Preference files: the all-preferences file and the port preference file, both brain-note
// containers without channel data and drawing, in the mapped preferences folder.
#include <cstdio>
#include <cstring>

#include "desktop/acquisition/globals.h"
#include "desktop/acquisition/position.h"
#include "desktop/brainstate/globals.h"
#include "desktop/document/document.h"
#include "desktop/document/document_edition.h"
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

void copyPortText(char* destination, const std::string& text) {
    size_t n = std::min(text.size(), static_cast<size_t>(kPortTextSize - 1));
    std::memcpy(destination, text.data(), n);
    destination[n] = '\0';
}

std::string portText(const char* text) { return std::string(text, strnlen(text, kPortTextSize)); }

platform::PlistValue oneElement(std::string text) { return platform::PlistValue::Array{std::move(text)}; }

const std::string* firstElement(const platform::PlistValue& dictionary, const char* key) {
    const platform::PlistValue* value = dictionary.find(key);
    if (!value || !value->isArray() || value->array()->empty()) return nullptr;
    return value->array()->front().string();
}

const platform::PlistValue::Array& recordOf(const platform::PlistValue& dictionary) {
    static const platform::PlistValue::Array kEmpty;
    const platform::PlistValue* value = dictionary.find(Xelo4dataInfoKey);
    return value && value->isArray() ? *value->array() : kEmpty;
}

bool writePreferenceFile(const std::string& fileName, const platform::PlistValue& dictionary) {
    std::string path = Xelo4DrawDocument::preferencePath(fileName);
    std::string why = platform::writeFileAtomically(path, containerBytes(dictionary));
    if (!why.empty()) {
        platform::NSLog("Could not write the preference file %s: %s", path.c_str(), why.c_str());
        return false;
    }
    return true;
}

// The preference readers' last lines on standard output.
void traceReadEnd() {
    // The edition's format holds one "%d"; it is a table text, never read from a file.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    platform::logf(documentEdition().maxploopTrace, maxploop.load());
#pragma GCC diagnostic pop
    platform::logf("ploop=%d\n", ploop.load());
    platform::logText("loadDataRepresentation\n");
}

}  // namespace

std::string Xelo4DrawDocument::preferencePath(const std::string& fileName) {
    return documentHooks().preferencesFolder() + "/" + fileName;
}

// ---- writing ------------------------------------------------------------------------------

platform::PlistValue Xelo4DrawDocument::saveDicForAllPreference() {
    Dictionary out;
    startToSaveData = 1;
    out.insert_or_assign(Xelo4DrawDocumentVersionKey, decimalText(Xelo4CurrentDrawDocumentVersion));
    out.insert_or_assign(Xelo4dataInfoKey, generalRecord());
    OpenQT = OpenQTZ;
    ploopSyncX = ploopSyncXZ;
    whileSavingSettings([&] { writeSettingsGroups(out, copyFormGroupOrder()); });
    return platform::PlistValue(std::move(out));
}

bool Xelo4DrawDocument::saveDataForAllPreference(const std::string& fileName) {
    return writePreferenceFile(fileName, saveDicForAllPreference());
}

platform::PlistValue Xelo4DrawDocument::saveDicForPortPreference(int autoPortON) {
    Dictionary out;
    startToSaveData = 1;
    out.insert_or_assign(Xelo4DrawDocumentVersionKey,
                         oneElement(decimalText(Xelo4CurrentDrawDocumentVersion)));
    out.insert_or_assign("XeloautoPortON", oneElement(decimalText(autoPortON)));
    out.insert_or_assign("XeloautoPortONfullpassName", oneElement(portText(AutoPortONfullpassName)));
    out.insert_or_assign("XeloautoPortONmenuName", oneElement(portText(AutoPortONmenuName)));
    out.insert_or_assign("XeloautoSerialPortONfullpassName",
                         oneElement(portText(AutoSerialPortONfullpassName)));
    out.insert_or_assign("XeloautoSerialPortONmenuName", oneElement(portText(AutoSerialPortONmenuName)));
    setBxeloCFstr = portText(AutoPortONmenuName);
    setOutPortstr = portText(AutoSerialPortONmenuName);
    out.insert_or_assign(Xelo4dataInfoKey, generalRecord());
    OpenQT = OpenQTZ;
    ploopSyncX = ploopSyncXZ;
    whileSavingSettings([&] {
        if (setDeviceSaveX) {
            static constexpr std::string_view kDevice[] = {"Xelo4Device"};
            writeSettingsGroups(out, kDevice);
        }
    });
    return platform::PlistValue(std::move(out));
}

bool Xelo4DrawDocument::saveDataForPortPreference(const std::string& fileName, int autoPortON) {
    return writePreferenceFile(fileName, saveDicForPortPreference(autoPortON));
}

// ---- reading ------------------------------------------------------------------------------

int Xelo4DrawDocument::openDataForPortPreference(const std::string& fileName) {
    auto bytes = platform::readWholeFile(preferencePath(fileName));
    std::optional<platform::PlistValue> parsed;
    if (bytes) parsed = drawDocumentDictionaryFromPresetData(*bytes);
    if (!parsed) {
        platform::logText("no PortPreference file\n");
        return 0;
    }
    auto dictionary = std::make_shared<const platform::PlistValue>(std::move(*parsed));
    doc = dictionary;
    int flag = readInt(firstElement(*dictionary, "XeloautoPortON"));
    if (flag == 1) {
        auto text = [&](const char* key) {
            const std::string* s = firstElement(*dictionary, key);
            return s ? *s : std::string();
        };
        copyPortText(AutoPortONfullpassName, text("XeloautoPortONfullpassName"));
        copyPortText(bsdPathX, text("XeloautoPortONfullpassName"));
        setBxeloCFstr = text("XeloautoPortONmenuName");
        copyPortText(AutoPortONmenuName, setBxeloCFstr);
        copyPortText(AutoSerialPortONfullpassName, text("XeloautoSerialPortONfullpassName"));
        setOutPortstr = text("XeloautoSerialPortONmenuName");
        copyPortText(AutoSerialPortONmenuName, setOutPortstr);
    } else {
        copyPortText(AutoPortONfullpassName, "");
        copyPortText(AutoSerialPortONfullpassName, "");
        copyPortText(AutoPortONmenuName, "no port");
        copyPortText(AutoSerialPortONmenuName, "no port");
    }
    setRecModeX = setDeviceportsetupX != 0 ? 1 : 0;
    const auto& record = recordOf(*dictionary);
    takeRecordVersion(record);
    RecordWalkResult walk = applyGeneralRecord(record, RecordWalk::PortPreference, false);
    if (walk.bufferLength) setRecordBufferLength(*walk.bufferLength);
    if (setDeviceX) applySettingsGroup("Xelo4Device", *dictionary);
    setOpenPortRecordingActionX = 0;
    finishPreferenceTransport();
    ploopStart = 0;
    if (documentEdition().bufferFromOldRecordings && XeloversionNumber <= version::kBufferFromRecording)
        setRecordBufferLength(ploopMaxRec);
    traceReadEnd();
    // Only 1 says the ports above were found; any other value emptied them, and callers
    // answered as found would open a port at an empty path.
    return flag == 1 ? 1 : 0;
}

void Xelo4DrawDocument::openDataForAllPreference(const std::string& fileName) {
    using namespace version;
    auto& hooks = documentHooks();
    auto bytes = platform::readWholeFile(preferencePath(fileName));
    if (!bytes) return;
    auto parsed = drawDocumentDictionaryFromData(*bytes, nullptr);
    if (!parsed) return;
    // Raised by the sound monitor's reopening for the window reopening below, down after.
    const LowerOpenFromBrainNote lower;
    auto dictionary = std::make_shared<const platform::PlistValue>(std::move(*parsed));
    const platform::PlistValue& d = *dictionary;
    doc = dictionary;
    setRecModeX = setDeviceportsetupX != 0 ? 1 : 0;
    const auto& record = recordOf(d);
    takeRecordVersion(record);
    const bool brainDataOnly = setOpenBrainDataOnlyActionX != 0;
    RecordWalkResult walk = applyGeneralRecord(record, RecordWalk::AllPreferences, brainDataOnly);
    if (walk.bufferLength) setRecordBufferLength(*walk.bufferLength);
    const int ver = XeloversionNumber;

    if (setDeviceX) applySettingsGroup("Xelo4Device", d);
    if (setDevicePublishX) applySettingsGroup("Xelo4Publish", d);
    if (ver >= kOldOutputPortFirst && setDeviceOutputPortX)
        applySettingsGroup("Xelo4OutputPort", d, ver <= kOldOutputPortLast);
    if (ver >= kSLOutputPortAllPreferences && setDeviceOutputPortX)
        applySettingsGroup("Xelo4SLOutputPort", d);
    setOpenPortRecordingActionX = 0;

    if (!brainDataOnly) {
        const bool prefsOnly = setOpenPreferencesOnlyActionX != 0;
        auto on = [&](int loadSwitch) { return loadSwitch != 0 || prefsOnly; };
        if (on(setBrainpeakMIDIX)) {
            if (walk.entry16 == 1 && !hooks.peakMIDIOpened()) hooks.openPeakGenerator(false);
            applySettingsGroup("Xelo4brainPeakMIDI", d);
            hooks.afterPeakGroup(setpeakMIDIportsetupX != 0);
        }
        if (on(setBrainrhythmMIDIX)) {
            if (walk.entry17 == 1 && !hooks.bandMIDIOpened()) hooks.openBandGenerator(hooks.peakMIDIOpened());
            applySettingsGroup("Xelo4brainRhythmeMIDI", d);
            hooks.afterBandGroup(setrhythmMIDIportsetupX != 0);
        }
        if (on(setDisplayX)) {
            applySettingsGroup("Xelo4Display", d);
            applySettingsGroup("Xelo4DisplayColor", d);
            if (ver >= kSoundDisplays) {
                applySettingsGroup("Xelo4SoundWaterfallWindow", d);
                applySettingsGroup("Xelo4SoundWindowDisplay", d);
                applySettingsGroup("Xelo4SoundRawDisplay", d);
                applySettingsGroup("Xelo4SoundBarDisplay", d);
            }
            if (ver >= kSoundCompositionGraph) applySettingsGroup("XeloSoundQCDisplay", d);
            if (ver >= kSoundDisplays) applySettingsGroup("Xelo4SoundWindowDisplayColor", d);
        }
        if (ver >= kNeurofeedback && on(setEEGneurofeedbackX))
            applySettingsGroup("EEGneurofeedbackWindow", d);
        if (on(setDisplayWaterfallX)) {
            applySettingsGroup("Xelo4DisplayWaterfall", d);
            applySettingsGroup("XeloFrontDisplay", d);
            applySettingsGroup("XeloRerizEreriFrontDisplay", d);
        }
        if (on(setDisplayBSX)) applySettingsGroup("Xelo4DisplayBS", d);
        if (on(setAnalyzeX)) {
            applySettingsGroup("Xelo4Analyze", d);
            hooks.setWindowSetup();
        }
        if (on(setInternetX)) {
            applySettingsGroup("Xelo4Internet", d);
            hooks.setAllText();
        }
        if (on(setBrainSwitchMixerSetupX)) {
            applySettingsGroup("Xelo4BS", d);
            hooks.reloadSW();
            if (ver >= kSoundBrainStates) {
                applySettingsGroup("Xelo4SoundBS", d);
                applySettingsGroup("Xelo4SoundBSRows", d);
                hooks.reloadSoundSW();
            }
        }
        if (ver >= kSoundWindows) {
            platform::logText("put setSound only up 40953-C\n");
            if (on(setSoundSetupWindowX)) applySettingsGroup("Xelo4SoundSetup", d);
        }
        if (ver >= kSoundAllPreferences && on(setSoundX)) {
            firsttimeAMSoundController = 1;
            applySettingsGroup("Xelo4Sound", d);
        }
        if (ver >= kSoundMonitorReopen && SoundMonitorControllerX == 1 && onlyFirstTime == 1) {
            if (!reopenSoundMonitor()) return;
            onlyFirstTime = 1;
        }
    }
    finishPreferenceTransport();
    windowOpingseting(0);
    SoundOpenFromFileAction();
    ploopStart = 0;
    if (documentEdition().bufferFromOldRecordings && ver <= kBufferFromRecording)
        setRecordBufferLength(ploopMaxRec);
    traceReadEnd();
}

// After a reading a recording goes on from its end; anything else plays from the start.
void Xelo4DrawDocument::placeTransportAfterReading() {
    auto& hooks = documentHooks();
    if (setRecModeX == 0 && setRecordingmodeX == 0) tploop = 4;
    if (setRecordingmodeX != 0) {
        position::moveTo(ploopMaxRec.load());
        hooks.needupdatePloop();
    } else {
        position::moveTo(0);
        position::setPause(0);
        hooks.setCalendarDate();
        hooks.setPlay(1);
    }
}

// Steps 5 to 8 of a preference reading: the transport ends in record mode.
void Xelo4DrawDocument::finishPreferenceTransport() {
    auto& hooks = documentHooks();
    hooks.setCalendarDate();
    hooks.offAllMaxTime();
    placeTransportAfterReading();
    setOpenBrainDataOnlyActionX = 0;
    if (setOpenPreferencesOnlyActionX) {
        hooks.setMaxTime();
        hooks.setCalendarDate();
        setOpenPreferencesOnlyActionX = 0;
    }
    hooks.setRec(1);
    hooks.setMaxTime();
    hooks.setCalendarDate();
}
