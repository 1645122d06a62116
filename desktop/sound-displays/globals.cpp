#include "desktop/sound-displays/globals.h"

float VSliderSound_Max_valuePower = 20.0f, VSliderSound_Max_valueCoherence = 10.0f;
std::atomic<float> coherenceSoundSWoffset{0.0f};
int thisIsMainSoundWindow = 0;
unsigned char needsSoundUpdateX = 0;
int SoundCHBSmixerX = 0, XpositionSoundBSmixerX = 430, YpositionSoundBSmixerX = 0, WsizeSoundBSmixerX = 625,
    HsizeSoundBSmixerX = 570;
