#include "desktop/midi/midi_edition.h"

#include <atomic>

namespace {

constexpr PeakTimingRow kMainPeakTimings[] = {
    {"6000 (0.01 second)", 6000, "6000", 0.01f},
    {"3840 (0.015625 second)", 3840, "3840", 0.015625f},
    {"1920 (0.03125 second)", 1920, "1920", 0.03125f},
    {"960 (0.0625 second)", 960, "960", 0.0625f},
    {"480 (0.125 second)", 480, "480", 0.125f},
    {"240 (0.25 second)", 240, "240", 0.25f},
    {"120 (0.5 second)", 120, "120", 0.5f},
    {"110 (0.545 second)", 110, "110", 0.545f},
    {"100 (0.6 second)", 100, "100", 0.6f},
    {"90 (0.667 second)", 90, "90", 0.667f},
    {"80 (0.75 second)", 80, "80", 0.75f},
    {"70 (0.857 second)", 70, "70", 0.857f},
    {"60 (1 second)", 60, "60", 1.0f},
    {"30 (2 second)", 30, "30", 2.0f},
    {"20 (3 second)", 20, "20", 3.0f},
    {"15 (4 second)", 15, "15", 4.0f},
    {"others...", 0, "", 0.0f},
};

constexpr float kMainBandPeriods[] = {0.001f, 0.025f, 0.05f, 0.1f, 0.2f, 0.5f, 1.0f};
constexpr const char* kMainBandTimingTitles[] = {"every 0.01 second", "every 0.025 second", "every 0.05 second",
                                                 "every 0.1 second",  "every 0.2 second",   "every 0.5 second",
                                                 "every 1 second"};

constexpr MIDIEdition kMain{
    .keepsSoundingNotes = true,
    .stampsPackets = true,
    .sendsAllNotesOff = false,
    .startClearsFirstDestinations = false,
    .pauseHoldsSending = true,
    .peakTimings = kMainPeakTimings,
    .timingStoresTempo = true,
    .realtimePeriod = static_cast<double>(0.01f),
    .peakDefaultTiming = 6,
    .maxTypedTempo = 9999.0f,
    .inputSettersSend = false,
    .skipsRepeatedOutputs = true,
    .playNotePerSetup = true,
    .shutDownAllWhileHeld = false,
    .easyPlayResetsAll = true,
    .easyPlayPeriod = static_cast<double>(0.01f),
    .simplePeriod = 0.001,
    .remembersChosenSetup = true,
    .opensOnStoredSetup = false,
    .bandPeriods = kMainBandPeriods,
    .bandTimingTitles = kMainBandTimingTitles,
    .bandDefaultTiming = 3,
    .bandLowEdges = {0, 2, 4, 8, 13, 16, 21, 31},
    .bandHighEdges = {1.5f, 3.5f, 7.5f, 12.5f, 15.5f, 20.5f, 30, 50},
    .bandLevelLimit = 300.0f,
    .bandHasControlMode = true,
    .playAllPause = 0.0,
    .bandStopsByAllNotesOff = false,
    .noteBoxesExclusive = false,
    .bandPlayAllReopenPause = 0.01,
};

std::atomic<const MIDIEdition*> installed{nullptr};

}  // namespace

const MIDIEdition& mainMIDIEdition() { return kMain; }

const MIDIEdition& midiEdition() {
    const MIDIEdition* e = installed.load(std::memory_order_acquire);
    return e ? *e : kMain;
}

void setMIDIEdition(const MIDIEdition* edition) { installed.store(edition, std::memory_order_release); }
