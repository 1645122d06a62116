#pragma once
// Process-wide state of the raw-wave and bar-graph windows and views, with the values at
// program start. Plain globals of the main thread: the windows' timers, the views' redraws,
// scripts and the settings codec all run there.
//
// What the documents save (open counts, frames, saved choices, the front flags) lives with
// the documents (desktop/document/window_state.h); the display options the preferences
// edit with the display kit (desktop/display-kit/globals.h).
//
// Sections: [raw-wave window] [bar-graph window] [raw-wave view] [bar-graph view]
//           [backdrop histories] [scripted colours]
#include <optional>
#include <string>

#include "desktop/analysis/AMFFT.h"
#include "platform/appkit/geometry.h"

// [raw-wave window] ----------------------------------------------------------------------
inline constexpr const char* RawdataCloseWindowNotification = "RawdataCloseWindowNotification";
extern platform::Rect AMRawwaveGraphX;  // frame asked for by setWframe
extern int setWframeCotrol;             // 1: the next opening takes AMRawwaveGraphX
extern int ShowWindowRawwave;           // 1 while a raw-wave window shows
extern int firstTimwRawwave;            // 1 once the first opening ran
extern int needUpdateColorA;            // 1: the next opening's background well takes bkColorA
extern std::optional<platform::Color> bkColorA;
// Hand-overs from outside to the windows' ticks: value, ticks left, raised flag.
extern int setDemoNumberRawCA, setDemoNumberRawACount, setDemoNumberRawADidChanged;
extern int setDemoNumberRawCB, setDemoNumberRawBCount, setDemoNumberRawCBDidChanged;
extern int windowColorRawChangedX, setDemoNumberRawCCount;
extern int viewAX;   // 1: the full view was chosen
extern float delta;  // alpha animation step [0.01]
extern std::string FrameUsingName[12];
// Written by their setters; nothing reads them.
extern int BrainCHrawX, XpositionrawX, YpositionrawX, WsizerawX, HsizerawX;

// [bar-graph window] ---------------------------------------------------------------------
inline constexpr const char* BargraphCloseWindowNotification = "BargraphCloseWindowNotification";
extern platform::Rect AM2DBarGraphX;
extern int setWframeCotrol2DBar;
extern int ShowWindowBargraph;
extern int firstTimw2DBarGraph;
// Raised by the bar-graph and composition-graph background wells too.
extern int needUpdateColorB;
extern std::optional<platform::Color> bkColorB;
extern int setDemoNumberBarCA, setDemoNumberBarACount, setDemoNumberBarCADidChanged;
extern int setDemoNumberBarCB, setDemoNumberBarBCount, setDemoNumberBarCBDidChanged;
extern int windowColorBraChangedX, setDemoNumberBraCCount;
extern int viewABarX;
extern float deltaBar;
extern int BrainCHbarX, XpositionbarX, YpositionbarX, WsizebarX, HsizebarX;

// [raw-wave view] ------------------------------------------------------------------------
extern float rawwaveGain;  // fixed factor of every trace [2.0]
extern int setDemoNumberRawA, setDemoNumberRawDidChanged;
extern int setDemoNumberRawB, setDemoNumberRawBDidChanged;
extern int WinRawColor;         // background components received so far
extern float clear_rgbaRaw[4];  // background red, green, blue, alpha
extern double FPSXXRawwave;     // frame rate of the raw-wave views
// Never written by anything: its trace is a flat line.
extern int datarawF[kMaxFFTPoints];

// [bar-graph view] -----------------------------------------------------------------------
constexpr int kPeakHoldBins = 32768;
extern float barGain;  // fixed factor of every bar [10.0]
extern int setDemoNumberBarA, setDemoNumberBarDidChanged;
extern int setDemoNumberBarB, setDemoNumberBarBDidChanged;
extern int Win2DColor;
extern float clear_rgba2D[4];
extern double FPSXX;  // frame rate of the bar-graph views
// Strongest spectral peak of CH1..CH4: value (divided by the display gain when the bar
// graph wrote it) and frequency in Hz.
extern float peakFFTX[4], peakFFTY[4];
// Peak hold per channel and bin: level, sum since the last refresh, drawings counted.
extern double peakHold[4][kPeakHoldBins];
extern double peakHoldZ[4][kPeakHoldBins];
extern int PeakHoldModeZ[4];
// Stored by the component setters; nothing reads them.
extern float redComponentX, greenComponentX, blueComponentX, alphaComponentX;
extern float redComponentCX, greenComponentCX, blueComponentCX, alphaComponentCX;

// [scripted colours] The editor's scripting of a window graphic raised a colour change for
// the raw-wave or bar-graph window; the next opening gives its background well windowColor.
extern int windowColorRawDidChanged, windowColorBarDidChanged;
