#pragma once
// Process-wide state of the EEG graph windows (raw wave, bar graph, composition graph,
// round front windows) that documents save and restore. Main thread only.
#include "desktop/document/window_frame.h"

// Instances of the numbered window kinds are numbered 1 .. kMaxNumberedWindows; element 0
// of their frame and mode tables is not used.
constexpr int kMaxNumberedWindows = 11;

extern int OpenRawwave, Open2DBarGraph;
extern WindowFrame boundsRawwave, boundsBargraph, boundsQCGraphWindow;
extern int selectCHXX, selectBCHXX, selectCHX, selectBCHX;
extern int showAMRawwaveGraphFront, showAM2DBarGarphFront;
extern float setWRawGain, setWBarGain, setWRawTime, setWBarFrequency;

// Composition graph.
extern int QCGraphWindow, LineModeX, BrainChannelX, FontSizeX, TopSideImageONXX, ColorImageX, QCgraphWithText;

// Round front windows: counts, frames and display modes per instance number.
extern int OpenRoundBrain, OpenRoundRerizEreri;
extern WindowFrame AMRoundBrainWindow[kMaxNumberedWindows + 1],
    AMRoundRerizEreriWindow[kMaxNumberedWindows + 1];
extern int RoundBrainMode[kMaxNumberedWindows + 1], RoundRerizEreriMode[kMaxNumberedWindows + 1];

extern int windowColorRawNOX, windowColorBarOX;

// 0 while numbered windows are being reopened, so their moved handlers record no frames.
extern int UseDidMove;
