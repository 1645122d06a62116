#include "desktop/settings/hooks.h"

#include "desktop/document/hooks.h"
#include "desktop/midi/SetMIDI.h"
#include "desktop/midi/globals.h"

namespace {

SettingsHooks defaults() {
    SettingsHooks h;
    h.setsamplingF = [](int) {};
    h.setDeviceConfigSelect = [](int) {};
    h.setDeviceSelect = [](int) {};
    // Port 1 goes through the documents' port hook, which the shell connects to the pane.
    h.setonSerial = [](int port, int state) {
        if (port == 1) documentHooks().setonSerialX(state);
    };
    h.setoffSerialOutX = [](int) {};
    h.setonSerialOutX = [](int state) { documentHooks().setonSerialOutX(state); };
    h.initPresetPane = [] {};
    h.showPanelX = [](int) {};
    h.setCalendarDate = [] { documentHooks().setCalendarDate(); };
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
