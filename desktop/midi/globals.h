#pragma once
// Process-wide values of the MIDI output subsystem.

// Peak MIDI set-ups (128): search mode and range in Hz, set by the MIDI peak window.
// The spectral engine reads elements 0..3 for CH1..CH4 and element 0 for the sound
// inputs (mode 1: LowFX..HighFX; modes 0, 2, 3: the whole spectrum).
extern int UsePeakModeX[128];
extern float LowFX[128];
extern float HighFX[128];
