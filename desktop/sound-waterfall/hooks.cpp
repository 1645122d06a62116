#include "desktop/sound-waterfall/hooks.h"

SoundWaterfallHooks& soundWaterfallHooks() {
    static SoundWaterfallHooks hooks;
    return hooks;
}

void resetSoundWaterfallHooks() { soundWaterfallHooks() = SoundWaterfallHooks{}; }
