#pragma once
// The Glidewave program: the flight over the terrain in a window while a display exists,
// offscreen without one, steered by Xelo's levels and scripted over the session bus.
//
//   glidewave [--headless] [--frames N] [--png FILE] [--seed N] [--texture N] [--size WxH]
//
// --headless   no window, even with a display
// --frames N   stop after N frames (offscreen: as fast as they render)
// --png FILE   the last frame drawn offscreen, as a PNG file
// --seed N     srandom(N) before the flock is placed, for a run that repeats exactly
// --texture N  the resource images 0..4 (glidewaveTextureN) when no image files are here
// --size WxH   the offscreen frame's size (640x480)
// Main thread.
int glidewaveApplicationMain(int argc, char** argv);
