#include "desktop/document/globals.h"

int SaveAsPreferenceX = 0;
int XeloversionNumber = 0;
std::shared_ptr<const platform::PlistValue> doc;
int openFromBrainNote = 0;
int HW_BYTEORDERX = 0;
std::string HW_MACHINEStr;
std::string documentNameX;
int OpenPreferenceX = 0, OpenRawwaveX = 0, Open2DBarGraphX = 0, Open3DWaterFallX = 0, Open3DWaterFallBSX = 0,
    OpenQTX = 0;
int graphicWindowClass = 0, windowSetupActive = 0;
std::string dataTimeOpenTextStr = "?", RecordingFiledataTimelengthOpenTextStr = "?", nameOpenTextStr = "?",
            XeloversionOpenTextStr = "?", infoOpenTextStr = "?", comment1OpenTextStr = "?",
            comment2OpenTextStr = "?", totalchannelnumberOpenTextStr = "?";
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
int setDeviceportsetupSaveX = 1, setpeakMIDIportsetupSaveX = 1, setrhythmMIDIportsetupSaveX = 1;

std::atomic<int> DataSwap{0};
int MaxTimeActionX = 4;
int BrainWaveOnly = 1;
int OpenQTZ = 0, ploopSyncXZ = 0;
int StartRecordVideoandBrainwaveX = 0;
int setBufferZeroNewBrainNoteAction = 0;
int BufferZeroNewBrainNoteCloseW = 0;
int scriptWindow = 0;
std::string stringDateTime, stringDateTime2;
char stringDateTime4X[64] = {};
int applicationisOpened = 0;
int setOpenPreferencesOnlyActionX = 0, setOpenPreferencesOnlyAndPortActionX = 0,
    setOpenPortRecordingActionX = 0;
int openSound = 0;
std::vector<std::string> soundNameArrayX, soundNameArrayS;
char outCHARs[256];
int LastRowsCount = 0, openFromSFolder = 0, SoundBlockX = 1, PlaySoundBlockX = 1;
std::atomic<int> setCH1X{1}, setCH2X{1}, setCH3X{0}, setCH4X{0};
int ploopStartB = 0, ploopB = 0, Sall = 3;
int setSamplingdataInIntegerX = 0, setSamplingdataInMicroVX = 1, setFrequencyBandpowerIntegerX = 0,
    setFrequencyBandpowerX = 0, setCoherenceBandX = 0, setFrequencyBandpowerAverageX = 0,
    setCoherenceBandAverageX = 0;
int showbit = 0;
int NuParLine = 1, ExNuLineNumber = 64, NParLineNu = 16, DeChar = 1;
char ExDelChaer[256] = {'X'};
char DPeChar = '\t';
int ShowLiNumber = 1, ShowSaNumber = 1, ShowRelativeTime = 1, ShowBufferTime = 0;
std::string nameTextStrX = "Export Brain Data";
std::string StartTimeTextStrX, EndTimeTextStrX, MaxTimeTextStrX;
char fftwind = 'n';
int fftpoint = 4, fftpA = 16;
float gainC = 4.0f;
int TBegin = 0, maxRecn = 0, currentP = 0;
char* ExportBuffer = nullptr;
std::string NumberColumnStrX, DeliCharStrX, NumberColumnTextStrX, DeliCharTextStrX;
