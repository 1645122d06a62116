#include "desktop/sound-waterfall/color_kit.h"

#include "desktop/display-kit/color_ramps.h"
#include "desktop/display-kit/materials.h"

void setMaterial2DSound(int material) { setMaterial2D(material); }
void refraction_Bb2DSound() { refraction_Bb2D(); }
void cropMaterialinit2DSound() { cropMaterialinit2D(); }
void setColorXZSound() { setColorXZ(); }
void reInitColorXZZSound() { reInitColorXZZ(); }
void reInitBColorXZSound() { reInitBColorXZ(); }
void resetColorXZZSound(int style) { resetColorXZZ(style); }
void resetBColorXZSound(int style) { resetBColorXZ(style); }
void rampColorNXZSound(int index) { rampColorNXZ(index); }
void rampColorCNXZSound(int index, int type) { rampColorCNXZ(index, type); }
void rampColorCBNXZSound(int index, int level, int type) { rampColorCBNXZ(index, level, type); }
