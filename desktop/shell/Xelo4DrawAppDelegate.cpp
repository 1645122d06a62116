#include "desktop/shell/Xelo4DrawAppDelegate.h"

#include <filesystem>
#include <system_error>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/globals.h"
#include "desktop/analysis/AMFFT.h"
#include "desktop/brainstate/globals.h"
#include "desktop/document/globals.h"
#include "desktop/midi/SetMIDI.h"
#include "desktop/midi/SetMIDIband.h"
#include "desktop/preferences/SetFFTController.h"
#include "desktop/shell/AMAppController.h"
#include "desktop/shell/AMController.h"
#include "desktop/shell/globals.h"
#include "desktop/shell/shell_edition.h"
#include "desktop/shell/shell_hooks.h"
#include "platform/foundation/log.h"
#include "platform/paths/paths.h"
#include "platform/script/applescript.h"

const char* const Xelo4DrawAppDelegate::kCloseUntitledScript =
    "tell application \"Xelo\"\ntry\nclose document \"Untitled\"\nend try\nend tell";
const char* const Xelo4DrawAppDelegate::kNewUntitledScript =
    "tell application \"Xelo\"\nmake new document at beginning with properties {name:\"Untitled\"}\nend tell";
const char* const Xelo4DrawAppDelegate::kQuitScripts[4] = {
    "tell application \"Glidewave\"\ntry\nquit\nend try\nend tell",
    "tell application  \"XelosoundA\"\ntry\nQuit\nend try\nend tell",
    "tell application  \"XelosoundB\"\ntry\nQuit\nend try\nend tell",
    "tell application  \"XelosoundC\"\ntry\nQuit\nend try\nend tell",
};

void shellTrace(const char* step) {
    if (auto& hook = shellHooks().trace) hook(step);
}

namespace {

void trace(const char* step) { shellTrace(step); }

void call(const std::function<void()>& hook) {
    if (hook) hook();
}

// The seven shared views whose display defaults the start-up sets, in order.
constexpr const char* kSharedViews[] = {
    "AM2DSpectrumGLView",    "AM3DSpectrumGLView",      "AM2DBarGraphView",        "AMRawwaveGraphView",
    "AM2DBarGraphSoundView", "AMRawwaveGraphSoundView", "AM2DSpectrumSoundGLView",
};
static_assert(std::size(kSharedViews) == 7);

}  // namespace

std::string savedStateFolder() { return platform::paths::mapMacPath(shellEdition().savedStateMacPath(), false); }

void writeProtectSavedState() {
    // The saved window state is made read-only directly; no shell command.
    std::error_code ec;
    const std::filesystem::path folder = savedStateFolder();
    if (std::filesystem::is_directory(folder, ec))
        std::filesystem::permissions(folder,
                                     std::filesystem::perms::owner_write |
                                         std::filesystem::perms::group_write |
                                         std::filesystem::perms::others_write,
                                     std::filesystem::perm_options::remove, ec);
}

Xelo4DrawAppDelegate& Xelo4DrawAppDelegate::sharedXelo4DrawAppDelegate() {
    static Xelo4DrawAppDelegate delegate;
    return delegate;
}

void Xelo4DrawAppDelegate::initAPstart(int flag) {
    if (flag == 0) platform::logText("showToolPaletteAction\n");
    AMSerialPort& port = AMSerialPort::sharedAMSerialPort();

    trace("initMalloc");
    port.initMalloc(maxploop.load());
    trace("initbitrevAndFFT");
    port.initbitrevAndFFT();  // makes AMFFT, whose first init starts its 0.01 s timer
    trace("initbrainSWX");
    initbrainSWX();
    trace("recCleare");
    port.recCleare();
    trace("setWindowSetup");
    SetFFTController::sharedSetFFTController().setWindowSetup(1);
    trace("setSetToDefault");
    SetMIDI::sharedSetMIDI().setSetToDefault(2);
    SetMIDIband::sharedSetMIDIband().setSetToDefault(2);
    trace("initPortStr");
    SetMIDI::sharedSetMIDI().initPortStr();
    SetMIDIband::sharedSetMIDIband().initPortStr();
    trace("SetPortView init");
    call(shellHooks().initPortPane);
    for (const char* view : kSharedViews) {
        trace(view);
        if (auto& hook = shellHooks().initDisplay) hook(view);
    }
    trace("AMController init");
    AMController::sharedAMController().init();
    trace("AMAppController init");
    AMAppController::sharedAMAppController().init();
    trace("initSoundNSStr");
    call(shellHooks().initSoundNSStr);
    trace("AMFFT init");
    AMFFT::sharedAMFFT().init();
    trace("initSL");
    call(shellHooks().initSL);
    platform::logText("firstTimeRunAplication\n");
    trace("firstTimeRunAplication");
    shellEdition().afterStartUp(flag);
}

void Xelo4DrawAppDelegate::applicationDidFinishLaunching() { shellEdition().applicationDidFinishLaunching(*this); }

void Xelo4DrawAppDelegate::applicationWillTerminate() { shellEdition().applicationWillTerminate(); }

// The main build's launch and termination.

void ShellEdition::afterStartUp(int) {}

void ShellEdition::applicationDidFinishLaunching(Xelo4DrawAppDelegate& delegate) {
    if (applicationisOpened == 0) {
        delegate.initAPstart(0);
        trace("showAMRawwaveGraph");
        if (auto& hook = shellHooks().showAMRawwaveGraph) hook(1);
        if (openFromBrainNote != 1) {
            SimpleRunAppleScript(Xelo4DrawAppDelegate::kCloseUntitledScript);
            SimpleRunAppleScript(Xelo4DrawAppDelegate::kNewUntitledScript);
        }
        applicationisOpened = 1;
    }
    platform::logText("end of applicationDidFinishLaunching\n");
    trace("end of applicationDidFinishLaunching");
    endOfApplicationDidFinishLaunching = 1;
    trace("savedState");
    writeProtectSavedState();
}

void ShellEdition::applicationWillTerminate() {
    platform::logText("applicationWillTerminate\n");
    trace("applicationWillTerminate");
    SetMIDI::sharedSetMIDI().sendMidiShutDown();
    for (const char* script : Xelo4DrawAppDelegate::kQuitScripts) SimpleRunAppleScript(script);
}

void Xelo4DrawAppDelegate::showToolPaletteAction(platform::Control*) { call(shellHooks().showToolPalette); }
void Xelo4DrawAppDelegate::showInspectorPanelAction(platform::Control*) {
    call(shellHooks().showInspectorPanel);
}
void Xelo4DrawAppDelegate::showGridPanelAction(platform::Control*) { call(shellHooks().showGridPanel); }
void Xelo4DrawAppDelegate::selectArrowToolAction(platform::Control*) { call(shellHooks().selectArrowTool); }

std::string Xelo4DrawAppDelegate::defaultObjectForKey(const std::string& key) const {
    if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
    if (auto it = registered_.find(key); it != registered_.end()) return it->second;
    return {};
}

void Xelo4DrawAppDelegate::setDefaultObject(const std::string& object, const std::string& key) {
    defaults_[key] = object;
}
void Xelo4DrawAppDelegate::removeDefaultObjectForKey(const std::string& key) { defaults_.erase(key); }

void Xelo4DrawAppDelegate::registerDefaultObjects(const std::vector<std::string>& objects,
                                                  const std::vector<std::string>& keys) {
    registered_.clear();
    for (size_t i = 0; i < objects.size() && i < keys.size(); ++i) registered_[keys[i]] = objects[i];
}
