#pragma once
// The renderer's side of the flight globals: the height field and its scales, the window
// size, the buttons Xgetbutton reads and the resource image choice. Main thread only.
#include "flight-scene/libraries/Velta.h"
#include "flight-scene/libraries/Vimbel.h"

namespace glidewave {

// Samples per side of the height field: the terrain image's side.
inline constexpr int kGridDim = 256;
// World units per cell: the 255 cells span 0 .. 204, a little beyond the viewer's walls.
inline constexpr float kXYScale = 0.8f;
// Height per grey step: white ground stands 7.65 units high.
inline constexpr float kScaleZ = 0.03f;

// Buttons 1..8: down or up, as the window's keys set them.
void setButton(int button, bool down);
void releaseButtons();

}  // namespace glidewave
