#include "desktop/document/window_state.h"

int OpenPreference = 0;
WindowFrame boundsPreference{400, 400, 655, 552};

int OpenRawwave = 0, Open2DBarGraph = 0;
WindowFrame boundsRawwave{400, 400, 655, 552}, boundsBargraph{400, 400, 655, 552},
    boundsQCGraphWindow{400, 400, 655, 552};
int selectCHXX = 0, selectBCHXX = 0, selectCHX = 0, selectBCHX = 0;
int showAMRawwaveGraphFront = 0, showAM2DBarGarphFront = 0;
float setWRawGain = 10.0f, setWBarGain = 10.0f, setWRawTime = 0, setWBarFrequency = 0;
int QCGraphWindow = 0, LineModeX = 5, BrainChannelX = 3, FontSizeX = 3, TopSideImageONXX = 0, ColorImageX = 1,
    QCgraphWithText = 3;
int OpenRoundBrain = 0, OpenRoundRerizEreri = 0;
WindowFrame AMRoundBrainWindow[kMaxNumberedWindows + 1], AMRoundRerizEreriWindow[kMaxNumberedWindows + 1];
int RoundBrainMode[kMaxNumberedWindows + 1], RoundRerizEreriMode[kMaxNumberedWindows + 1];
int windowColorRawNOX = 0, windowColorBarOX = 0;
int UseDidMove = 1;

int Open3DWaterFall = 0;
WindowFrame boundsWaterFall{400, 400, 655, 552};
int selectXCHNXY = 0, selectBXCHNXY = 0;
int showAM2DSpectrumFront = 0;
float W2DAlphaValue = 1.0f;
int windowColor2DNOX = 0;

std::atomic<int> tlongE{2};
int Open3DWaterFallBS = 0;
WindowFrame boundsWaterFallBS{400, 400, 655, 552};
int selectXCHNX = 0, selectBXCHNX = 0;
int showFFTPanelFront = 0;
int stereoView3D = 0;
float W3DAlphaValue = 1.0f;
int windowColor3DNOX = 0;

WindowFrame NomalQTSizeR{400, 400, 655, 552};
int ShowQTWindow = 0;
int showAMVideoX = 0;
float WQTAlphaValue = 1.0f;
int showQTFront = 0;

int setmaxBScountSaveX = 0, setcoherenceSWoffsetSaveX = 0, setBSMaxVsliderSaveX = 0,
    setsetBSMaxFsliderSaveX = 0;

WindowFrame boundsWaterFallBSSound[kMaxNumberedWindows + 1];
WindowFrame boundsRawwaveSound[kMaxNumberedWindows + 1];
WindowFrame boundsBargraphSound[kMaxNumberedWindows + 1];
int OpenRawwaveSound = 0, Open2DBarGraphSound = 0;
float setWRawSoundGain = 10, setWBarSoundGain = 10, setWRawSoundTime = 0, setWBarSoundFrequency = 0;
int selectCHSoundX[kSoundWindowSlots] = {}, selectBCHSoundX[kSoundWindowSlots] = {},
    viewABarSoundX[kSoundWindowSlots] = {};
int selectCHXXSound[kSoundWindowSlots] = {}, selectBCHXXSound[kSoundWindowSlots] = {},
    viewAXSound[kSoundWindowSlots] = {};
float RawwaveH[kSoundWindowSlots] = {0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f,
                                     0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f};
float RawwaveW[kSoundWindowSlots] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
float RawwaveV[kSoundWindowSlots] = {}, RawwaveF[kSoundWindowSlots] = {};
WindowFrame boundsWaterFallSound[kMaxNumberedWindows + 1];
int Open3DWaterFallSound = 0;
int selectXCHNXYSound[kMaxNumberedWindows + 1] = {};
int SoundMonitorControllerX = 0;
WindowFrame boundsSoundMonitorControlWindow{400, 400, 636, 90};
int onlyFirstTime = 1;
int Open3DWaterFallBSSound = 0;
int ShowWindow3DWaterFallBSSound = 0;
int QCSoundgraphWithText = 0;
int setupLineModeX[kMaxNumberedWindows + 1] = {}, setBrainChannelX[kMaxNumberedWindows + 1] = {},
                                         setFontSizeX[kMaxNumberedWindows + 1] = {},
                                         setColorImageX[kMaxNumberedWindows + 1] = {},
                                         SetTopSideImageONX[kMaxNumberedWindows + 1] = {},
                                         QCgraphNumberX[kMaxNumberedWindows + 1] = {};

int openEEGneurofeedbackWindow = 0;
int selectProtocolX = 0;
int selectHemisphericModeX = 0;
int sessionlength = 15;
int Costum1LowF = 8, Costum1High = 12, Costum2LowF = 13, Costum2High = 32, Costum3LowF = 33, Costum3High = 40;
float leftMax_value = 10, leftMin_value = 0, rightMax_value = 10, rightMin_value = 0;
unsigned char onExceedsSoundX = 0, onInRangeSoundX = 0, onFailstoexceedSoundX = 0;
int offExceedsFlashX = 0, offFailstoexceedFlashX = 0;
std::string clientNameX = "user / client's name";
std::string ExceedsXSoundFileName = "/System/Library/Sounds/Hero.aiff";
std::string InRangeXSoundFileName = "/System/Library/Sounds/Blow.aiff";
std::string FailsToExceedXSoundFileName = "/System/Library/Sounds/Funk.aiff";
float clear_rgbaRawX[4] = {0, 0, 0, 0};
int loadfromPresetEEGneurofeedbackWindow = 0;

int copyModeA = 0;
int readyForCopy = 1;
float setXPositionX = 0, setYPositionX = 0, setWidthX = 0, setHeightX = 0;
std::atomic<int> TargetBrainCH{0};
