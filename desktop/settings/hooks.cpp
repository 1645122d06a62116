#include "desktop/settings/hooks.h"

#include "desktop/document/window_state.h"
#include "desktop/midi/SetMIDI.h"
#include "desktop/midi/globals.h"
#include "platform/appkit/alert.h"
#include "platform/foundation/log.h"
#include "platform/gui/gui.h"

namespace {

bool askToUseInternetAccount(const std::string& address, const std::string& user, bool storesPassword) {
    if (!platform::gui::showingWindows()) {
        platform::NSLog("Without windows nobody can agree to a file's upload account \"%s\": it is not used",
                        address.c_str());
        return false;
    }
    platform::Alert alert;
    alert.messageText = "Send the uploads to " + address + "?";
    alert.informativeText = "The file being opened sets the live uploads to go to \"" + address +
                            "\" as user \"" + user + "\"" +
                            (storesPassword ? ", and holds a password for that account to keep" : "") +
                            ". Use theirs only if you know where the file comes from.";
    alert.addButtonWithTitle("Keep Mine");
    alert.addButtonWithTitle("Use Theirs");
    return alert.runModal() == platform::NSAlertSecondButtonReturn;
}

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
    h.agreeToInternetAccount = askToUseInternetAccount;
    return h;
}

}  // namespace

SettingsHooks& settingsHooks() {
    static SettingsHooks hooks = defaults();
    return hooks;
}

void resetSettingsHooks() { settingsHooks() = defaults(); }
