#include "desktop/sound-displays/BezierViewSound.h"

#include "desktop/brainstate/sound_states.h"
#include "desktop/document/hooks.h"
#include "platform/appkit/view.h"

namespace {

// Power-slider maximum after a reload, by the kind of the row.
constexpr float kChannelPowerMaximum = 20.0f;
constexpr float kCoherenceMaximum = 10.0f;

}  // namespace

SoundEditorHooks& soundEditorHooks() {
    static SoundEditorHooks hooks;
    return hooks;
}

BezierViewSound& BezierViewSound::sharedBezierViewSound() {
    static BezierViewSound view;
    return view;
}

void BezierViewSound::SetDefaultThisChannel(int) {
    setBSMAxTotalCount(0);
    defaultSoundRow(BrainChannel);
    setReloadSW(1);
}

void BezierViewSound::SetDefaultAllChannel(int) {
    for (int i = 0; i < ssw::RowWords; ++i) SoundSWZ[i] = SoundSWX[0][i];
    for (int row : {0, 1, 4}) {
        BrainChannel = row;
        SetDefaultThisChannel(0);
    }
    setReloadSW(1);
}

void BezierViewSound::DefaultThisChannel(platform::Control* sender) {
    SetDefaultThisChannel(sender ? sender->intValue() : 0);
}

void BezierViewSound::DefaultAllChannel(platform::Control* sender) {
    SetDefaultAllChannel(sender ? sender->intValue() : 0);
}

void BezierViewSound::setBSMAxTotalCount(int index) {
    applySoundCountResolution(index);
    if (auto& show = soundEditorHooks().showCountResolution) show(*this, index);
}

void BezierViewSound::setReloadSW(int) {
    didsetReloadSW = 1;
    BrainChannel = SoundSWZ[0].i();
    VSliderSound_Max_value = BrainChannel > 3 ? kCoherenceMaximum : kChannelPowerMaximum;
    setBSMAxTotalCount(setmaxSoundBScountSaveX);
    if (auto& reload = soundEditorHooks().reloadControls) reload(*this);
}

void installSoundBrainStateEditor() {
    documentHooks().reloadSoundSW = [] { BezierViewSound::sharedBezierViewSound().setReloadSW(1); };
}
