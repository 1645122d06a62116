#include "desktop/capture/globals.h"

int startRecordVideoandBrainwaveByMenu = 0;
