#include "desktop/sound-displays/globals.h"

WindowFrame boundsWaterFallBSSound[kMaxNumberedWindows + 1];
WindowFrame boundsRawwaveSound[kMaxNumberedWindows + 1];
WindowFrame boundsBargraphSound[kMaxNumberedWindows + 1];
int OpenRawwaveSound = 0, Open2DBarGraphSound = 0;
float setWRawSoundGain = 10, setWBarSoundGain = 10, setWRawSoundTime = 0, setWBarSoundFrequency = 0;
