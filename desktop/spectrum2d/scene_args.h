#pragma once
// What a drawing pass of the 2D waterfalls (EEG and sound) is handed, and the colour rule
// of their smooth-shaded surfaces. No OpenGL.

// How the smooth-shaded surface colours one vertex.
struct SurfaceColor {
    enum Kind { None, Ramp, Blend } kind = None;
    int entry = 0;  // ramp or blend entry, before the kit adds 1 and clamps
    int level = 0;  // blend level, before the kit clamps
};
// The colour rule of source 0..9 for texture mode 0 (by height) or 1 (by column and
// height) at height h in mesh column `column`; any other mode sends no colour.
// `columns` is the mesh's column count (the 2D waterfall's gridZ when left out).
SurfaceColor surfaceColor2D(int source, int textureMode, float h, int column, int Coherencehigh);
SurfaceColor surfaceColor2D(int source, int textureMode, float h, int column, int Coherencehigh, int columns);

// What the 2D view hands the display routine for one drawing pass.
struct DisplayArgs2D {
    float displayUnnZ = 0;  // tilt of the pair surfaces, degrees
    float Viwe_Angle1 = 0, Viwe_Angle2 = 0;
    float Viwe_Mode = 0;  // x offset of the surfaces
    int oneBrain = 0;     // display selection 1..12
    int towBrain = 0;
    int shapeC = 0;
    float sph = 0, sthet = 0;               // camera turn about z, tilt about x
    float Xposi = 0, Yposi = 0, sdept = 0;  // camera shift and distance
    int DX = 0, DY = 0;
    int drawS = 0;
    int displayUnn = 3;  // draw mode
    int texture = 0;     // colouring: 0 by value, 1 by frequency
    int RunTexture = 0;  // cycle the palette on every pass
    int RunbyBrainsw = 0;
    float PColor = 0, FColor = 0;
    int startFrequency = 0;
    int Coherencehigh = 0;
    int scallM = 0;  // logarithmic heights (the sound waterfall's step)
};
