#include "desktop/display-kit/globals.h"

// [switches]
int DrawBothside = 1;
int Draw2DBothside = 1;
int ShowText = 1;
int ShowPeakLine = 0;
int ShowHorizontalLine = 1;
int ShowTextBSMix = 1;
int AlwaysUpdateBSX = 0;

// [bar graph]
int ShowGrid2DBarX = 1;
int setGridSize2DBarNumberX = 0;
int GridSize2DBarX = 20;
int ShowPeakHoldX = 0;
int PeakHoldSizeX = 0;
int setPeakHoldSize2DBarX = 0;
double PeakHoldSize2DBarX = 10.0;
int UsePeakHoldColorX = 0;
int setPeakHoldModeX = 0;
int PeakHoldModeX = 1;
int setAutoGainRawwaveX = 0;
int AutoGainRawwaveX = 0;

// [peak marks]
int setPeakSizeX = 0;
int setBSPeakSizeX = 0;
int setPeakWFSizeX = 2;

// [materials]
int set2DMaterialX = 3;
int setMaterialX = 3;
int setBSMaterialX = 3;
int setTopMaterialX = 2;
int setBSTopMaterialX = 2;
int setPeakWFMaterialX = 2;

// [modes]
int setHorizontalLineModeX = 1;
int setPeakModeX = 0;
int setBSPeakModeX = 1;
int setPeakWFModeX = 0;
int setFqTextModeX = 0;
int setBSFqTextModeX = 0;

// [colour ramps]
float ColorGainSliderX = kDefaultColorGain;
float ColorOffsetSliderX = kDefaultColorOffset;
float ColorGainBSMixSliderX = kDefaultColorGain;
float ColorOffsetBSMixSliderX = kDefaultColorOffset;
int setColorGainAnimationX = kColorAnimationDefault;
int setColorOffsetAnimationX = kColorAnimationDefault;
int setColorGainBSMixAnimationX = kColorAnimationDefault;
int setColorOffsetBSMixAnimationX = kColorAnimationDefault;

// [colours]
std::optional<platform::Color> windowColor;
std::atomic<float> displayGainXSound[4] = {1.0f, 1.0f, 1.0f, 1.0f};
float SelectSizeR[4] = {0, 0, 0, 0};
float PeakHoldColorX[4];
float GridColorX[4];
float GridColorSoundX[4];
float GridColorY[4];
float GridColorYSound[4];

// [round windows]
int WindowModeX = 0;

// [transparency]
float WRawAlphaValue = 1.0f;
float WBarAlphaValue = 1.0f;
float WnewaveAlphaValue = 1.0f;

// [media browser]
char outCHARM[256][1000];
int maxImageN = 1, maxImageNX = 1;

// [stereo]
int StereoEyeDistance = 2;

// [3D model]
double inputX = 0.0, inputY = 0.0, inputZ = 0.0;
double inputRX = 0.0, inputRY = 0.0, inputRZ = 0.0;
double inputScale = 0.0;
double outputX1 = 0.0;
