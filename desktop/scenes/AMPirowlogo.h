#pragma once
// The letter logo scene: seven parts fly in from a random scatter while the camera turns
// about the vertical axis, then stand still. Plain functions over the process-wide state
// of desktop/scenes/globals.h, shared by every logo window. Main thread only; the GL
// functions need the drawing view's context current.
//
// The scene has no GLUT window: where it would ask GLUT to redisplay or swap, the view's
// timer and single-buffered draw do that work.

// A new scatter, then the GL set-up; returns 0. Leaves the fly-in where it is.
int mainOpen();
// Shading, depth test, light 0, material defaults, the part geometry, back-face culling.
void myinita();
// Flies in again from progress 1 with a new scatter, keeping the current speed.
void restretOpen();
// One animation step of progressa and speeda (no GL).
void Animatea();
// The fixed 4:3 frustum, the camera, and the turn by -720 x progressa degrees.
void SetCameraa();
// Viewport (0, 0, width, height), then the camera.
void myReshapeXa(int width, int height);
// Clears colour and depth, then do_displaya.
void displayUnX();
// Camera, logo, flush.
void do_displaya();
