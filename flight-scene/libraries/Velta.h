#pragma once
// The viewer and the flock of paper planes over the height field: reset, one frame of
// flight each, and the bilinear terrain height. Main thread only (the renderer's frame
// loop); nothing here allocates.
#include "flight-scene/libraries/perfobj.h"

// One flock member, fields in their stored order.
struct paper_plane {
    float Pturn_rate;  // roll added per frame (times Pdirection) during a roll burst
    float PX, PY;      // position on the ground plane
    float PZ;          // altitude
    float PZv;         // vertical speed
    float Pazimuth;    // heading, radians
    float Proll;       // roll, radians
    int Pcount;        // frames left in the roll burst
    int Pdirection;    // -1, 0 or +1
};

inline constexpr int kFlockSize = 20;

// The viewer.
extern float X, Y, Z;
extern float Azimuth;
extern float SpeedGlide;
extern int Keyboard_mode;
extern int _frame;
// Kept for the renderer; the flight never reads them.
extern float SpeedDisplay, SpeedExternal;
extern paper_plane flock[kFlockSize];

// What the renderer supplies: the height field (GridDim x GridDim samples, sample (i, j)
// at i * GridDim + j, i along x), its cell size and height scale, the window size, and
// the buttons.
extern float* A;
extern int GridDim;
extern float XYScale;
extern float ScaleZ;
extern int Wxsize, Wysize;
int Xgetbutton(int button);

void init_positions();
// Steers the viewer one frame: the forward step, the turn added to the heading and the
// climb input (positive descends); X, Y, Z, Azimuth go to viewer_pos->vdata[0..3]. A null
// viewer_pos or vdata is flown all the same and written nothing (so are the planes' below).
void fly(perfobj_t* viewer_pos, float SpeedGlideAX_value, float xposAX_value, float yposAX_value);
// Moves every plane one frame and writes six floats per plane into paper_plane_pos[i].vdata:
// x, y, z, heading in degrees, pitch (vertical speed x -500), roll in degrees.
void fly_paper_planes(perfobj_t* paper_plane_pos);
float terrain_height(float x, float y);
