#include "desktop/sound-players/globals.h"

int firsttimeAMSoundController = 0;
int RowsCountA[kSoundPlayerSlots] = {};
int SoundOpenFromFile = 0;
