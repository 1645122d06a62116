// The application controller's Preferences commands: the window openers with their
// placement, the tab commands and the preference-file commands; and the hooks through
// which the documents, the settings groups and the MIDI panes reach them.
#include <algorithm>

#include "desktop/document/hooks.h"
#include "desktop/preferences/WindowController.h"
#include "desktop/preferences/globals.h"
#include "desktop/preferences/hooks.h"
#include "desktop/settings/hooks.h"
#include "desktop/shell/AMAppController.h"
#include "desktop/shell/preferences_commands.h"
#include "desktop/shell/shell_hooks.h"
#include "platform/appkit/interface.h"
#include "platform/appkit/window.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/script/applescript.h"

WindowFrame preferencesFrame(int tab, int number, int screenHeight) {
    const int d = 20 * number;
    int a = screenHeight - 600;
    int x = 200 + d;
    int y = a - d;
    if (a < 0) a = 0;
    // The cascade starts again at the top once it would reach the bottom 10 points.
    if (y <= 9) {
        x = 200;
        y = a;
    }
    if (tab == 1) return {100, 350, 789, 124};
    if (tab == 6) return {100, 644, 789, 72};
    return {static_cast<float>(x), static_cast<float>(y), 789, 515};
}

namespace {

void openPreferences(AMAppController& owner, int tab, const char* interface, const char* trace) {
    const int height = static_cast<int>(platform::Application::shared().screenFrame().size.height);
    platform::logf(trace, 20 * numberPreferences);
    const WindowFrame frame = preferencesFrame(tab, numberPreferences, height);
    WindowController& next = WindowController::sharedWindowController();
    next.setTabN(tab);
    next.setWframe(frame);
    platform::loadNibNamed(interface, owner);
}

// Makes the preset pane (its first set-up registers the preference observers) by opening
// and closing the preset tab, while nothing has made it yet.
void makePresetPane(AMAppController& owner) {
    if (firstTimeOpenpreference != 1) return;
    owner.showPanelX(2);
    SimpleRunAppleScript(platform::tellSelf("try\nclose the window \"PreSet\"\nend try").c_str());
}

}  // namespace

void AMAppController::showPanel(platform::Control*) {
    showPanelX(0);
    platform::logText("showPanel ");
}

void AMAppController::showPanelX(int tab) {
    openPreferences(*this, tab, "Preferences", "windowLocationDelta = %d\n");
}

void AMAppController::showPanelMIDIX(int) {
    openPreferences(*this, 7, "PreferencesMIDIpeak", "windowLocationDelta MIDIX= %d\n");
}

void AMAppController::showPanelMIDIRhythmX(int) {
    openPreferences(*this, 8, "PreferencesMIDIrhythm", "windowLocationDelta MIDIRhythm = %d\n");
}

void AMAppController::setLoadPreferenceAction(platform::Control*) {
    makePresetPane(*this);
    platform::NotificationCenter::defaultCenter().post("loadPreference", this);
}

void AMAppController::setSavePreferenceAction(platform::Control*) {
    makePresetPane(*this);
    platform::NotificationCenter::defaultCenter().post("savePreference", this);
}

void installPreferencesHooks() {
    registerPreferencesInterfaces();
    auto& shell = shellHooks();
    shell.showPanelX = [](int tab) { AMAppController::sharedAMAppController().showPanelX(tab); };
    shell.showPanelMIDIX = [](int tab) { AMAppController::sharedAMAppController().showPanelMIDIX(tab); };
    settingsHooks().showPanelX = [](int tab) { AMAppController::sharedAMAppController().showPanelX(tab); };
    // The windows reach the panes' shared instances.
    installPaneHooks();
    // The reader hands a Preferences window's saved frame to the next window; other kinds
    // go to whoever handled them before.
    auto& documents = documentHooks();
    documents.setWframe = [previous = documents.setWframe](WindowKind kind, const WindowFrame& frame) {
        if (kind == WindowKind::Preferences)
            WindowController::sharedWindowController().setWframe(frame);
        else if (previous)
            previous(kind, frame);
    };
}
