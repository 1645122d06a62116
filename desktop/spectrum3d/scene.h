#pragma once
// The 3D waterfall scene's drawing entry points beside the model's members
// (desktop/brainstate/AM3DSpectrum.h): what the 3D view hands the display routine for one
// pass, the flat-view primitives, the brain-state squares and the text routines. Main
// thread, with the 3D view's OpenGL context current.
#include "desktop/brainstate/AM3DSpectrum.h"

// What the 3D view hands the display routine for one drawing pass.
struct DisplayArgs3D {
    float displayUnnAngle = 0;  // angle A of slots 0 and 1, degrees
    float Viwe_Angle1 = 0;      // angle A1 of slots 3 and 4
    float Viwe_Angle2 = 0;      // angle A2 of slots 6 and 7
    float Viwe_Mode = 0;        // x offset V
    float Viwe_ModeH = 0;       // depth offset H of slots 3, 4, 6 and 7
    float Viwe_ModeL = 0;       // depth offset L of slot 2 and the slots after it
    int oneBrain = 0, towBrain = 0, shapeC = 0;
    float sph = 0, sthet = 0;               // camera turn and tilt
    float Xposi = 0, Yposi = 0, sdept = 0;  // camera shift and distance
    int DX = 0, DY = 0;
    int drawS = 0;       // companion surfaces
    int displayUnn = 3;  // draw mode
    int texture = 0;     // 0 palette by value, 1 by frequency, 2 colour-map image, 3 dynamic image
    int RunTexture = 0;  // advance the palette or image once per pass
    int RunbyBrainsw = 0;
    int Env = 0;         // sphere-map environment
    int EnvModeC = 0;    // apply Env at the end of this pass
    int ImageNX = 0;     // current image
    int maxImageNX = 1;  // images loaded
    float PColor = 0, FColor = 0;
    float Color_Map = 0, Dynamic_Texture = 0;
    int drawM = 1;   // main surfaces
    int TopNON = 0;  // flat top arrangement
    int startFrequency = 0;
    int Coherencehigh = 1;
};

// Flat-view primitives: a rectangle shown from both sides in the plane at depth z
// (orientation non-zero) or at height z (orientation 0); the same in the plane z = 0 after
// the floor texture (display list 100 where the context holds one; nothing makes one).
void drawFloorX(int orientation, float x, float y, float width, float height, float z);
void drawFloorA(int noTexture, float x, float y, float width, float height);
// One ruler cube at (0, y, 0) under the spacing rule (always when big is 1).
void drawSolidSphereWithColor(int y, int big, int textureMode, float pColor, float fColor);
// One brain-state square: flashing squares step `flushC2` along palette 1, the others
// take material 8.
void drawSQBS(int flash, int epoch, float f1, float f2, float a1, float a2);
// The four faces of a square's box, open at both ends of the time axis.
void drawBSA(int epoch, float f1, float f2, float a1, float a2);

// Text at raster position (x, y): Helvetica 12, Helvetica 12, Times Roman 24, Helvetica 18.
void outputSS(float x, float y, const char* text);
void outputSSS(float x, float y, const char* text);
void outputSSSS(float x, float y, const char* text);
void outputSSSSS(float x, float y, const char* text);
// Frequency-axis and power-scale labels of the 3D scene (kinds 0..9, 20..22, 30..32, 50..66, 100).
void labelfftBig(float x, float y, float z, int kind, int channel);
void powerNumberDraw(float x, float y, int channel, int level, int angles);
// A source's name beside its surface, twice in Times Roman 24 (kinds 0..9).
void labelSphereBig(float x, float y, float z, int kind);
// One 3D frequency label under the spacing rule.
void drawCharInFFT(int kind, int point, int textureMode, float PColor, float FColor);
