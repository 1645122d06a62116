#pragma once
// The sound brain-state switch window and editor (interface "MainMenuBezierPathSound"): the
// switch panel (desktop/switch-panel/BezierView.h) over the sound brain-state table, told
// apart from the EEG panel only by its profile (soundBezierProfile): the 82-word rows of
// SoundSWX with their warning levels, the sound count tables and the sound waterfall's
// step, the five fixed rows, the sound ranges, iTunes commands without a hold, the sound
// speech windows, its place below the sound monitor and no links to the brain note.
// Main thread only.
#include <vector>

#include "desktop/switch-panel/BezierView.h"

class BezierViewSound : public BezierView {
  public:
    explicit BezierViewSound(platform::Rect frame = {});

    // The process-wide instance without a window: the document load, the speech windows and
    // the composition graph reach the table through it.
    static BezierViewSound& sharedBezierViewSound();

    // Mixer placement settings: each stores its value and nothing else.
    void BrainCHX(int value);
    void XpositionX(int value);
    void YpositionX(int value);
    void WsizeX(int value);
    void HsizeX(int value);
};

const BezierProfile& soundBezierProfile();

// Registers "MainMenuBezierPathSound" and the document's reload of the sound table through
// the shared instance.
void installSoundBrainStateEditor();
// The sound switch windows open now.
std::vector<BezierView*> openSoundSwitchWindows();
