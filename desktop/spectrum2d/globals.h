#pragma once
// Process-wide state of the 2D waterfall: the pacing positions the transport resets, the
// mesh size and pass marker the model reads, the 64-band histories (the neurofeedback
// band graph reads them too) and the small tables the scene keeps between frames.
// Main thread only, unless a value says otherwise.
#include <atomic>

// [pacing] Any thread: the transport resets them when the position jumps.
extern std::atomic<int> tploopAA;  // `ploop` when the 2D display last took a record-mode row
extern std::atomic<int> ploopZZZ;  // position at the last speed change of the 2D or 3D display

// [mesh] Columns of the 2D meshes in use: 16, 32, 42 or 64 [64].
extern int gridZ;
// Pass marker the 2D view sets before every drawing pass: 3 mono, 1 first (left) eye,
// 0 second eye and before the first drawing [0]. The history steps only on 1 and 3.
extern int FirstOne2D;
extern int wavingZ;              // 1 once the view has set the mesh going [0]
extern int editingZ;             // [0]
extern int drawFaceNormsZ;       // face-normal switch; nothing of the 2D scene draws them [0]
extern float lightPositionZ[4];  // light 0 of the 2D scene [(0, 0, 1, 1)]

// [64-band histories] Ten sources (CH1, CH2, coherence 1-2, CH3, CH4, coherence 3-4,
// 1-3, 2-4, 1-4, 2-3), 128 rows (row 0 newest) by 64 bands.
constexpr int k2DRows = 128;
constexpr int k2DColumns = 64;
using History2D = double[k2DRows][k2DColumns];
extern History2D bandHistories2D[10];
extern History2D& complexDataA2B;
extern History2D& complexDataB2B;
extern History2D& complexDataC2B;
extern History2D& complexDataD2B;
extern History2D& complexDataE2B;
extern History2D& complexDataF2B;
extern History2D& complexDataG2B;
extern History2D& complexDataH2B;
extern History2D& complexDataI2B;
extern History2D& complexDataJ2B;

// [scene] Camera and projection of the display routine.
extern float aspectZ;        // [1.5]; nothing changes it
extern float zNearZ, zFarZ;  // [1, 1000]
extern int xsizeZ;           // width of the 2D view in pixels at the last redraw [0]
extern int PColor_valueY;    // palette by value handed to the surfaces [0]
extern int FColor_valueY;    // palette by frequency [0]
// Display-element flags: row = 2D source index 0..11, column = element (0 frequency
// rulers, 1 frequency labels, 2 level frames, 3 wide minor frames, 4 time labels, 5 time
// cubes, 6 floor at 5, 7 floor at 10, 8 floor at the peak, 9 amplitude labels, 10 unused,
// 11 high coherence). The view's initDisplay sets columns 0, 1, 4, 5, 9 and 11.
constexpr int kDisplayElements2D = 12;
extern int displayMode2DX[12][kDisplayElements2D];

// [level panel] Band codes 0..8 of the strongest peak of the right (peakFA) and left
// (peakFB) channel of a pair; normalisers and running averages of rows 0..3.
extern int peakFA, peakFB;
extern float peakAmpLR[4];  // [1.0 after a clear]
extern int countloop[4][64];
extern double peakAmpTotal[4][64];
// Material of the level elements of the sound waterfall; nothing changes it [2].
extern int setPeakWFMaterialXZ;
// Light 0 of the spectrum scenes, as the level panel last placed it [(0, 0, 1, 1)].
extern float lightPosition[4];

// [rulers and labels] Spacing state carried from one ruler cube or frequency label to the
// next: the last ruler cube's y [64], the smallest spacing [4] and the last label's point [64].
extern float izzzy;
extern float fDisplayD;
extern float izz;
// Time-stamp ring of the history rows: the sample index a row was drawn at (0..128 used).
extern int timeRecZ[130];

// [3D scene] What the scene kit, shared by both waterfalls, reads of the 3D (brain-state)
// waterfall: the 3D view's width in pixels at the last redraw [0], and the ruler spacing
// state carried from one of its ruler cubes or labels to the next: the last ruler cube's
// y [64] and the smallest spacing [4].
extern int xsize;
extern float izzzz;
extern float fDisplayDA;
