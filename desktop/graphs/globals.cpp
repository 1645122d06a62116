#include "desktop/graphs/globals.h"

int OpenRawwave = 0, Open2DBarGraph = 0;
WindowFrame boundsRawwave{400, 400, 655, 552}, boundsBargraph{400, 400, 655, 552},
    boundsQCGraphWindow{400, 400, 655, 552};
int selectCHXX = 0, selectBCHXX = 0, selectCHX = 0, selectBCHX = 0;
int showAMRawwaveGraphFront = 0, showAM2DBarGarphFront = 0;
float setWRawGain = 0, setWBarGain = 0, setWRawTime = 0, setWBarFrequency = 0;

int QCGraphWindow = 0, LineModeX = 5, BrainChannelX = 3, FontSizeX = 3, TopSideImageONXX = 0, ColorImageX = 1,
    QCgraphWithText = 3;

int OpenRoundBrain = 0, OpenRoundRerizEreri = 0;
WindowFrame AMRoundBrainWindow[kMaxNumberedWindows + 1], AMRoundRerizEreriWindow[kMaxNumberedWindows + 1];
int RoundBrainMode[kMaxNumberedWindows + 1], RoundRerizEreriMode[kMaxNumberedWindows + 1];

int windowColorRawNOX = 0, windowColorBarOX = 0;
int UseDidMove = 1;
