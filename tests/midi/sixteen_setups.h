#pragma once
// Sixteen set-ups of each MIDI engine switched on and due at every 1 ms tick, the peak
// set-ups with three peaks each and solo on: the load of the send-path allocation tests
// and the engine benchmarks.
#include "desktop/midi/globals.h"

// `bandNotes`: the band engine also plays all its set-ups, alternating its two note modes.
inline void switchOnSixteenSetups(bool bandNotes) {
    setSoloX = 1;
    if (bandNotes) setSoloBandX = 1;
    for (int s = 0; s < 16; ++s) {
        MIDIoutONX[s] = 1;
        ONInputX[s] = 1;
        tlongX[s] = 0.0;
        Play3PeaksX[s] = 1;
        MIDIoutONEX[s] = 1;
        ONInputEX[s] = 1;
        SendMIDItimingEX[s] = 0;
        if (bandNotes) {
            NoteOnOffEX[s] = s % 2;
            NoteOffOnEX[s] = 1 - s % 2;
        }
    }
}
