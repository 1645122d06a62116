#pragma once
// The 3D scene's mesh-kit switches (plain functions). Main thread, with the 3D view's
// OpenGL context current.

// waving := 0 (there is no GLUT idle callback to remove).
void stopn();
// Display code 3 or 4: smooth shading and lighting on; other codes change nothing.
void setDisplayn(int code);
// Code 1 flips `drawFaceNorms`; other codes change nothing.
void setOther(int code);
// Records the 3D view's width for the rulers and labels (`xsize`).
void myReshapeXn(int width, int height);
