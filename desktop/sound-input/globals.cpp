#include "desktop/sound-input/globals.h"

float inputBuffer[kTapBufferSize], inputBufferR[kTapBufferSize];
float outputBufferA[kTapBufferSize], outputBufferAR[kTapBufferSize];
int BufferLoop = 0;
std::atomic<int> NoSoundOptput{0};
int PlayOrStopX = 0;
int InputDeviceIDX = 0, OutputDeviceIDX = 0;
float setAllGainSliderX = 1.0f;
int SoundLOGX = 0;
int tlongESound = 0;
