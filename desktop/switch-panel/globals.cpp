#include "desktop/switch-panel/globals.h"

int ShowWindowBSmixer = 0;
int thisIsMainWindow = 0;
unsigned char needsUpdateX = 0;
BrainSWWord brainSWZ[bsw::RowWords];
float VSlider_Min_value = 0, VSlider_Max_value = 20;
float VSlider_Max_valuePower = 20, VSlider_Max_valueCoherence = 10;
float FSlider_Min_value = 0, FSlider_Max_value = 50;
int SetAppX = 0;
int PlayCount = 0, PauseCount = 0, NextTrackCount = 0;
int eventSuspendDelayTime = 15;
