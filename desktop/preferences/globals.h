#pragma once
// Process-wide settings owned by the preference panes (analysis, display and preset
// panes), with their values at program start. Values that worker threads read are atomic.
#include <atomic>

// Analysis pane: display polarity options (the reader thread reads them).
extern std::atomic<int> ShowReverseWaveX;  // 0 normal, 1 channel 4 negated
extern std::atomic<int> ReversPolarityX;   // 1 = channels 2 and 4 inverted when read

// Preset pane: which channels are saved to and loaded from preference and backup files.
extern std::atomic<int> setBrainDataCH1SaveX, setBrainDataCH2SaveX, setBrainDataCH3SaveX,
    setBrainDataCH4SaveX;
extern std::atomic<int> setBrainDataCH1X, setBrainDataCH2X, setBrainDataCH3X, setBrainDataCH4X;
extern std::atomic<int> setRecordingmodeX;

// Analysis pane: transform size, window and calculation.
extern std::atomic<int> fftp;       // 128 .. 65536
extern std::atomic<int> fftpX;      // log2 of fftp
extern std::atomic<char> windSape;  // 'r', 't', 'm', 'n' or 'b'
extern double scalerX;
extern double scalerY;
extern int setGain1Number, setGain2Number, setGain3Number, setGain4Number;
extern int LOGpowerONed;
extern int DCcutONed, setDCNumber, ACcutONed, setACNumber;
extern int calculationSelectX;
extern int AverageTime;
extern int AutoGain;
extern int calculatePeakSelectX;
extern double CoherenceLevel;
// Per-channel display gain of CH1..CH4: panes write it, the brain-state step and the
// MIDI send threads read it.
extern std::atomic<float> displayGainX[4];

// Display pane.
extern int rawwaveWindowing;
extern int autoGainRawData;

// Preset pane: save switches (1 = write that part) and load switches (1 = apply it when
// reading) of brain notes and preference files.
extern int setRecordingmodeSaveX, setMaxrecordingtimeSaveX, setDeviceSaveX, setDevicePublishSaveX,
    setDeviceOutputPortSaveX, setDisplaySaveX, setDisplayWaterfallSaveX, setDisplayBSSaveX, setAnalyzeSaveX,
    setInternetSaveX, setBrainpeakMIDISaveX, setBrainrhythmMIDISaveX, setEEGneurofeedbackSaveX,
    setBrainSwitchMixerSetupSaveX, setSoundSetupSaveX, setSoundSetupWindowSaveX;
extern int setMaxrecordingtimeX, setDeviceportsetupX, setDeviceX, setDevicePublishX, setDeviceOutputPortX,
    setDisplayX, setDisplayWaterfallX, setDisplayBSX, setAnalyzeX, setInternetX, setBrainpeakMIDIX,
    setBrainrhythmMIDIX, setpeakMIDIportsetupX, setrhythmMIDIportsetupX, setEEGneurofeedbackX,
    setBrainSwitchMixerSetupX, setSoundX, setSoundSetupWindowX;
// Automatic port set-up and multi-application mode when a document is opened.
extern int setDisableAutoPortSetupWhenOpenX, setAutoPortSetupWhenOpenFileSaveX,
    setMultiApModeWhenOpenFileSaveX;

// Preferences window.
#include "desktop/document/window_frame.h"
extern int OpenPreference;  // 1 while the Preferences window is open
extern WindowFrame boundsPreference;

// Preset pane sub-switches of saving: port set-up rows of the device group written with
// their values, MIDI port names written with the two MIDI groups (1 = on).
extern int setDeviceportsetupSaveX, setpeakMIDIportsetupSaveX, setrhythmMIDIportsetupSaveX;

// Analysis pane choices (menu indexes) that the analysis settings group carries; the pane's
// setters turn them into the values above.
extern int setCoherenceLevel;      // coherence level menu index [1]
extern int setAverageTime;         // averaging time menu index [0]
extern int setAutoGain;            // automatic gain menu index [0]
extern int FFTpointX;              // FFT size index 0..9 = 128 .. 65536 points [1]
extern int windowSelectX;          // window function choice 0..5 [3]
extern int FFTcalculationSelectX;  // FFT scaling choice 0..2 [2]
