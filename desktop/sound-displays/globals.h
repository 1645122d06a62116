#pragma once
// Process-wide state of the numbered sound 2D display windows that documents save and
// restore. Main thread only.
#include "desktop/document/window_frame.h"
#include "desktop/graphs/globals.h"

extern WindowFrame boundsWaterFallBSSound[kMaxNumberedWindows + 1];
extern WindowFrame boundsRawwaveSound[kMaxNumberedWindows + 1];
extern WindowFrame boundsBargraphSound[kMaxNumberedWindows + 1];
extern int OpenRawwaveSound, Open2DBarGraphSound;
extern float setWRawSoundGain, setWBarSoundGain, setWRawSoundTime, setWBarSoundFrequency;
