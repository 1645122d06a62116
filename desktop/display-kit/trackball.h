#pragma once
// The virtual trackball: a mouse drag turned into a rotation given as an angle in
// degrees about a unit axis (glRotatef's arguments), and rotations composed through
// quaternions. One drag at a time, on the thread that handles mouse events.
#include <cstdint>

extern float gRadiusTrackball;
extern int32_t gXCenterTrackball, gYCenterTrackball;
extern float gStartPtTrackball[3];
extern float gEndPtTrackball[3];

// Begins a drag at mouse point (x, y) in a view rectangle of that origin and size.
void startTrackball(int32_t x, int32_t y, int32_t originX, int32_t originY, int32_t width, int32_t height);
// rot := the rotation from the drag's start to (x, y): angle, axis x, y, z. Left as it
// is when the mouse has not moved, or when the two points give no axis.
void rollToTrackball(int32_t x, int32_t y, float rot[4]);
// A := the rotation that turns first by A, then by dA.
void addToRotationTrackball(const float dA[4], float A[4]);
// Rotation (degrees, axis) to quaternion x, y, z, w.
void rotation2Quat(const float A[4], float q[4]);
