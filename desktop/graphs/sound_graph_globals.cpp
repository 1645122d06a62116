#include "desktop/graphs/sound_graph_globals.h"

#include "desktop/analysis/sound_gain.h"

int SoundBarGraphWindowNumberList[12] = {};
platform::Rect AM2DBarGraphSoundX{};
int setWframeCotrol2DBarSound = 0;
int firstTimw2DBarGraphSound = 0;
int setDemoNumberBarSoundCA = 0, setDemoNumberBarSoundACount = 3, setDemoNumberBarSoundCADidChanged = 0;
int setDemoNumberBarSoundCB = 0, setDemoNumberBarSoundBCount = 3, setDemoNumberBarSoundCBDidChanged = 0;
int windowColorBraSoundChangedX = 0, setDemoNumberBraSoundCCount = 3;
float WBarSoundAlphaValue = 1.0f, deltaBarSound = 0.01f;

int SoundRawwaveWindowNumberList[12] = {};
platform::Rect AMRawwaveGraphXSound{};
int setWframeCotrolSound = 0;
int firstTimwRawwaveSound = 0;
int setDemoNumberRawSoundCA = 0, setDemoNumberRawSoundACount = 3, setDemoNumberRawSoundADidChanged = 0;
int setDemoNumberRawSoundCB = 0, setDemoNumberRawSoundBCount = 3, setDemoNumberRawSoundCBDidChanged = 0;
int windowColorRawSoundChangedX = 0, setDemoNumberRawSoundCCount = 3;
float WRawSoundAlphaValue = 1.0f, deltaSound = 0.01f;

float barSoundGain = 10.0f;
float clear_rgba2DSound[4][12] = {};
int Win2DColorSound = 0;
double FPSXXSound = 0;
int setDemoNumberBarSoundA = 0, setDemoNumberBarSoundDidChanged = 0;
int setDemoNumberBarSoundB = 0, setDemoNumberBarSoundBDidChanged = 0;

float datarawASound[kSoundRawSamples] = {}, datarawBSound[kSoundRawSamples] = {};
double ARawwaveSoundPP = 0, BRawwaveSoundPP = 0, DRawwaveSoundPP = 0, ERawwaveSoundPP = 0;
float rawwaveGainSound = 10.0f;
float RawwaveHXX = 0, RawwaveWXX = 0;
float clear_rgbaRawSound[4][12] = {};
int WinRawColorSound = 0;
double FPSXXRawwaveSound = 0;
int setDemoNumberRawSoundA = 0, setDemoNumberRawSoundDidChanged = 0;
int setDemoNumberRawSoundB = 0, setDemoNumberRawSoundBDidChanged = 0;

// The build's table: a step it lacks draws as factor 1.
float soundGainFactor(int index) { return static_cast<float>(soundGainOfStep(index)); }
