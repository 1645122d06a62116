#include "desktop/switch-panel/globals.h"

int ShowWindowBSmixer = 0;
