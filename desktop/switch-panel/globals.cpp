#include "desktop/switch-panel/globals.h"

int ShowWindowBSmixer = 0;
int thisIsMainWindow = 0;
unsigned char needsUpdateX = 0;
