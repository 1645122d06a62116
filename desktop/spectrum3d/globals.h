#pragma once
// Process-wide state of the 3D (brain-state) waterfall scene: the mesh kit's switches,
// the projection, the palettes handed to the surfaces, the element flags, the flash
// requests of the brain-state squares and the spacing state of the rulers and labels.
// Main thread only (the scene draws there, with the 3D view's context current).
//
// The brain-state half of the model keeps the mesh size `grid`, the pass marker
// `FirstOne` and the time-stamp ring `timeRec` (desktop/brainstate/globals.h); the view
// width `xsize` and the ruler spacing `izzzz`, `fDisplayDA` the scene kit reads are with the
// 2D waterfall's state (desktop/spectrum2d/globals.h).
#include "desktop/brainstate/globals.h"
#include "desktop/spectrum2d/globals.h"

// [mesh kit]
extern int waving;         // 1 once a 3D view has set the mesh going [0]
extern int editing;        // [0]
extern int drawFaceNorms;  // every surface also draws its face normals [0]

// [scene] Projection of the display routine; nothing changes it.
extern float aspect;          // [1.5]
extern float zNear, zFar;     // [1, 1000]
extern float PColor_valueYM;  // palette by value handed to the surfaces [0]
extern float FColor_valueYM;  // palette by frequency [0]
extern int ImageNZ;           // image the scene last made current [0]
extern int imagePosition;     // non-zero: every placed surface takes the next image or palette [0]
extern int show4sphere;       // hot spot under the pointer, 0..5, written by the 3D view [0]
extern int rotateX;           // non-zero: the camera turn is about the vertical axis [0]

// [element flags] Row = channel index 0..9 (rows 10 and 11 only written by the combined
// displays), column = element: 0 frequency lines, 1 frequency labels, 2 time lines,
// 3 transparent time lines, 4 time labels, 5 time spheres, 6 floor at 5, 7 floor at 10,
// 8 floor at the peak, 9 power labels, 10 brain-state marks, 11 flat FFT power (read from
// row 0 by the pair layouts). Stored as the settings group "Xelo4DisplayBS".
constexpr int kDisplayElements3D = 12;
constexpr int kDisplayRows3D = 12;
extern int displayModeX[kDisplayRows3D][kDisplayElements3D];

// [flash] The brain state the brain-note canvas has selected: its channel index (10: none)
// and state 0..7, and a pending off request.
extern int BrainCHXX;   // [10]
extern int BSCHXX;      // [0]
extern int OffFlashBS;  // [0]
extern int flushC[8];   // per state of the surface being drawn: 2 flashing, 0 not
extern int flushC2;     // colour step 0..64 of the flashing squares [0]

// [rulers and labels] Spacing state carried from one ruler cube or label to the next: the
// last label's point [64] (the other two are with the scene kit's).
extern float izzz;

// [view] Shared by every 3D view (desktop/brainstate/AM3DSpectrumGLView.h); the stereo
// switch `stereoView3D` is in desktop/document/window_state.h.
extern int setDemoNumberA, setDemoNumberDidChanged;     // pending selection request [0]
extern int setDemoNumber3B, setDemoNumber3BDidChanged;  // pending camera request [0]
extern float clear_rgbaB[4];                            // clear colour in colour mode 1 [0]
extern int WinBSColor;                  // calls of setBackgroundColorA since the last colour [0]
extern double FPSXXnewwave;             // frame rate of the last redraw [0]
extern int smozeloopBS;                 // step 0..10 of the camera glide [0]
extern int setdisplayStateFirstTimeBS;  // 0 until the first selection [0]
extern float gErrorTime;                // time of the last OpenGL error report [0]
// Box editing: the snapshot each record's resizes are measured against, and the size
// sliders last applied to each record.
extern BrainSWWord brainSWXZ[bsw::Rows][bsw::RowWords];
extern float RotateSpeedUp_valueZ[bsw::Rows], RotateSpeedDown_valueZ[bsw::Rows],
    RotateSpeedLeft_valueZ[bsw::Rows], RotateSpeedRight_valueZ[bsw::Rows];
