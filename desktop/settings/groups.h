#pragma once
// The settings groups of device and ports, analysis, internet, the two MIDI generators,
// the serial and motion outputs, the level publisher and the brain states: their tables,
// their encoders (one element per call, nothing outside the group) and decoders (the
// group under its key in `document`, written by a program of folded version `version`).
// The decoders without arguments read `doc` and `XeloversionNumber` (desktop/document).
// Main thread only.
#include <optional>
#include <span>
#include <string>

#include "desktop/settings/settings_group.h"
#include "platform/foundation/plist.h"

namespace settings {

const Group& deviceGroup();        // "Xelo4Device", 27 rows
const Group& analyzeGroup();       // "Xelo4Analyze", 21 rows
const Group& internetGroup();      // "Xelo4Internet", 7 rows
const Group& peakMIDIGroup();      // "Xelo4brainPeakMIDI", 49 × 129
const Group& bandMIDIGroup();      // "Xelo4brainRhythmeMIDI", 58 × 129
const Group& outputPortGroup();    // "Xelo4OutputPort", 89 × 12
const Group& outputPortOldGroup();  // the same key in the older layout (older trace lines)
const Group& slOutputPortGroup();  // "Xelo4SLOutputPort", 61 × 2
const Group& publishGroup();       // "Xelo4Publish", 28 × 12
const Group& brainStateGroup();    // "Xelo4BS", 39 × 9 × 8
const Group& soundBrainStateGroup();      // "Xelo4SoundBS", 38 × 9 × 8
const Group& soundBrainStateRowsGroup();  // "Xelo4SoundBSRows", 83 × 10
constexpr int kNeurofeedbackRows = 28;
const Group& neurofeedbackGroup();  // "EEGneurofeedbackWindow", 28 rows

// The sound instances write and read three groups in layouts of their own (desktop/instances
// gives them): fewer band-MIDI and serial-output rows, the peak timings stored without being
// handed on. A null member keeps the main build's layout. Main thread, before any document
// is read or written.
struct GroupLayouts {
    const Group* peakMIDI = nullptr;
    const Group* bandMIDI = nullptr;
    const Group* outputPort = nullptr;
    const Group* outputPortOld = nullptr;
};
void setGroupLayouts(const GroupLayouts* layouts);  // null: the main build's
// The layout this build writes and reads for one of the main build's groups above.
const Group& layoutOf(const Group& mainGroup);

// The output decoders with their port-1 step (the older one prints the older trace lines).
void decodeOutputPortGroup(const platform::PlistValue& document, int version, bool old);
void decodeSLOutputPortGroup(const platform::PlistValue& document, int version);

// Every group above and the display groups (display_groups.h), in the readers' order.
std::span<const Group* const> allGroups();

// `doc`, or an empty dictionary while none was read.
const platform::PlistValue& currentDocument();

// Plugs every group above into the documents' settings-group registry.
void registerSettingsGroups();

}  // namespace settings

// The named entry points.
std::optional<std::string> getXelo4Device(int row);
void putXelo4Device(const platform::PlistValue& document, int version);
std::optional<std::string> getXelo4Analyze(int row);
void putXelo4Analyze(const platform::PlistValue& document, int version);
// Row 3 is always empty: the password goes to the credential file (credentials.h).
std::optional<std::string> getXelo4Internet(int row);
void putXelo4Internet(const platform::PlistValue& document, int version);
std::optional<std::string> getXelo4brainPeakMIDI(int row, int setup);
void putXelo4brainPeakMIDI(const platform::PlistValue& document, int version);
std::optional<std::string> getXelo4brainRhythmMIDI(int row, int setup);
void putXelo4brainRhythmMIDI(const platform::PlistValue& document, int version);
std::optional<std::string> getXelo4OutputPort(int row, int channel);
void putXelo4OutputPort(const platform::PlistValue& document, int version);
void putXelo4OutputPortOld(const platform::PlistValue& document, int version);
std::optional<std::string> getXelo4SLOutputPort(int row, int setup);
void putXelo4SLOutputPort(const platform::PlistValue& document, int version);
std::optional<std::string> getXelo4Publish(int row, int channel);
void putXelo4Publish(const platform::PlistValue& document, int version);
std::optional<std::string> getXelo4BS(int row, int record, int slot);
void putXelo4BS(const platform::PlistValue& document, int version);
std::optional<std::string> getXelo4SoundBS(int row, int record, int slot);
void putXelo4SoundBS(const platform::PlistValue& document, int version);
std::optional<std::string> getXelo4SoundBSRows(int row, int setup);
void putXelo4SoundBSRows(const platform::PlistValue& document, int version);
// Every call logs "getEEGneurofeedbackWindow begin"; the decoder always ends by raising
// `loadfromPresetEEGneurofeedbackWindow`, even for a file without the group.
std::optional<std::string> getEEGneurofeedbackWindow(int row);
void putEEGneurofeedbackWindow(const platform::PlistValue& document, int version);

// The same decoders on `doc` and `XeloversionNumber`.
void putXelo4Device();
void putXelo4Analyze();
void putXelo4Internet();
void putXelo4brainPeakMIDI();
void putXelo4brainRhythmMIDI();
void putXelo4OutputPort();
void putXelo4OutputPortOld();
void putXelo4SLOutputPort();
void putXelo4Publish();
void putXelo4BS();
void putXelo4SoundBS();
void putXelo4SoundBSRows();
void putEEGneurofeedbackWindow();
