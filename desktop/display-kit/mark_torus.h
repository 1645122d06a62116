#pragma once
// The waterfalls' peak marks are small solid tori drawn by the thousand per frame, most of
// them a few pixels across; the software renderer's cost is per vertex and per triangle. A
// mark torus therefore takes only as many sides and rings as its size on screen needs for
// its outline to stay within a fraction of a pixel of the true circles, and the full count
// once it is large enough for that count to matter. Main thread, with the drawing view's
// context current (the size on screen comes from its matrices and viewport).
#include "platform/gl/solid_batch.h"

namespace displaykit {

// How far, in pixels, a chord of the mark's circles may fall inside the circle.
inline constexpr double kMarkChordPixels = 0.5;

// Steps around a circle of `pixels` radius on screen that keep every chord within
// kMarkChordPixels of it: from 3 up to `most`; `most` for a circle of unknown size
// (infinite or not a number).
int circleSteps(double pixels, int most);

// The largest radius in pixels that a sphere of `radius` model units about the model-view
// origin takes on screen under the model view `mv`, projection `projection` (both column
// major, as OpenGL returns them) and viewport (x, y, width, height); infinite where the
// sphere reaches the eye's plane.
double projectedRadius(const float (&mv)[16], const float (&projection)[16], const int (&viewport)[4],
                       double radius);

// glutSolidTorus(tube, ring, sides, rings) about the model-view origin, its sides from the
// tube's radius on screen and its rings from the outer radius, each at most `most`.
void solidMarkTorus(double tube, double ring, int most);

// A peak mark at (x, y, z) of the model view `marks` began its run with, in `colours`:
// shape 1 a mark torus of tube `size` and ring size / 2 (solidMarkTorus, up to `most`
// steps), gathered into the run; any other shape a solid cube of edge `size`.
void peakMark(platform::gl::SolidBatch& marks, int shape, float x, float y, float z, float size,
              platform::gl::SolidBatch::Colours colours, int most = 12);

}  // namespace displaykit
