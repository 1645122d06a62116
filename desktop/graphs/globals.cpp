#include "desktop/graphs/globals.h"

// [raw-wave window]
platform::Rect AMRawwaveGraphX;
int setWframeCotrol = 0;
int ShowWindowRawwave = 0;
int firstTimwRawwave = 0;
int needUpdateColorA = 0;
std::optional<platform::Color> bkColorA;
int setDemoNumberRawCA = 0, setDemoNumberRawACount = 3, setDemoNumberRawADidChanged = 0;
int setDemoNumberRawCB = 0, setDemoNumberRawBCount = 3, setDemoNumberRawCBDidChanged = 0;
int windowColorRawChangedX = 0, setDemoNumberRawCCount = 3;
int viewAX = 0;
float delta = 0.01f;
std::string FrameUsingName[12];
int BrainCHrawX = 0, XpositionrawX = 0, YpositionrawX = 800, WsizerawX = 510, HsizerawX = 290;

// [bar-graph window]
platform::Rect AM2DBarGraphX;
int setWframeCotrol2DBar = 0;
int ShowWindowBargraph = 0;
int firstTimw2DBarGraph = 0;
int needUpdateColorB = 0;
std::optional<platform::Color> bkColorB;
int setDemoNumberBarCA = 0, setDemoNumberBarACount = 3, setDemoNumberBarCADidChanged = 0;
int setDemoNumberBarCB = 0, setDemoNumberBarBCount = 3, setDemoNumberBarCBDidChanged = 0;
int windowColorBraChangedX = 0, setDemoNumberBraCCount = 3;
int viewABarX = 0;
float deltaBar = 0.01f;
int BrainCHbarX = 0, XpositionbarX = 510, YpositionbarX = 800, WsizebarX = 510, HsizebarX = 290;

// [raw-wave view]
float rawwaveGain = 2.0f;
int setDemoNumberRawA = 0, setDemoNumberRawDidChanged = 0;
int setDemoNumberRawB = 0, setDemoNumberRawBDidChanged = 0;
int WinRawColor = 0;
float clear_rgbaRaw[4] = {0, 0, 0, 0};
double FPSXXRawwave = 0;
int datarawF[kMaxFFTPoints];

// [bar-graph view]
float barGain = 10.0f;
int setDemoNumberBarA = 0, setDemoNumberBarDidChanged = 0;
int setDemoNumberBarB = 0, setDemoNumberBarBDidChanged = 0;
int Win2DColor = 0;
float clear_rgba2D[4] = {0, 0, 0, 0};
double FPSXX = 0;
float peakFFTX[4] = {0, 0, 0, 0}, peakFFTY[4] = {0, 0, 0, 0};
double peakHold[4][kPeakHoldBins];
double peakHoldZ[4][kPeakHoldBins];
int PeakHoldModeZ[4] = {0, 0, 0, 0};
float redComponentX = 0.7f, greenComponentX = 0.2f, blueComponentX = 0.4f, alphaComponentX = 0.0f;
float redComponentCX = 0.0f, greenComponentCX = 0.0f, blueComponentCX = 1.0f, alphaComponentCX = 0.0f;

// [scripted colours]
int windowColorRawDidChanged = 0, windowColorBarDidChanged = 0;
