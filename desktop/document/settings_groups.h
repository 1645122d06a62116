#pragma once
// The settings groups a brain note or preference file carries, and the registry through which
// the settings-group codec plugs its encoders and decoders in. A group that has no codec
// registered is neither written nor read. Main thread only.
#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/foundation/plist.h"

struct SettingsGroupCodec {
    // The group's whole element array (element 0 the row count), read from the program.
    std::function<platform::PlistValue::Array()> encode;
    // Applies the group from the container dictionary given (which is `doc`).
    std::function<void(const platform::PlistValue& document)> decode;
    // "Xelo4OutputPort" only: the older row layout of files of version 40508 .. 40704.
    std::function<void(const platform::PlistValue& document)> decodeOld;
    // Groups with after-steps (re-applying the sampling rate, reopening ports) run their
    // decoder on a file that lacks them too: no row is applied, the after-steps still run.
    bool decodeWhenAbsent = false;
    // The element count of a complete group in this build, when it is not the table's.
    std::function<int()> elementCount = nullptr;
};

void registerSettingsGroup(std::string key, SettingsGroupCodec codec);
const SettingsGroupCodec* settingsGroupCodec(std::string_view key);
void clearSettingsGroups();  // tests

enum class GroupSwitch { Always, PeakMIDI, BandMIDI };

struct SettingsGroupInfo {
    const char* key;
    int* saveSwitch;     // the pane's save switch
    int* loadSwitch;     // the pane's load switch
    int documentGate;    // lowest folded version the document reader applies it from (0: all)
    int elements;        // element count of a complete group
    GroupSwitch opened;  // MIDI groups are written only once their generator was opened
};

inline constexpr int kSettingsGroupCount = 26;
// The 26 groups in the order the main writer inserts them.
std::span<const SettingsGroupInfo> settingsGroups();
const SettingsGroupInfo* settingsGroupInfo(std::string_view key);

// Writer order of the whole-document copy form and of the all-preferences file (24 groups:
// no front displays).
std::span<const std::string_view> copyFormGroupOrder();

// Adds to `out` every group of `order` whose save switch is on (the MIDI groups also need
// their generator opened) and whose codec is registered. A group whose encoder gives an
// array of the wrong length is logged and left out.
void writeSettingsGroups(platform::PlistValue::Dictionary& out, std::span<const std::string_view> order);
void writeSettingsGroups(platform::PlistValue::Dictionary& out);  // the main writer's order

// Runs `write` with the transport paused and the port reader held off, so the groups are
// read from a standing program; afterwards the save is over, the port is free again and the
// pause is what it was. Main thread only.
void whileSavingSettings(const std::function<void()>& write);

// Applies one group from `document` when the key is present (or the group decodes when
// absent) and a codec is registered. Returns whether a decoder ran.
bool applySettingsGroup(std::string_view key, const platform::PlistValue& document, bool oldLayout = false);
