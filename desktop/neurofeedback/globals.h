#pragma once
// Process-wide state of the threshold-training windows: what the bar scene draws with and
// what the training view keeps between windows. The band levels the scene leaves for the
// session, the flash requests, the colour-ramp entries, the palettes and the frame rate are
// the session's (training_globals.h); the settings a document carries (protocol,
// hemispheres, thresholds, custom bands, flash switches, client name, the background
// components) live in desktop/document/window_state.h. Main thread only.
//
// Sections: [bar scene] [training view] [controller]
#include <optional>

#include "desktop/neurofeedback/training_globals.h"
#include "platform/appkit/geometry.h"

// [bar scene] ---------------------------------------------------------------------------
constexpr int kSceneRows = 128;
constexpr int kSceneColumns = 64;
extern int gridZE;                // columns drawn of each grid: 16, 32, 42 or 64 [64]
extern float zNearZE, zFarZE;     // clipping distances [15, 5000]
extern float aspectZE;            // width / height of the last reshape [1.25]
extern float lightPositionZE[4];  // position of light 0 [0, 0, 0, 0]
extern int Level;                 // length of the element being drawn, 0..100 units [0]

// [training view] -----------------------------------------------------------------------
extern std::optional<platform::Color> backgroundColorX;  // the colour a document assembled [none]
extern int WinRawColorX;  // background components received since the last colour, 0..3 [0]
extern int positionZZE;   // last camera preset chosen [0]

// [controller] --------------------------------------------------------------------------
extern float lightYSlider_value, lightZSlider_value;  // slider / 10; nothing draws with them [1]
