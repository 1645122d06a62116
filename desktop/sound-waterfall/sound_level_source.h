#pragma once
// The level publisher's source in sound mode: the sound peaks of the sound bar graph and
// the sound brain-state counts, a channel row's value posted times TotalCountNormalizeSound.
#include "desktop/output/level_publisher.h"

LevelSource& soundLevelSource();
// Installs the source for mode 1. Main thread, at launch (the shell then installs the
// sound brain-state editor, installSoundBrainStateEditor).
void registerSoundBrainStates();
