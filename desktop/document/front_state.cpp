#include "desktop/document/front_state.h"

float RawDisplayGain[16] = {};
float RawRerizEreriDisplayGain[16] = {};
