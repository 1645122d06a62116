#pragma once
// Process-wide colours the display kit reads while drawing; the display preferences set
// them. Main thread only.

// The bar graph's peak-hold marks and grid, red, green, blue, alpha 0..1.
extern float PeakHoldColorX[4];
extern float GridColorX[4];

// The media browser's picture paths: row i holds the path of the i-th file of the chosen
// folder, NUL-terminated; the sprite slots load from them.
extern char outCHARM[256][1000];

// The 3D model's position, rotation about X, Y and Z in degrees, and scale; the 2D
// spectrum window sets the rotation, the model object the rest.
extern double inputX, inputY, inputZ;
extern double inputRX, inputRY, inputRZ;
extern double inputScale;
// The model object's counter value (timerFired).
extern double outputX1;
