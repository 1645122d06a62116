#include "desktop/instances/instance_shell.h"

#include <string>

#include "desktop/acquisition/globals.h"
#include "desktop/document/globals.h"
#include "desktop/document/window_state.h"
#include "desktop/midi/SetMIDI.h"
#include "desktop/preferences/globals.h"
#include "desktop/shell/AMAppController.h"
#include "desktop/shell/Xelo4DrawAppDelegate.h"
#include "desktop/shell/globals.h"
#include "platform/foundation/log.h"
#include "platform/script/applescript.h"

namespace instances {

namespace {

void run(const std::string& script) { SimpleRunAppleScript(script.c_str()); }

std::string name(const InstanceProfile& p) { return std::string(p.applicationName); }

// The instance's own run flag; a profile without one (the main build's) has none to test.
int* ownRunFlag(const InstanceProfile& p) {
    return p.ownRunFlag >= 0 && p.ownRunFlag < 3 ? &runRerizEreriState[p.ownRunFlag] : nullptr;
}

// Tests and clears the own run flag: true when it was 1.
bool takeOwnRunFlag(const InstanceProfile& p) {
    int* flag = ownRunFlag(p);
    if (!flag || *flag != 1) return false;
    *flag = 0;
    return true;
}

}  // namespace

void InstanceShellEdition::untitledPair() const {
    run(platform::tellSelf("try\nclose document \"Untitled\"\nend try"));
    run(platform::tellSelf("make new document at beginning with properties {name:\"Untitled\"}"));
}

void InstanceShellEdition::afterStartUp(int flag) {
    if (flag != 0) return;
    scriptWindow = 0;
    untitledPair();
}

void InstanceShellEdition::applicationDidFinishLaunching(Xelo4DrawAppDelegate& delegate) {
    if (applicationisOpened == 0) {
        delegate.initAPstart(0);
        if (openFromBrainNote == 0) untitledPair();
        applicationisOpened = 1;
    }
    platform::logText("end of applicationDidFinishLaunching\n");
    shellTrace("end of applicationDidFinishLaunching");
    endOfApplicationDidFinishLaunching = 1;
    shellTrace("savedState");
    writeProtectSavedState();
}

void InstanceShellEdition::applicationWillTerminate() {
    platform::logText("applicationWillTerminate\n");
    shellTrace("applicationWillTerminate");
    SetMIDI::sharedSetMIDI().sendMidiShutDownALL();
    run("tell application \"Glidewave\"\ntry\nquit\nend try\nend tell");
    run(quitScript(name(profile_)));
}

void InstanceShellEdition::QuitXelo(AMAppController&) {
    if (!askQuit()) return;
    run(closeFirstDocumentScript(name(profile_)));
    if (int* flag = ownRunFlag(profile_)) *flag = 0;
    run(quitScript(name(profile_)));
}

void InstanceShellEdition::SaveAllQuitXelo(AMAppController&) {
    int* flag = ownRunFlag(profile_);
    if (!flag || *flag != 1) return;
    run(saveFirstDocumentScript(name(profile_)));
    *flag = 0;
    run(quitScript(name(profile_)));
}

void InstanceShellEdition::QuitXelowithoutASK(AMAppController&) {
    if (takeOwnRunFlag(profile_)) run(quitScript(name(profile_)));
}

void InstanceShellEdition::QuitXelowithoutASKandResore(AMAppController&) {
    if (!takeOwnRunFlag(profile_)) return;
    run(closeFirstDocumentScript(name(profile_)));
    run(quitScript(name(profile_)));
}

void InstanceShellEdition::closeAllWindow(AMAppController& c) {
    // The window reopening of a note counts on the counters: it reopens windows 1..counter.
    int* const counters[] = {&OpenPreference,         &OpenRawwave,          &Open2DBarGraph,
                             &Open3DWaterFall,        &Open3DWaterFallBS,    nullptr,
                             &OpenRawwaveSound,       &Open2DBarGraphSound,  &Open3DWaterFallSound,
                             &Open3DWaterFallBSSound, &OpenRoundBrain,       &OpenRoundRerizEreri,
                             &QCGraphWindow,          &QCgraphWithText};
    static_assert(std::size(counters) == 14);
    int kept[14];
    for (size_t i = 0; i < 14; ++i) kept[i] = counters[i] ? *counters[i] : OpenQT.load();
    closeAllWindowX = 1;
    platform::logf("closeAllWindow AMAppController 0");
    c.closeAllBrainWindow(1);
    c.closeAllRerizEreriWindow(1);
    for (size_t i = 0; i < 14; ++i) {
        if (counters[i])
            *counters[i] = kept[i];
        else
            OpenQT = kept[i];
    }
}

void InstanceShellEdition::MenucloseAllRerizEreriWindow(AMAppController& c) { c.closeSoundWindows(); }

void InstanceShellEdition::closeMonitorSoundWindows(AMAppController& c) {
    const struct {
        const int& counter;
        const char* kind;
    } kinds[] = {{OpenRawwaveSound, "RerizEreri Rawwave Window"},
                 {Open2DBarGraphSound, "RerizEreri BarGraph Window"},
                 {Open3DWaterFallSound, "RerizEreri WaterFall Window"},
                 {Open3DWaterFallBSSound, "Quartz Composer RerizEreri Graph Window"}};
    for (const auto& k : kinds) {
        if (k.counter > 1) c.closeWindowTitled(numberedTitle(k.kind, 2, profile_));
        if (k.counter > 0) c.closeWindowTitled(numberedTitle(k.kind, 1, profile_));
    }
    c.closeWindowTitled(ownTitle("Quartz Composer Table RerizEreri Graph Window", profile_));
}

std::string InstanceShellEdition::menuTitle(std::string_view title) const {
    struct Own {
        std::string_view main, before, after;
    };
    static constexpr Own kOwn[] = {
        {"Xelo", "", ""},
        {"About Xelo", "About ", ""},
        {"Quit Xelo", "Quit ", ""},
        {"Quit Xelo and Instances...", "Quit ", "..."},
    };
    for (const Own& o : kOwn)
        if (title == o.main) return std::string(o.before) + name(profile_) + std::string(o.after);
    return std::string(title);
}

bool InstanceShellEdition::keepsMenuItem(std::string_view title) const {
    return title != "Training Protocol Set-up" && title != "Close Training Protocol Graph";
}

const MovieRecordingStyle& InstanceShellEdition::movieRecording() const {
    static constexpr MovieRecordingStyle style{"Movie Recording.mov", false, true};
    return style;
}

std::string InstanceShellEdition::savedStateMacPath() const { return instances::savedStateMacPath(profile_); }

}  // namespace instances
