#include "desktop/settings/hooks.h"

#include "desktop/document/window_state.h"
#include "desktop/midi/SetMIDI.h"
#include "desktop/midi/globals.h"

namespace {

SettingsHooks defaults() {
    SettingsHooks h;
    // The port pane and the transport panel (installTransportHooks), the preset pane and
    // the Preferences window come with the windows; until then their steps do nothing.
    h.setsamplingF = [](int) {};
    h.setDeviceConfigSelect = [](int) {};
    h.setDeviceSelect = [](int) {};
    h.setonSerial = [](int, int) {};
    h.setoffSerialOutX = [](int) {};
    h.setonSerialOutX = [](int) {};
    h.initPresetPane = [] {};
    h.showPanelX = [](int) {};
    h.setCalendarDate = [] {};
    // The generator's timing table gives the interval (and, as in the window, sets the
    // shown set-up's tempo); the set-up index comes from the decoder's own loop.
    h.settlongX = [](int setup, int choice) {
        if (setup < 0 || setup >= kMIDISetups) return;
        // A choice outside the table gives no interval; the set-up keeps the one it has
        // rather than sending on every tick.
        double interval = SetMIDI::sharedSetMIDI().SetMIDItiming(choice);
        if (interval > 0.0) tlongX[setup].store(interval);
    };
    h.setBackgroundColorAColorV = [](int component, float value) {
        if (component >= 0 && component < 4) clear_rgbaRawX[component] = value;
    };
    return h;
}

}  // namespace

SettingsHooks& settingsHooks() {
    static SettingsHooks hooks = defaults();
    return hooks;
}

void resetSettingsHooks() { settingsHooks() = defaults(); }
