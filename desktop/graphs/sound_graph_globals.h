#pragma once
// Process-wide state of the sound bar-graph and raw-wave windows and views that the shared
// graph window and view classes read through their tables of kinds, with the values at
// program start. The sound displays own these windows (desktop/sound-displays/globals.h
// holds the rest of their state). Main thread only.
//
// Sections: [bar-graph windows] [raw-wave windows] [bar-graph view] [raw-wave view]
#include "desktop/analysis/globals.h"
#include "platform/appkit/geometry.h"

// [bar-graph windows] --------------------------------------------------------------------
inline constexpr const char* BargraphSoundCloseWindowNotification = "BargraphSoundCloseWindowNotification";
extern int SoundBarGraphWindowNumberList[12];
extern platform::Rect AM2DBarGraphSoundX;  // frame asked for by setWframe
extern int setWframeCotrol2DBarSound;
extern int firstTimw2DBarGraphSound;
extern int setDemoNumberBarSoundCA, setDemoNumberBarSoundACount, setDemoNumberBarSoundCADidChanged;
extern int setDemoNumberBarSoundCB, setDemoNumberBarSoundBCount, setDemoNumberBarSoundCBDidChanged;
extern int windowColorBraSoundChangedX, setDemoNumberBraSoundCCount;
extern float WBarSoundAlphaValue, deltaBarSound;

// [raw-wave windows] ---------------------------------------------------------------------
inline constexpr const char* RawdataSoundCloseWindowNotification = "RawdataSoundCloseWindowNotification";
extern int SoundRawwaveWindowNumberList[12];
extern platform::Rect AMRawwaveGraphXSound;
extern int setWframeCotrolSound;
extern int firstTimwRawwaveSound;
extern int setDemoNumberRawSoundCA, setDemoNumberRawSoundACount, setDemoNumberRawSoundADidChanged;
extern int setDemoNumberRawSoundCB, setDemoNumberRawSoundBCount, setDemoNumberRawSoundCBDidChanged;
extern int windowColorRawSoundChangedX, setDemoNumberRawSoundCCount;
extern float WRawSoundAlphaValue, deltaSound;

// [bar-graph view] -----------------------------------------------------------------------
extern float barSoundGain;              // fixed factor of every bar [10.0]
extern float clear_rgba2DSound[4][12];  // background by number: rows red, green, blue, alpha
extern int Win2DColorSound;
extern double FPSXXSound;
extern int setDemoNumberBarSoundA, setDemoNumberBarSoundDidChanged;
extern int setDemoNumberBarSoundB, setDemoNumberBarSoundBDidChanged;

// [raw-wave view] ------------------------------------------------------------------------
constexpr int kSoundRawSamples = kSoundBufferSize;
extern float datarawASound[kSoundRawSamples], datarawBSound[kSoundRawSamples];
// Peak-to-peak readouts of L and R; the third and fourth have no input behind them.
extern double ARawwaveSoundPP, BRawwaveSoundPP, DRawwaveSoundPP, ERawwaveSoundPP;
extern float rawwaveGainSound;        // fixed factor of every trace [10.0]
extern float RawwaveHXX, RawwaveWXX;  // the scales set last; every redraw uses them
extern float clear_rgbaRawSound[4][12];
extern int WinRawColorSound;
extern double FPSXXRawwaveSound;
extern int setDemoNumberRawSoundA, setDemoNumberRawSoundDidChanged;
extern int setDemoNumberRawSoundB, setDemoNumberRawSoundBDidChanged;

// The sound gain g of index 0..14 (400 .. 0.01); another index gives 1.
float soundGainFactor(int index);
