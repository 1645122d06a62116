#pragma once
// Process-wide values of the 3D spectrum display that the brain-state step, the
// analysis and the transport read or write.
#include <atomic>

// 1 selects the 64-band display mode (512-point spectra folded into 64 bands); the
// analysis pane's size setter clears it for every size but 512.
extern std::atomic<int> fftp512Band;

extern std::atomic<int> tlongE;    // speed index 0..15 of the 2D/3D speed popups (initial 2)
extern std::atomic<int> tploop;    // samples between two history rows in record mode (initial 4)
extern std::atomic<int> tploopBB;  // `ploop` when the 3D display last took a paced row
extern std::atomic<int> grid;      // history and mesh columns a step updates: 16, 32, 42 or 64
extern std::atomic<int> FirstOne;  // draw-pass marker: 3 mono, 1 first eye, 0 second eye
extern std::atomic<int> ShowWindow3DWaterFallBS;  // 1 while a 3D window is open

// Main thread only: the 3D view's scene-kit mesh and its row time stamps.
extern float positAX[64][64];
extern int timeRec[66];

// Window state that documents save and restore.
#include "desktop/document/window_frame.h"

extern int Open3DWaterFallBS;
extern WindowFrame boundsWaterFallBS;
extern int selectXCHNX, selectBXCHNX;
extern int showFFTPanelFront;
extern float W3DAlphaValue;
extern int windowColor3DNOX;
