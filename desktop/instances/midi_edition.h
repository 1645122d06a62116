#pragma once
// The sound instances' MIDI output: their port layer (no sounding-note table, time stamp
// 0, a stop that really sends all-notes-off), their brain-peak generator (14 timings,
// sending through a pause, one note flag for all set-ups, inputs that send as they are
// set) and their band generator (five timings, levels up to 128, no control-change mode).
// The three instances share it; the program entry installs it with the edition.
#include "desktop/midi/midi_edition.h"

namespace instances {

const MIDIEdition& instanceMIDIEdition();

}  // namespace instances
