// The document reader: an opened brain note or reference document applied to the program.
#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/conversion.h"
#include "desktop/acquisition/globals.h"
#include "desktop/acquisition/hold.h"
#include "desktop/acquisition/position.h"
#include "desktop/document/document.h"
#include "desktop/document/document_edition.h"
#include "desktop/document/general_record.h"
#include "desktop/document/globals.h"
#include "desktop/document/hooks.h"
#include "desktop/document/numbers.h"
#include "desktop/document/settings_groups.h"
#include "desktop/document/window_state.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/worker_pool.h"
#include "platform/script/applescript.h"

namespace {

// The body of a script to the program itself.
constexpr const char* kCloseDocumentScript =
    "set NameofDocument to name of the document 1\n"
    "set x to 0\n"
    "if NameofDocument is equal to \"Untitled\" then\n"
    "set x to 0\n"
    "else if NameofDocument is equal to \"script\" then\n"
    "set x to 1\n"
    "end if\n"
    "if x is equal to 0 then\n"
    "try\n"
    "close document 1\n"
    "end try\n"
    "end if";

// The bytes a block gave its first channel copied into a second channel's buffer (swapped
// back where the first swapped them in place), a few megabytes a piece on several threads:
// the copy is the first touch of the second buffer's pages, and on the main thread alone
// their faults took about as long as decoding the block on every core.
void copyChannel(uint8_t* into, const uint8_t* from, size_t n, bool swap) {
    constexpr size_t kPiece = size_t{1} << 22;  // a whole number of samples
    auto copy = [&](size_t at, size_t length) {
        std::memcpy(into + at, from + at, length);
        if (swap)
            for (size_t i = at; i + 4 <= at + length; i += 4)
                std::swap(into[i], into[i + 3]), std::swap(into[i + 1], into[i + 2]);
    };
    if (n <= 2 * kPiece) {
        copy(0, n);
        return;
    }
    static std::mutex mutex;  // the pool takes one job at a time
    static std::unique_ptr<platform::WorkerPool> workers;
    std::lock_guard lock(mutex);
    if (!workers) {
        const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        workers = std::make_unique<platform::WorkerPool>(std::min(cores, 8) - 1);
    }
    auto piece = [&](int i) {
        const size_t at = static_cast<size_t>(i) * kPiece;
        copy(at, std::min(kPiece, n - at));
    };
    workers->run(static_cast<int>((n + kPiece - 1) / kPiece), piece);
}

const platform::PlistValue::Array& arrayOrEmpty(const platform::PlistValue* value) {
    static const platform::PlistValue::Array kEmpty;
    return value && value->isArray() ? *value->array() : kEmpty;
}

bool gateMet(std::string_view key) {
    const SettingsGroupInfo* info = settingsGroupInfo(key);
    return info && XeloversionNumber >= info->documentGate;
}

bool loadSwitchOn(std::string_view key) {
    const SettingsGroupInfo* info = settingsGroupInfo(key);
    return info && *info->loadSwitch != 0;
}

// The channels a loaded recording fills: each document channel, its load switch, and the
// buffer channels it goes to (channel 1 also into 3 with up to two EEG channels, channel 2
// also into 4 with configuration 1).
struct ChannelTarget {
    int documentChannel;
    bool load;
    int targets[2];
    int targetCount;
};

std::vector<ChannelTarget> channelTargets() {
    bool twoChannels = DeviceConfig == 0 || DeviceConfig == 1;
    std::vector<ChannelTarget> t;
    t.push_back({0, true, {0, 0}, 1});
    t.push_back({1, setBrainDataCH1X != 0, {1, 3}, twoChannels ? 2 : 1});
    t.push_back({2, setBrainDataCH2X != 0, {2, 4}, DeviceConfig == 1 ? 2 : 1});
    t.push_back({3, setBrainDataCH3X != 0, {3, 0}, 1});
    t.push_back({4, setBrainDataCH4X != 0, {4, 0}, 1});
    return t;
}

}  // namespace

Xelo4DrawDocument::Graphics Xelo4DrawDocument::graphicsFromDrawDocumentDictionary(
    const platform::PlistValue& dictionary) {
    Graphics drawing;
    for (const auto& entry : arrayOrEmpty(dictionary.find(Xelo4GraphicsListKey)))
        if (auto g = graphicWithPropertyListRepresentation(entry)) drawing.push_back(std::move(g));
    return drawing;
}

bool Xelo4DrawDocument::readFromData(const platform::Data& data, std::string_view, DocumentError* error) {
    startToOpenData = 1;
    auto parsed = drawDocumentDictionaryFromData(data, error);
    if (!parsed) {
        startToOpenData = 0;
        return false;
    }
    return readDictionary(std::move(*parsed), {}, error);
}

bool Xelo4DrawDocument::readDictionary(platform::PlistValue parsed, const ChannelBlocks& blocks,
                                       DocumentError* error) {
    using namespace version;
    auto& hooks = documentHooks();
    startToOpenData = 1;
    const int rememberedRecMode = setRecModeX;
    // The read re-sizes the buffers and sets the transport step by step: no read step may
    // move the position from the clock or store samples in between.
    acquisition::Hold hold;
    channelBlocks_ = blocks ? &blocks : nullptr;
    struct Forget {
        const ChannelBlocks*& blocks;
        ~Forget() { blocks = nullptr; }
    } forget{channelBlocks_};

    // The sound monitor reopened by the read finds `openFromBrainNote` raised; nothing after
    // the read does (its window asks takeReadForWindow).
    const LowerOpenFromBrainNote lower;

    auto dictionary = std::make_shared<const platform::PlistValue>(std::move(parsed));

    setGraphics(graphicsFromDrawDocumentDictionary(*dictionary));

    doc = dictionary;
    const auto& record = arrayOrEmpty(dictionary->find(Xelo4dataInfoKey));
    takeRecordVersion(record);
    FoldedVersion folded = foldVersion(record.size() > 5 && record[5].string() ? *record[5].string() : "");
    XeloversionN0 = folded.n0, XeloversionN1 = folded.n1, XeloversionN2 = folded.n2;
    XeloversionN3 = folded.n3, XeloversionN4 = folded.n4, XeloversionN5 = folded.n5;
    if (XeloversionNumber >= kMultiApMode && record.size() > 76)
        setMultiApModeWhenOpenFileSaveX = readInt(record[76].string());

    if (applicationisOpened == 0) {
        hooks.initAPstart();
        applicationisOpened = 1;
        windowColor3DNOX = 1;
        windowColor2DNOX = 1;
        windowColorRawNOX = 1;
        windowColorBarOX = 1;
    }
    hooks.SimpleRunAppleScript(platform::tellSelf(kCloseDocumentScript));

    const bool portMode = setOpenPreferencesOnlyAndPortActionX != 0;
    const bool preferencesOnly = setOpenPreferencesOnlyActionX != 0;
    const bool brainDataOnly = setOpenBrainDataOnlyActionX != 0;
    if (portMode) setMaxrecordingtimeX = 1;
    if (preferencesOnly && !portMode) setRecordingmodeX = 1;
    setRecModeX = setDeviceportsetupX != 0 ? 1 : 0;
    if (portMode) setRecordingmodeX = 1;

    // A record cut before entry 73 says nothing of its byte order: take the host's rather
    // than whatever the previous document said.
    HW_BYTEORDERX = hostByteOrder();
    RecordWalkResult walk = applyGeneralRecord(record, RecordWalk::Document, brainDataOnly);

    const bool reference = SaveAsPreferenceX == 1;
    if (reference) {
        setMaxrecordingtimeX = 1;
        setRecordingmodeX = 1;
        position::setLoopMode(walk.entry13);
        position::moveTo(0);
        ploopMaxRec = 0;
        ploopMaxRecX = 0;
    }

    if (!brainDataOnly && (!preferencesOnly || portMode)) {
        if (setDeviceX && XeloversionNumber >= kDeviceGroups) applySettingsGroup("Xelo4Device", *dictionary);
        if (setDevicePublishX) applySettingsGroup("Xelo4Publish", *dictionary);
        if (setDeviceOutputPortX && XeloversionNumber >= kDeviceGroups) {
            applySettingsGroup("Xelo4OutputPort", *dictionary);
            applySettingsGroup("Xelo4SLOutputPort", *dictionary);
        }
        setOpenPortRecordingActionX = 0;
    }

    if (reference) {
        // The buffer length comes from entry 10, within what the buffers allow.
        int length = std::clamp(walk.entry10, 0, MAXbuffer);
        ploopMaxRec = length;
        AMSerialPort::sharedAMSerialPort().initMalloc(length);
        recordedEnd = 0;  // a reference brings no recording: play runs to the buffer end
    } else if (!preferencesOnly) {
        ploopMaxRec = std::min(ploopMaxRec + ploopStart, MAXbuffer);
        AMSerialPort::sharedAMSerialPort().initMalloc(ploopMaxRec);
        putAllBrainData(ploopMaxRec);
        recordedEnd = ploopMaxRec.load();
    } else if (walk.bufferLength) {
        setRecordBufferLength(*walk.bufferLength);
    }

    if (!brainDataOnly) {
        applyDocumentGroups(*dictionary, walk, preferencesOnly);
        if (XeloversionNumber >= kSoundMonitorReopen && SoundMonitorControllerX == 1 && onlyFirstTime == 1) {
            if (!reopenSoundMonitor()) {
                startToOpenData = 0;
                // The settings and the recording are in by now; an edition may say so.
                if (documentEdition().readEndedBySoundMonitorSucceeds) return true;
                if (error)
                    *error = fileError("The sound monitor window could not be opened.", "PlayThroughAM");
                return false;
            }
        }
    }

    hooks.setCalendarDate();
    hooks.offAllMaxTime();

    if (reference) {
        setRecModeX = rememberedRecMode;
    } else {
        placeTransportAfterReading();
        if (portMode) {
            position::moveTo(0);
            position::setPause(0);
            setRecModeX = 1;
            hooks.setCalendarDate();
            samplingModeXZ = samplingModeX.load();
        } else if (preferencesOnly) {
            hooks.setCalendarDate();
            setOpenPreferencesOnlyActionX = 0;
        }
        gotoStartAndPlayNotificationActive = 1;
        platform::NotificationCenter::defaultCenter().post(gotoStartAndPlayNotification, this);
        if (portMode) {
            hooks.setRec(1);
            setOpenPreferencesOnlyAndPortActionX = 0;
        } else {
            hooks.setPlay(1);
        }
    }

    SoundOpenFromFileAction();
    ploopStart = 0;
    readForWindow_ = true;
    if (documentEdition().bufferFromOldRecordings && XeloversionNumber <= kBufferFromRecording)
        setRecordBufferLength(ploopMaxRec);

    if (setDisableAutoPortSetupWhenOpenX == 0 && setAutoPortSetupWhenOpenFileSaveX != 0) {
        auto& shared = sharedXelo4DrawDocument();
        if (shared.openDataForPortPreference(portPreferenceFileName()) != 0) {
            hooks.setonSerialX(0);
            hooks.setonSerialOutX(0);
        } else if (hooks.showNoPortWarning() == 1) {
            setAutoPortONfromPortONActionXXX = 1;
            hooks.setAutoPortON();
            setAutoPortONfromPortONActionXXX = 0;
            shared.saveDataForPortPreference(portPreferenceFileName(), openPort);
        }
    }

    setOpenBrainDataOnlyActionX = 0;
    setOpenPreferencesOnlyActionX = 0;
    maxploopZ = maxploop.load();
    tlongE = 2;
    startToOpenData = 0;
    return true;
}

void Xelo4DrawDocument::applyDocumentGroups(const platform::PlistValue& dictionary,
                                            const RecordWalkResult& walk, bool preferencesOnly) {
    auto& hooks = documentHooks();
    auto wanted = [&](std::string_view key) {
        return (loadSwitchOn(key) || preferencesOnly) && gateMet(key);
    };

    if (setBrainpeakMIDIX || preferencesOnly) {
        if (walk.entry16 == 1 && !hooks.peakMIDIOpened()) hooks.openPeakGenerator(true);
        applySettingsGroup("Xelo4brainPeakMIDI", dictionary);
        hooks.afterPeakGroup(setpeakMIDIportsetupX != 0);
    }
    if (setBrainrhythmMIDIX || preferencesOnly) {
        if (walk.entry17 == 1 && !hooks.bandMIDIOpened()) hooks.openBandGenerator(hooks.peakMIDIOpened());
        applySettingsGroup("Xelo4brainRhythmeMIDI", dictionary);
        hooks.afterBandGroup(setrhythmMIDIportsetupX != 0);
    }
    static constexpr std::string_view kDisplayOrder[] = {
        "Xelo4Display",
        "Xelo4DisplayColor",
        "Xelo4SoundWaterfallWindow",
        "Xelo4SoundWindowDisplay",
        "Xelo4SoundRawDisplay",
        "Xelo4SoundBarDisplay",
        "XeloSoundQCDisplay",
        "Xelo4SoundWindowDisplayColor",
        "EEGneurofeedbackWindow",
        "Xelo4DisplayWaterfall",
        "XeloFrontDisplay",
        "XeloRerizEreriFrontDisplay",
        "Xelo4DisplayBS",
    };
    for (std::string_view key : kDisplayOrder)
        if (wanted(key)) applySettingsGroup(key, dictionary);
    if (wanted("Xelo4Analyze")) {
        applySettingsGroup("Xelo4Analyze", dictionary);
        hooks.setWindowSetup();
    }
    if (wanted("Xelo4Internet")) {
        applySettingsGroup("Xelo4Internet", dictionary);
        hooks.setAllText();
    }
    if (wanted("Xelo4BS")) {
        applySettingsGroup("Xelo4BS", dictionary);
        hooks.reloadSW();
    }
    if (wanted("Xelo4SoundBS")) {
        applySettingsGroup("Xelo4SoundBS", dictionary);
        applySettingsGroup("Xelo4SoundBSRows", dictionary);
        hooks.reloadSoundSW();
    }
    if (gateMet("Xelo4SoundSetup")) {
        platform::logText("put setSound only up 40953-A\n");
        if (loadSwitchOn("Xelo4SoundSetup") || preferencesOnly) applySettingsGroup("Xelo4SoundSetup", dictionary);
    }
    if (wanted("Xelo4Sound")) {
        firsttimeAMSoundController = 1;
        applySettingsGroup("Xelo4Sound", dictionary);
    }
}

bool Xelo4DrawDocument::reopenSoundMonitor() {
    platform::NotificationCenter::defaultCenter().post("CloseSoundMonitorControlWindow", this);
    SoundMonitorControllerX = 0;
    openFromBrainNote = 1;
    if (!documentHooks().loadInterface("PlayThroughAM", *this)) {
        platform::NSLog("Failed to load PlayThroughAM.nib");
        platform::NSBeep();
        return false;
    }
    return true;
}

void Xelo4DrawDocument::putAllBrainData(int end) {
    using namespace version;
    auto& hooks = documentHooks();
    auto& port = AMSerialPort::sharedAMSerialPort();
    const platform::PlistValue* dictionary = doc.get();
    if (!dictionary) return;
    timeConvert(ploopMaxRecX);
    if (ploopStart == 0) {
        hooks.initPositionZ();
        hooks.initPosition();
    }
    const int multiplier = XeloversionNumber <= kQuarterScaleChannels ? 4 : 1;
    if (XeloversionNumber >= kByteOrderRecorded) DataSwap = HW_BYTEORDERX != hostByteOrder() ? 1 : 0;
    const int start = std::clamp(ploopStart.load(), 0, MAXbuffer);
    const int span = std::max(0, std::min(end, MAXbuffer) - start);
    const auto targets = channelTargets();

    if (XeloversionNumber <= kLegacyChannelArrays) {
        // One decimal string per sample; read no further than each array holds.
        for (const auto& t : targets) {
            // The legacy event channel travels with channel 1 and its load switch.
            const bool load = t.documentChannel == 0 ? setBrainDataCH1X != 0 : t.load;
            if (!load) continue;
            const char* key = Xelo4dataCHInfoKeys[t.documentChannel];
            const platform::PlistValue* value = dictionary->find(key);
            if (!value || !value->isArray()) continue;
            const int m = t.documentChannel == 0 ? 1 : multiplier;
            auto sampleValue = [m](const platform::PlistValue& sample) {
                const int v = readInt(sample.string());
                return m == 1 ? v : saturatingInt(double(v) * m);
            };
            // Samples first .. first + size - 1 (below n <= MAXbuffer - start: no index past the
            // end), under a hold of their own: their values first, then each target's stores at
            // once, so that the samples are not stored each under the lock.
            auto storeRun = [&](uint64_t first, std::span<const platform::PlistValue> samples) {
                auto runHold = port.holdBuffers();
                constexpr size_t kValues = 256;
                int32_t values[kValues];
                for (size_t j = 0; j < samples.size(); j += kValues) {
                    const size_t count = std::min(kValues, samples.size() - j);
                    for (size_t q = 0; q < count; ++q) values[q] = sampleValue(samples[j + q]);
                    for (int k = 0; k < t.targetCount; ++k)
                        port.putIntsToBuffer(t.targets[k], start + static_cast<int>(first + j),
                                             std::span<const int32_t>(values, count));
                }
            };
            // Still in the file being read: taken a run of samples at a time, never held whole.
            std::optional<ChannelBlock> block;
            if (channelBlocks_) block = (*channelBlocks_)(key);
            if (block && block->elements) {
                const int n = std::min(span, static_cast<int>(std::min<size_t>(block->length, INT32_MAX)));
                // The runs come on the reading threads; the buffers stay where they are, as
                // this thread holds them meanwhile.
                auto hold = port.holdBuffers();
                if (!block->elements(static_cast<size_t>(std::max(n, 0)), storeRun))
                    platform::NSLog("Channel %d: the recorded samples could not all be read", t.documentChannel);
                if (block->taken) block->taken();
                continue;
            }
            const auto& samples = *value->array();
            const int n = std::min(span, static_cast<int>(std::min<size_t>(samples.size(), INT32_MAX)));
            const size_t held = static_cast<size_t>(std::max(n, 0));
            storeRun(0, std::span<const platform::PlistValue>(samples).first(held));
        }
        if (XeloversionNumber <= kLegacyChannelArrays) {
            // A legacy-version document may still carry data values; they load as below.
            bool anyData = false;
            for (const auto& key : Xelo4dataCHInfoKeys)
                if (const auto* v = dictionary->find(key); v && v->isData()) anyData = true;
            if (!anyData) return;
        }
    }

    // Current form: 32-bit samples in the writer's byte order, placed from ploopStart.
    const int swap = DataSwap != 0 ? 1 : 0;
    for (const auto& t : targets) {
        if (!t.load) continue;
        const platform::PlistValue* value = dictionary->find(Xelo4dataCHInfoKeys[t.documentChannel]);
        if (!value || !value->isData()) continue;
        // The block itself, or where it still is in the file being read.
        std::optional<ChannelBlock> block;
        if (channelBlocks_) block = (*channelBlocks_)(Xelo4dataCHInfoKeys[t.documentChannel]);
        if (!block) {
            const platform::Data samples = *value->data();
            block = ChannelBlock{samples.length(),
                                 [samples](uint8_t* into, size_t n) {
                                     if (n > 0) std::memcpy(into, samples.bytes(), n);
                                     return true;
                                 },
                                 {},
                                 {}};
        }
        const size_t usable = std::min(block->length / 4, static_cast<size_t>(span)) * 4;
        // A block that fills two channels is decoded once: the second channel copies the
        // bytes the first received (swapped back, when the first swapped them in place).
        // The first channel's buffer may move meanwhile, so where they lie is kept as an
        // offset into it.
        std::optional<size_t> firstAt;  // byte offset in the first channel
        size_t firstLength = 0;
        auto first = [&](uint8_t* into, size_t n) {
            if (!block->read(into, n)) return false;
            firstAt = static_cast<size_t>(into - reinterpret_cast<uint8_t*>(port.recBufferP(t.targets[0])));
            firstLength = n;
            return true;
        };
        auto again = [&](uint8_t* into, size_t n) {
            const auto* from = reinterpret_cast<const uint8_t*>(port.recBufferP(t.targets[0]));
            if (!firstAt || n > firstLength || !from ||
                *firstAt + n > port.recBufferLength(t.targets[0]) * sizeof(int32_t))
                return block->read(into, n);
            copyChannel(into, from + *firstAt, n, swap != 0);
            return true;
        };
        for (int k = 0; k < t.targetCount; ++k) {
            if (k == 0)
                port.putDataToBuffer(t.targets[k], start == 0 ? 0 : start + span, usable, first, swap);
            else
                port.putDataToBuffer(t.targets[k], start == 0 ? 0 : start + span, usable, again, swap);
        }
        if (block->taken) block->taken();
    }
    // A channel shorter than the recorded span must not shorten the buffers.
    if (maxploop != start + span) setRecordBufferLength(start + span);
}
