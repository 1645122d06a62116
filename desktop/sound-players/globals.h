#pragma once
// Process-wide state of the ten sound players that documents use. Main thread only.
constexpr int kSoundPlayerSlots = 10;

extern int firsttimeAMSoundController;     // 1 once the players' per-slot texts are initialised
extern int RowsCountA[kSoundPlayerSlots];  // files in each player's list
extern int SoundOpenFromFile;              // 1 while players are opened from a file
