#pragma once
// The windows' state that brain notes and preference files carry: which windows are open,
// their frames, their selections and view options. The windows read and write it; the
// document reader, writer and window reopening save and restore it. Main thread only,
// unless a value says otherwise.
//
// Sections: [preferences] [graphs] [2D spectrum] [3D spectrum] [movie] [switch panel]
//           [sound displays] [sound players] [neurofeedback] [editor]
#include <atomic>
#include <string>

#include "desktop/document/sound_slots.h"
#include "desktop/document/window_frame.h"

// [preferences] -------------------------------------------------------------------------
extern int OpenPreference;  // 1 while the Preferences window is open
extern WindowFrame boundsPreference;

// [graphs] Raw wave, bar graph, composition graph and the round displays.
constexpr int kMaxNumberedWindows = 11;
extern int OpenRawwave, Open2DBarGraph;
extern WindowFrame boundsRawwave, boundsBargraph, boundsQCGraphWindow;
extern int selectCHXX, selectBCHXX, selectCHX, selectBCHX;
extern int showAMRawwaveGraphFront, showAM2DBarGarphFront;
extern float setWRawGain, setWBarGain, setWRawTime, setWBarFrequency;
extern int QCGraphWindow, LineModeX, BrainChannelX, FontSizeX, TopSideImageONXX, ColorImageX, QCgraphWithText;
extern int OpenRoundBrain, OpenRoundRerizEreri;
extern WindowFrame AMRoundBrainWindow[kMaxNumberedWindows + 1],
    AMRoundRerizEreriWindow[kMaxNumberedWindows + 1];
extern int RoundBrainMode[kMaxNumberedWindows + 1], RoundRerizEreriMode[kMaxNumberedWindows + 1];
extern int windowColorRawNOX, windowColorBarOX;
extern int UseDidMove;

// [2D spectrum] -------------------------------------------------------------------------
extern int Open3DWaterFall;
extern WindowFrame boundsWaterFall;
extern int selectXCHNXY, selectBXCHNXY;
extern int showAM2DSpectrumFront;
extern float W2DAlphaValue;
extern int windowColor2DNOX;

// [3D spectrum] -------------------------------------------------------------------------
extern std::atomic<int> tlongE;  // speed index 0..15 of the 2D/3D speed popups (initial 2)
extern int Open3DWaterFallBS;
extern WindowFrame boundsWaterFallBS;
extern int selectXCHNX, selectBXCHNX;
extern int showFFTPanelFront;
extern int stereoView3D;  // 1: the next 3D spectrum window draws in stereo
extern float W3DAlphaValue;
extern int windowColor3DNOX;

// [movie] The movie window (its open and follow flags OpenQT and ploopSyncX are read by
// the reader, in acquisition/globals.h).
extern WindowFrame NomalQTSizeR;
extern float WQTAlphaValue;
extern int showQTFront;
extern int ShowQTWindow;  // non-zero while the movie window is shown
extern int showAMVideoX;  // 1 while the video capture window is open

// [switch panel] Save switches of the panel's sliders.
extern int setmaxBScountSaveX, setcoherenceSWoffsetSaveX, setBSMaxVsliderSaveX, setsetBSMaxFsliderSaveX;

// [sound displays] Sound raw waves, bar graphs, waterfalls, composition graphs and the
// sound monitor control window.
extern WindowFrame boundsWaterFallBSSound[kMaxNumberedWindows + 1];
extern WindowFrame boundsRawwaveSound[kMaxNumberedWindows + 1];
extern WindowFrame boundsBargraphSound[kMaxNumberedWindows + 1];
extern int OpenRawwaveSound, Open2DBarGraphSound;
extern float setWRawSoundGain, setWBarSoundGain, setWRawSoundTime, setWBarSoundFrequency;
// The per-number choices of the sound bar-graph and raw-wave windows, entry n for the window
// numbered n (1..11); a closed number keeps them for the next window of that number.
constexpr int kSoundWindowSlots = 16;
extern int selectCHSoundX[kSoundWindowSlots], selectBCHSoundX[kSoundWindowSlots],
    viewABarSoundX[kSoundWindowSlots];
extern int selectCHXXSound[kSoundWindowSlots], selectBCHXXSound[kSoundWindowSlots],
    viewAXSound[kSoundWindowSlots];
// The raw-wave windows' vertical scale (10 - height slider) and time scale (1 - span slider,
// 0.05 for 0) by number; V and F are carried by documents only.
extern float RawwaveH[kSoundWindowSlots], RawwaveW[kSoundWindowSlots], RawwaveV[kSoundWindowSlots],
    RawwaveF[kSoundWindowSlots];
extern WindowFrame boundsWaterFallSound[kMaxNumberedWindows + 1];
extern int Open3DWaterFallSound;
extern int selectXCHNXYSound[kMaxNumberedWindows + 1];
extern int SoundMonitorControllerX;  // 1 while the sound monitor control window is set up
extern WindowFrame boundsSoundMonitorControlWindow;
// 1 lets a reader reopen the sound monitor a file says was set up; nothing lowers it, so
// it starts at 1 (at 0 no file would ever reopen the monitor).
extern int onlyFirstTime;
extern int Open3DWaterFallBSSound;        // count of open sound composition-graph windows
extern int ShowWindow3DWaterFallBSSound;  // non-zero while a sound composition graph is shown
extern int QCSoundgraphWithText;          // composition choice of the next sound composition graph
// The sound composition-graph windows' choices by number (1..11): line mode, the "FontMode",
// "ColorCircle" and "ColorImage" indexes, the top-side image switch and the composition.
extern int setupLineModeX[kMaxNumberedWindows + 1], setBrainChannelX[kMaxNumberedWindows + 1],
    setFontSizeX[kMaxNumberedWindows + 1], setColorImageX[kMaxNumberedWindows + 1],
    SetTopSideImageONX[kMaxNumberedWindows + 1], QCgraphNumberX[kMaxNumberedWindows + 1];

// [sound players] The per-slot settings and file lists (sound_slots.h).

// [neurofeedback] -----------------------------------------------------------------------
extern int openEEGneurofeedbackWindow;  // 1 while the neurofeedback window is open
// The training settings the set-up windows edit and the band levels and session read.
extern int selectProtocolX;         // 0 Beta, 1 SMR, 2 Alpha-Theta, 3 full spectrum, 4..6 custom
extern int selectHemisphericModeX;  // 0 both sides, 1 left (CH1), 2 right (CH2)
extern int sessionlength;           // minutes
// Custom bands 1..3 in Hz, as typed: neither checked nor ordered.
extern int Costum1LowF, Costum1High, Costum2LowF, Costum2High, Costum3LowF, Costum3High;
extern float leftMax_value, leftMin_value, rightMax_value, rightMin_value;     // thresholds
extern unsigned char onExceedsSoundX, onInRangeSoundX, onFailstoexceedSoundX;  // 0 or 1
extern int offExceedsFlashX, offFailstoexceedFlashX;                           // 1: no flash
extern std::string clientNameX;
extern std::string ExceedsXSoundFileName, InRangeXSoundFileName, FailsToExceedXSoundFileName;
extern float clear_rgbaRawX[4];  // background of the bar view: red, green, blue, alpha
// 1 once a document's group was read: the next set-up keeps the restored name, sounds and
// colour instead of its defaults. Never lowered.
extern int loadfromPresetEEGneurofeedbackWindow;

// [editor] ------------------------------------------------------------------------------
extern int copyModeA;     // 1 while the editor copies selected graphics through the writer
extern int readyForCopy;  // 1 when the whole document may be copied to the pasteboard
extern float setXPositionX, setYPositionX, setWidthX, setHeightX;  // a script's window-graphic frame
extern std::atomic<int> TargetBrainCH;                             // the brain-state row the inspector edits
