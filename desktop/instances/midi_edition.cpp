#include "desktop/instances/midi_edition.h"

namespace instances {

namespace {

// Period 0 sends on every 1 ms tick; 0.545, 0.6, 0.667 and 0.857 are single-precision
// values widened to double, as the window's texts are rounded.
constexpr PeakTimingRow kPeakTimings[] = {
    {"realtime (0.001 second)", 480, "max", 0.0f},
    {"480 (every 0.125 second)", 480, "480", 0.125f},
    {"240 (every 0.25 second)", 240, "240", 0.25f},
    {"120 (every 0.5 second)", 120, "120", 0.5f},
    {"110 (every 0.545 second)", 110, "110", 0.545f},
    {"100 (every 0.6 second)", 100, "100", 0.6f},
    {"90 (every 0.667 second)", 90, "90", 0.667f},
    {"80 (every 0.75 second)", 80, "80", 0.75f},
    {"70 (every 0.857 second)", 70, "70", 0.857f},
    {"60 (every 1 second)", 60, "60", 1.0f},
    {"30 (every 2 second)", 30, "30", 2.0f},
    {"20 (every 3 second)", 20, "20", 3.0f},
    {"15 (every 4 second)", 15, "15", 4.0f},
    {"others...", 0, "", 0.0f},
};

constexpr float kBandPeriods[] = {0.0f, 0.1f, 0.2f, 0.5f, 1.0f};
constexpr const char* kBandTimingTitles[] = {"realtime", "every 0.1 second", "every 0.2 second",
                                             "every 0.5 second", "every 1 second"};

constexpr MIDIEdition kInstance{
    .keepsSoundingNotes = false,
    .stampsPackets = false,
    .sendsAllNotesOff = true,
    .startClearsFirstDestinations = true,
    .pauseHoldsSending = false,
    .peakTimings = kPeakTimings,
    .timingStoresTempo = false,
    .realtimePeriod = 0.0,
    .peakDefaultTiming = 3,
    .maxTypedTempo = 240.0f,
    .inputSettersSend = true,
    .skipsRepeatedOutputs = false,
    .playNotePerSetup = false,
    .shutDownAllWhileHeld = true,
    .easyPlayResetsAll = false,
    .easyPlayPeriod = 0.0,
    .simplePeriod = 0.0,
    .remembersChosenSetup = false,
    .opensOnStoredSetup = true,
    .bandPeriods = kBandPeriods,
    .bandTimingTitles = kBandTimingTitles,
    .bandDefaultTiming = 1,
    .bandLowEdges = {0, 2, 4, 8, 13, 16, 21, 28},
    .bandHighEdges = {1.5f, 3.5f, 7.5f, 12.5f, 15.5f, 20.5f, 28, 30},
    .bandLevelLimit = 128.0f,
    .bandHasControlMode = false,
    .playAllPause = 0.01,
    .bandStopsByAllNotesOff = true,
    .noteBoxesExclusive = true,
    .bandPlayAllReopenPause = 0.3,
};

}  // namespace

const MIDIEdition& instanceMIDIEdition() { return kInstance; }

}  // namespace instances
