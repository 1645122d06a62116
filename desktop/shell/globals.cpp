#include "desktop/shell/globals.h"

std::atomic<int32_t> AppleScriptON{1};
std::atomic<int> AutoSaveX{0};
std::atomic<int> loopCount{0};
char outCHAR[1024];
std::atomic<int> setOpenBrainDataOnlyActionX{0};
std::atomic<int> TimeStampON{0};

std::atomic<int> DataSwap{0};
int MaxTimeActionX = 4;
int BrainWaveOnly = 0;
int OpenQTZ = 0, ploopSyncXZ = 0;
int StartRecordVideoandBrainwaveX = 0;
int setBufferZeroNewBrainNoteAction = 0;
int applicationisOpened = 0;
int setOpenPreferencesOnlyActionX = 0, setOpenPreferencesOnlyAndPortActionX = 0,
    setOpenPortRecordingActionX = 0;
int openSound = 0;

std::atomic<int> firstTimeInitDeviceX{1};
std::atomic<int> StartAutoSaveProcess{0};
std::atomic<int> startRecordVideoandBrainwaveByMenuXXX{0};
