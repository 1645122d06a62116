#include "desktop/sound-waterfall/key_marks.h"

#include "desktop/spectrum2d/scene_rules.h"

int cIntSound = 0;

int convertIntToASCIISound(int code) {
    const int c = code >= 1000 && code <= 1999 ? scene2d::keyCharacter(code - 1000, true)
                                               : scene2d::keyCharacter(code & 0xFFFF, false);
    return c != 0 ? c : '0';
}
