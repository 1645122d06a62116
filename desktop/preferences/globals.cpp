#include "desktop/preferences/globals.h"

std::atomic<int> ShowReverseWaveX{0};
std::atomic<int> ReversPolarityX{0};

std::atomic<int> setBrainDataCH1SaveX{1}, setBrainDataCH2SaveX{1}, setBrainDataCH3SaveX{0},
    setBrainDataCH4SaveX{0};
std::atomic<int> setBrainDataCH1X{1}, setBrainDataCH2X{1}, setBrainDataCH3X{0}, setBrainDataCH4X{0};
std::atomic<int> setRecordingmodeX{0};

std::atomic<int> fftp{256};
std::atomic<int> fftpX{8};
std::atomic<char> windSape{'n'};
double scalerX = 1.575;
double scalerY = 0.390625;
int setGain1Number = 5, setGain2Number = 5, setGain3Number = 5, setGain4Number = 5;
int LOGpowerONed = 0;
int DCcutONed = 1, setDCNumber = 0, ACcutONed = 0, setACNumber = 1;
int calculationSelectX = 0;
int AverageTime = 1;
int AutoGain = 0;
int calculatePeakSelectX = 1;
double CoherenceLevel = 0.05;
std::atomic<float> displayGainX[4] = {1.0f, 1.0f, 1.0f, 1.0f};

int rawwaveWindowing = 0;
int autoGainRawData = 0;

int setRecordingmodeSaveX = 1, setMaxrecordingtimeSaveX = 1, setDeviceSaveX = 1, setDevicePublishSaveX = 1,
    setDeviceOutputPortSaveX = 1, setDisplaySaveX = 1, setDisplayWaterfallSaveX = 1, setDisplayBSSaveX = 1,
    setAnalyzeSaveX = 1, setInternetSaveX = 1, setBrainpeakMIDISaveX = 1, setBrainrhythmMIDISaveX = 1,
    setEEGneurofeedbackSaveX = 0, setBrainSwitchMixerSetupSaveX = 1, setSoundSetupSaveX = 1,
    setSoundSetupWindowSaveX = 1;
int setMaxrecordingtimeX = 1, setDeviceportsetupX = 0, setDeviceX = 1, setDevicePublishX = 1,
    setDeviceOutputPortX = 1, setDisplayX = 1, setDisplayWaterfallX = 1, setDisplayBSX = 1, setAnalyzeX = 1,
    setInternetX = 1, setBrainpeakMIDIX = 1, setBrainrhythmMIDIX = 1, setpeakMIDIportsetupX = 1,
    setrhythmMIDIportsetupX = 1, setEEGneurofeedbackX = 0, setBrainSwitchMixerSetupX = 1, setSoundX = 1,
    setSoundSetupWindowX = 1;
int setDisableAutoPortSetupWhenOpenX = 0, setAutoPortSetupWhenOpenFileSaveX = 0,
    setMultiApModeWhenOpenFileSaveX = 0;

int OpenPreference = 0;
WindowFrame boundsPreference{400, 400, 655, 552};

int setDeviceportsetupSaveX = 1, setpeakMIDIportsetupSaveX = 1, setrhythmMIDIportsetupSaveX = 1;

int setCoherenceLevel = 1;
int setAverageTime = 0;
int setAutoGain = 0;
int FFTpointX = 1;
int windowSelectX = 3;
int FFTcalculationSelectX = 2;
