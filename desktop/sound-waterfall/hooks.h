#pragma once
// What the sound waterfall asks of the sound settings window, which is built above it:
// the settings applied when a waterfall window opens. The shell points it at the window
// (installShell); it starts empty, so a waterfall built without the settings window (a
// test) opens with the values as they are. Main thread only.
#include <functional>

struct SoundWaterfallHooks {
    // Until a sound settings window has opened, the shared one applies every sound setting
    // (SoundSetup::setAll).
    std::function<void()> setAllSoundSetup;
};

SoundWaterfallHooks& soundWaterfallHooks();
void resetSoundWaterfallHooks();  // tests
