#pragma once
// Process-wide settings and colours the displays read while drawing. The display
// preferences and the settings groups write them; the displays read them on their next
// redraw. Main thread only, unless a value says otherwise.
//
// Sections: [switches] [bar graph] [peak marks] [materials] [modes] [colour ramps]
//           [window colour] [sound display gains] [screen grab] [colours] [round windows]
//           [transparency] [media browser] [3D model]
//
// Two display switches live lower on the data road because the analysis reads them
// (rawwaveWindowing, autoGainRawData: desktop/analysis/globals.h); the 2D, 3D and movie
// windows' transparency and the movie's front switch are carried by the documents
// (W2DAlphaValue, W3DAlphaValue, WQTAlphaValue, showQTFront:
// desktop/document/window_state.h).
#include <atomic>
#include <optional>

#include "platform/appkit/geometry.h"

// [switches] 0 off, 1 on.
extern int DrawBothside;        // 3D spectrum surfaces drawn on both sides [1]
extern int Draw2DBothside;      // 2D waterfall surfaces drawn on both sides [1]
extern int ShowText;            // 2D waterfalls' peak marks: 1 tori, else cubes [1]
extern int ShowPeakLine;        // 2D waterfall draws a ruler strip through each row's strongest peak [0]
extern int ShowHorizontalLine;  // 2D waterfalls draw their band-level panel [1]
extern int ShowTextBSMix;       // the brain-state waterfall draws its brain-state labels [1]
extern int AlwaysUpdateBSX;     // the editor redraws the brain-state graph while a rectangle is edited [0]

// [bar graph] Grid and peak-hold marks of the EEG and sound bar graphs.
extern int ShowGrid2DBarX;           // draw the grid [1]
extern int setGridSize2DBarNumberX;  // grid popup index [0]
extern int GridSize2DBarX;           // grid spacing: 20, 10, 5 or 2 [20]
extern int ShowPeakHoldX;            // draw peak-hold marks [0]
extern int PeakHoldSizeX;            // marks use the width PeakHoldSize2DBarX [0]
extern int setPeakHoldSize2DBarX;    // mark width popup index [0]
extern double PeakHoldSize2DBarX;    // mark width [10.0]
extern int UsePeakHoldColorX;        // marks drawn in PeakHoldColorX [0]
extern int setPeakHoldModeX;         // peak-hold popup index [0]
extern int PeakHoldModeX;            // peak-hold averaging: 0, 1, 2, 5 or 10 [1]
extern int setAutoGainRawwaveX;      // raw-wave automatic gain popup index [0]
extern int AutoGainRawwaveX;         // kept and stored; no display reads it [0]

// [peak marks] Sizes 0..3 (Regular, Small, Mini, other).
extern int setPeakSizeX;    // 2D waterfall's peak marks [0]
extern int setBSPeakSizeX;  // [0]
extern int setPeakWFSizeX;  // [2]

// [materials] Material preset numbers of the display kit's material table (materials.h).
extern int set2DMaterialX;      // 2D material popup index, kept apart from its preset [3]
extern int setMaterialX;        // 2D spectrum and neurofeedback spectrum surfaces [3]
extern int setBSMaterialX;      // brain-state waterfall surfaces [3]
extern int setTopMaterialX;     // 2D waterfall's peak marks [2]
extern int setBSTopMaterialX;   // kept and stored only [2]
extern int setPeakWFMaterialX;  // kept and stored only [2]

// [modes] 0..3.
extern int setHorizontalLineModeX;  // EEG and sound 2D waterfalls' horizontal reference line [1]
extern int setPeakModeX;            // peaks marked along each 2D waterfall row, 0..3 [0]
extern int setBSPeakModeX;          // kept and stored only [1]
extern int setPeakWFModeX;          // kept and stored only [0]
extern int setFqTextModeX;          // kept and stored only [0]
extern int setBSFqTextModeX;        // kept and stored only [0]

// [colour ramps] Gain and offset of the spectrum colour ramps: the EEG and sound 2D
// waterfalls and the neurofeedback spectrum read the first pair, the brain-state
// waterfall the mixer pair.
constexpr float kDefaultColorGain = 1.88f;
constexpr float kDefaultColorOffset = 35.0f;
extern float ColorGainSliderX;         // [1.88]
extern float ColorOffsetSliderX;       // [35.0]
extern float ColorGainBSMixSliderX;    // [1.88]
extern float ColorOffsetBSMixSliderX;  // [35.0]
// Animation of each ramp value (one per value above, same order).
enum ColorAnimationMode : int {
    kColorAnimationDefault = 0,  // the value returns to its default
    // 1..4: the popup's four animations; the windows step the value on their ticks.
    kColorAnimationByHand = 5,  // set by hand: no animation
};
extern int setColorGainAnimationX;         // [0]
extern int setColorOffsetAnimationX;       // [0]
extern int setColorGainBSMixAnimationX;    // [0]
extern int setColorOffsetBSMixAnimationX;  // [0]

// [window colour] The fill colour a brain-note graphic was last given (also while
// initialising and loading): the background the analysis windows adopt. The editor sets
// it; the hand-over to each window kind is in window_color.h.
extern std::optional<platform::Color> windowColor;
// Posted when the brain-state waterfall should redraw (a brain-state row or its colour ramp
// changed).
inline constexpr const char* WaterfallBSupdateNotification = "WaterfallBSupdate";

// [sound display gains] Display gains of the sound displays (entry 0 the sound inputs')
// [1.0]; any thread.
extern std::atomic<float> displayGainXSound[4];

// [screen grab] The capture rectangle: x, y, width, height in screen coordinates (origin
// bottom left). The connection monitor's frame writes it; every new image reducer puts it
// back to (0, 0, 500, 500).
extern float SelectSizeR[4];

// [colours] Red, green, blue, alpha 0..1, initially all 0.
extern float PeakHoldColorX[4];   // bar graphs' peak-hold marks
extern float GridColorX[4];       // EEG bar graph grid
extern float GridColorSoundX[4];  // sound bar graph grid
extern float GridColorY[4];       // EEG raw-wave grid
extern float GridColorYSound[4];  // sound raw-wave grid

// [round windows] Drawing mode of the next front raw-wave (round) window: 0, 1, 2, 3, 5, 6, 7.
extern int WindowModeX;  // [0]

// [transparency] Window alpha 0..1 the next window of the kind opens with.
extern float WRawAlphaValue;     // raw wave [1.0]
extern float WBarAlphaValue;     // bar graph [1.0]
extern float WnewaveAlphaValue;  // wave-mesh scene [1.0]

// [media browser] The media browser's picture paths: row i holds the path of the i-th file
// of the chosen folder, NUL-terminated; the sprite slots load from them.
extern char outCHARM[256][1000];
// Pictures loaded as textures by the media browser: of the 3D spectrum window, of the
// wave-mesh scene [1, 1].
extern int maxImageN, maxImageNX;

// [stereo] Distance between the two eyes of a stereo view, in scene units [2].
extern int StereoEyeDistance;

// [3D model] The 3D model's position, rotation about X, Y and Z in degrees, and scale;
// the 2D spectrum window sets the rotation, the model object the rest.
extern double inputX, inputY, inputZ;
extern double inputRX, inputRY, inputRZ;
extern double inputScale;
// The model object's counter value (timerFired).
extern double outputX1;
