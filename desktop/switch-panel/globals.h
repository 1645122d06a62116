#pragma once
// Process-wide state of the brain-state switch panel: what other windows read of it and
// what outlives one panel (slider ranges, the player choice and gate counters, the row
// being edited). Main thread only, unless a value says otherwise.
#include "desktop/brainstate/globals.h"

// 1 while the switch panel's window is open (it then runs the brain-state step itself).
extern int ShowWindowBSmixer;
// Posted by the panel after each of its steps and when a level slider changes.
inline constexpr const char* didchangeupdateDataStorageHMNotification =
    "didchangeupdateDataStorageHMNotification";
// Posted by a box edit in the 3D spectrum view; the panel reloads.
inline constexpr const char* BSwindowUpdateNotification = "BSwindowUpdateNotification";

// The brain-note window clears the first and sets the second when it becomes the main
// window; the panel then redraws from the window's page.
extern int thisIsMainWindow;
extern unsigned char needsUpdateX;

// Working copy of one `brainSWX` row, shared with the brain-note inspector; word 0 holds
// the row the panel edits. Relaxed cells, as the table's own.
extern BrainSWWord brainSWZ[bsw::RowWords];

// Ranges of the 16 level sliders and the 16 frequency sliders; every reload puts the
// level maximum back to the channel or coherence value.
extern float VSlider_Min_value, VSlider_Max_value;
extern float VSlider_Max_valuePower, VSlider_Max_valueCoherence;
extern float FSlider_Min_value, FSlider_Max_value;

// The outside player the rule pass commands: 0 iTunes, any other value VLC.
extern int SetAppX;
// Ticks a sent player command has been held (play, pause, next track), and the hold.
extern int PlayCount, PauseCount, NextTrackCount;
extern int eventSuspendDelayTime;
