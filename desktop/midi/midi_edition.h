#pragma once
// What sets one build's MIDI output apart from another's: the rows of the generators'
// timing lists, their defaults and clamps, and the switches that pick between the two
// ways a step is done. The main build's edition is the one in force until the program
// entry installs another; the sound instances install theirs (desktop/instances).
//
// Main thread installs an edition before any send thread starts (tests: between tests);
// any thread reads it afterwards.
#include <array>
#include <span>

// One entry of the brain-peak generator's send-timing list.
struct PeakTimingRow {
    const char* title;      // popup entry
    float tempo;            // shown on the tempo slider (and stored where the list stores tempos)
    const char* tempoText;  // shown in the tempo field
    float period;           // seconds between two sends
};

struct MIDIEdition {
    // [port layer] ---------------------------------------------------------------------
    // A table of sounding notes lets note-offs go out only for notes switched on; without
    // it every note-off is sent and the on-off writer leaves the last-note memory alone.
    bool keepsSoundingNotes;
    // Packets carry the wall clock while TimeStampON is on; otherwise time stamp 0.
    bool stampsPackets;
    // MidiStop(destination) sends all-notes-off (controller 123) on the 16 channels.
    bool sendsAllNotesOff;
    // Starting the layer forgets the destination indices of the first eight set-ups of
    // both generators (the restart maps the saved names back to indices).
    bool startClearsFirstDestinations;

    // [both generators] ------------------------------------------------------------------
    // A paused transport silences the send ticks (else only a document save or read).
    bool pauseHoldsSending;

    // [brain-peak generator] --------------------------------------------------------------
    // Index = SendMIDItimingX; the last row is "others...", whose period is 60 / TempoX.
    std::span<const PeakTimingRow> peakTimings;
    bool timingStoresTempo;        // choosing an entry also stores its tempo in TempoX
    double realtimePeriod;         // the period initTempo gives timing index 0
    int peakDefaultTiming;         // SendMIDItimingX of a default set-up
    float maxTypedTempo;           // the tempo field's upper limit
    bool inputSettersSend;         // the input setters end by sending the set-up's messages
    bool skipsRepeatedOutputs;     // the level output leaves out what the frequency output sent
    bool playNotePerSetup;         // one "note is sounding" flag per set-up, else one for all
    bool shutDownAllWhileHeld;     // the held tick's one shut-down covers the switched-on set-ups only
    bool easyPlayResetsAll;        // easy play resets all 128 set-ups first
    double easyPlayPeriod;         // tlongX of the two easy-play set-ups
    double simplePeriod;           // tlongX of the simple set-up
    bool remembersChosenSetup;     // SetupNumberX: solo off goes back to the set-up last chosen
    bool opensOnStoredSetup;       // the window opens on SetupPopupX (else on set-up 0)

    // [band generator] ------------------------------------------------------------------
    std::span<const float> bandPeriods;             // by SendMIDItimingEX
    std::span<const char* const> bandTimingTitles;  // the timing popup, same order
    int bandDefaultTiming;
    std::array<float, 8> bandLowEdges, bandHighEdges;  // default band edges in Hz
    float bandLevelLimit;                              // levels are clamped to at most this
    bool bandHasControlMode;        // the control-change note mode (ControlEX) exists
    double playAllPause;            // the play-all pass sleeps this long after each set-up
    bool bandStopsByAllNotesOff;    // shut-downs send MidiStop per active set-up (else note-offs)
    bool noteBoxesExclusive;        // unticking one note-mode box ticks the other
    double bandPlayAllReopenPause;  // the window's wait before play-all comes back on
};

// The edition in force: the main build's until another was installed.
const MIDIEdition& midiEdition();
// Installs an edition; null puts the main build's back.
void setMIDIEdition(const MIDIEdition* edition);
// The main build's edition.
const MIDIEdition& mainMIDIEdition();
