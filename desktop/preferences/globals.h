#pragma once
// Process-wide values of the Preferences window and of its analysis and preset panes, with
// their values at program start. Main thread only, unless a value says otherwise.
//
// Where the rest lives: the analysis settings the engine reads in desktop/analysis/globals.h,
// the display settings in desktop/display-kit/globals.h, the open count and last frame of
// the window (OpenPreference, boundsPreference) in desktop/document/window_state.h, the
// preset switches the documents test in desktop/document/globals.h and those the
// recording reads in desktop/acquisition/globals.h.
//
// Sections: [window] [analysis pane] [preset pane]
#include "desktop/document/window_frame.h"

// [window] ------------------------------------------------------------------------------
// Tab number for the next window to open (0..8 or 12); 0 again once a window has opened.
extern int TabNX;
// Frame requested for the next window, and 1 while it waits to be applied.
extern WindowFrame AMpreferenceX;
extern int setWframeCotrolPreferenceX;
// Slots: windows cascade by their slot number 1..255. numberPreferences is the slot of the
// window opened last (one less per close, never below 0); numberPreferencesZZ the highest
// slot handed out; numberPreferencesClose marks slots freed by a close, numberPreferencesX
// the window number holding each slot. Entry 0 is no slot.
constexpr int kPreferenceSlots = 256;
extern int numberPreferences, numberPreferencesZZ;
extern int numberPreferencesClose[kPreferenceSlots], numberPreferencesX[kPreferenceSlots];
extern int initF;                    // 1 once the slots were cleared
extern int ShowWindowPreference;     // 1 after a window opened, 0 after any closes
extern int firstTimeOpenPreference;  // 1: the first window not on tab 1 is titled "Preferences"
extern int smallWindowNeedClose;     // one-shot request of the small-window check box
extern int closeAllWindowX;          // raised by the close-all commands: next title "Control Panel"
extern const char* const PreferenceCloseWindowNotification;

// [analysis pane] -----------------------------------------------------------------------
extern int FFTpointXSound;  // sound transform size index 0..9 [1]
// Restore copies of the size index, window index and scaling mode, and the restore state
// 1 -> 2 -> 0 that decides when the next loading of the pane applies them.
extern int FFTpointXZ, windowSelectXZ, FFTcalculationSelectXZ;  // [1, 3, 2]
extern int firstTimeSetWindowSetup;                             // [1]

// [preset pane] Load switches (X) and save switches (SaveX) that only the pane reads.
extern int setAllX, setAllSaveX;                                // [1, 1]
extern int setBrainDataOnlyX, setBrainDataOnlySaveX;            // [0, 0]
extern int setPreferenceOnlyX, setPreferenceOnlySaveX;          // [0, 0]
extern int setDislpayX, setDislpaySaveX;                        // second display box [1, 1]
extern int setRawWaveX, setRawWaveSaveX;                        // [1, 1]
extern int set2DBarX, set2DBarSaveX;                            // [1, 1]
extern int set3DWaterFallX, set3DWaterFallSaveX;                // [1, 1]
extern int set3DWaterFallBSMixerX, set3DWaterFallBSMixerSaveX;  // [1, 1]
extern int setSoundWindowX, setSoundWindowSaveX;                // [1, 1]
extern int setMovieWindowX, setMovieWindowSaveX;                // [1, 1]
extern int setCubictunnelWindowX, setCubictunnelWindowSaveX;    // [1, 1]
extern int setAllWindowlayoutX, setAllWindowlayoutSaveX;        // [1, 1]
// Closing all windows before a file opens also closes the raw-wave window while this is 1.
extern int setDisableMultiApModeWhenOpenX;  // [0]
// 1 until the preset pane's first set-up has registered its observers.
extern int firstTimeOpenpreference;
