#pragma once
// The general record: the array of 107 strings under "Xelo4data" of every brain note and
// preference file (texts of the recording, transport state, open windows and their frames,
// window options, the writer's byte order). Main thread only.
#include <optional>
#include <string>

#include "platform/foundation/plist.h"

inline constexpr int kGeneralRecordEntries = 107;

// Entry i as the program state gives it now; nothing outside 0 .. 106.
std::optional<std::string> getXelo4Data(int index);
// Entries 0 .. count - 1 (count from entry 0).
platform::PlistValue::Array generalRecord();

enum class RecordWalk {
    Document,        // the brain-note reader
    AllPreferences,  // the all-preferences reader: window choices and frames 24..35, 48..71 always applied
    PortPreference,  // the port-preference reader: only entries 1, 2, 4..15, 18, 73, 74, 98
};

// What later steps of a reading need of the walk.
struct RecordWalkResult {
    int count = 0;                    // entry 0 as stored
    int entry10 = 0, entry13 = 0;     // buffer length and loop mode, whatever the switches
    int entry16 = 0, entry17 = 0;     // MIDI generators were opened
    std::optional<int> bufferLength;  // a buffer length the walk asks for (clamped to 0..MAXbuffer)
};

// Reads the version of a record (entry 5, folded) into XeloversionNumber; returns the count.
int takeRecordVersion(const platform::PlistValue::Array& record);
// Walks entries 0 .. count - 1 and applies entries 0 .. 106 (none past the array's end).
// `brainDataOnly` skips the window entries the brain-data-only open mode leaves alone.
RecordWalkResult applyGeneralRecord(const platform::PlistValue::Array& record, RecordWalk walk,
                                    bool brainDataOnly);

// Replaces outCHAR with a path (at most 1,023 bytes of it).
void putoutCHAR(const std::string& path);
