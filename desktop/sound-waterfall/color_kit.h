#pragma once
// The sound waterfall's names for the display kit's colour ramps and materials. The
// materials are the kit's selector; the ramps are the 2D waterfalls' copy, which the 2D
// waterfall's GL preparation builds: the sound waterfall keeps no tables of its own.
// Main thread, with the drawing view's context current.

// Materials 1..12 (5..8 additive); any other number changes nothing.
void setMaterial2DSound(int material);
void refraction_Bb2DSound();
void cropMaterialinit2DSound();
// The 2D waterfalls' ramp copy under the sound waterfall's names.
void setColorXZSound();
void reInitColorXZZSound();
void reInitBColorXZSound();
void resetColorXZZSound(int style);
void resetBColorXZSound(int style);
void rampColorNXZSound(int index);
void rampColorCNXZSound(int index, int type);
void rampColorCBNXZSound(int index, int level, int type);
