#include "desktop/preferences/globals.h"

// [window]
int TabNX = 0;
WindowFrame AMpreferenceX;
int setWframeCotrolPreferenceX = 0;
int numberPreferences = 0, numberPreferencesZZ = 0;
int numberPreferencesClose[kPreferenceSlots], numberPreferencesX[kPreferenceSlots];
int initF = 0;
int ShowWindowPreference = 0;
int firstTimeOpenPreference = 1;
int smallWindowNeedClose = 0;
int closeAllWindowX = 0;
const char* const PreferenceCloseWindowNotification = "PreferenceCloseWindowNotification";

// [analysis pane]
int FFTpointXSound = 1;
int FFTpointXZ = 1, windowSelectXZ = 3, FFTcalculationSelectXZ = 2;
int firstTimeSetWindowSetup = 1;

// [preset pane]
int setAllX = 1, setAllSaveX = 1;
int setBrainDataOnlyX = 0, setBrainDataOnlySaveX = 0;
int setPreferenceOnlyX = 0, setPreferenceOnlySaveX = 0;
int setDislpayX = 1, setDislpaySaveX = 1;
int setRawWaveX = 1, setRawWaveSaveX = 1;
int set2DBarX = 1, set2DBarSaveX = 1;
int set3DWaterFallX = 1, set3DWaterFallSaveX = 1;
int set3DWaterFallBSMixerX = 1, set3DWaterFallBSMixerSaveX = 1;
int setSoundWindowX = 1, setSoundWindowSaveX = 1;
int setMovieWindowX = 1, setMovieWindowSaveX = 1;
int setCubictunnelWindowX = 1, setCubictunnelWindowSaveX = 1;
int setAllWindowlayoutX = 1, setAllWindowlayoutSaveX = 1;
int setDisableMultiApModeWhenOpenX = 0;
int firstTimeOpenpreference = 1;
