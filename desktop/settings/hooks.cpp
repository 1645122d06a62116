#include "desktop/settings/hooks.h"

#include "desktop/acquisition/SetPortView.h"
#include "desktop/acquisition/TypeTextHere.h"
#include "desktop/midi/SetMIDI.h"
#include "desktop/midi/globals.h"

namespace {

SettingsHooks defaults() {
    SettingsHooks h;
    // The shared port pane bounds the mode, type and configuration it is given.
    h.setsamplingF = [](int mode) { SetPortView::sharedSetPortView().setsamplingF(mode); };
    h.setDeviceConfigSelect = [](int c) { SetPortView::sharedSetPortView().setDeviceConfigSelect(c); };
    h.setDeviceSelect = [](int type) { SetPortView::sharedSetPortView().setDeviceSelect(type); };
    h.setonSerial = [](int port, int state) {
        auto& pane = SetPortView::sharedSetPortView();
        switch (port) {
            case 1: pane.setonSerialX(state); break;
            case 2: pane.setonSerial2X(state); break;
            case 3: pane.setonSerial3X(state); break;
            case 4: pane.setonSerial4X(state); break;
            default: break;
        }
    };
    h.setoffSerialOutX = [](int start) { SetPortView::sharedSetPortView().setoffSerialOutX(start); };
    h.setonSerialOutX = [](int state) { SetPortView::sharedSetPortView().setonSerialOutX(state); };
    // The preset pane and the Preferences window come with the shell.
    h.initPresetPane = [] {};
    h.showPanelX = [](int) {};
    h.setCalendarDate = [] { TypeTextHere::sharedTypeTextHere().setCalendarDate(); };
    // The generator's timing table gives the interval (and, as in the window, sets the
    // shown set-up's tempo); the set-up index comes from the decoder's own loop.
    h.settlongX = [](int setup, int choice) {
        if (setup < 0 || setup >= kMIDISetups) return;
        // A choice outside the table gives no interval; the set-up keeps the one it has
        // rather than sending on every tick.
        double interval = SetMIDI::sharedSetMIDI().SetMIDItiming(choice);
        if (interval > 0.0) tlongX[setup].store(interval);
    };
    return h;
}

}  // namespace

SettingsHooks& settingsHooks() {
    static SettingsHooks hooks = defaults();
    return hooks;
}

void resetSettingsHooks() { settingsHooks() = defaults(); }
