#pragma once
// Process-wide values of the 2D spectrum display that the transport reads or writes.
#include <atomic>

extern std::atomic<int> tploopAA;  // `ploop` when the 2D display last took a record-mode row
extern std::atomic<int> ploopZZZ;  // position at the last speed change of the 2D or 3D display

// Window state that documents save and restore.
#include "desktop/document/window_frame.h"

extern int Open3DWaterFall;
extern WindowFrame boundsWaterFall;
extern int selectXCHNXY, selectBXCHNXY;
extern int showAM2DSpectrumFront;
extern float W2DAlphaValue;
extern int windowColor2DNOX;
