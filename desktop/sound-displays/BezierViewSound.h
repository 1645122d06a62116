#pragma once
// The sound brain-state editor as far as the sound brain-state table needs it: the row it
// edits, the table defaults of its two buttons, the count resolution and the reload, each
// with its effect on the process-wide tables. The editor's window and controls come in
// through the hooks; the class-wide instance has none, so only the tables change. Main
// thread only.
#include <functional>

namespace platform {
class Control;
}

class BezierViewSound;

// What the editor's window adds to the operations below (empty: nothing to show).
struct SoundEditorHooks {
    // The count-resolution popup shows `index` and the level indicators' maximum follows.
    std::function<void(BezierViewSound&, int index)> showCountResolution;
    // Every control shows the tables again (after the process-wide part of a reload).
    std::function<void(BezierViewSound&)> reloadControls;
};
SoundEditorHooks& soundEditorHooks();

class BezierViewSound {
  public:
    static BezierViewSound& sharedBezierViewSound();

    // Defaults the edited row (BrainChannel): count resolution 64, the row's power and
    // frequency defaults, SoundSWZ, warning levels; then a reload. The argument is unused.
    void SetDefaultThisChannel(int);
    // Defaults rows 0, 1 and 4 in that order (TargetSoundCH ends at 4), then a reload.
    void SetDefaultAllChannel(int);
    void DefaultThisChannel(platform::Control* sender);
    void DefaultAllChannel(platform::Control* sender);

    // Count-resolution popup index: maxSoundBScount and the published factor follow.
    void setBSMAxTotalCount(int index);
    // Reload: marks the table loaded (didsetReloadSW), takes the edited row from word 0 of
    // SoundSWZ, the power-slider maximum of its kind, re-applies the saved count
    // resolution, then the controls. The argument is unused.
    void setReloadSW(int);

    int BrainChannel = 0;
};

// The document's reload hook, and the shared instance's reload after a table was read.
void installSoundBrainStateEditor();
