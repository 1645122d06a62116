// The application controller's window commands: one opener routine over one table (the
// interface to load, the switches the next window reads when it wakes, a condition or an
// extra step), the speech window families, the close-all commands (one close script per
// title), the stereo eye distance and the small switches beside them.
//
// [openers]    the table and its routine
// [speech]     the three speech window families
// [close]      close scripts and the close-all commands
// [switches]   eye distance, Glidewave, neurofeedback, document hooks
#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>

#include "desktop/acquisition/globals.h"
#include "desktop/brainstate/globals.h"
#include "desktop/display-kit/globals.h"
#include "desktop/display-kit/window_edition.h"
#include "desktop/document/globals.h"
#include "desktop/document/hooks.h"
#include "desktop/document/registry.h"
#include "desktop/document/window_state.h"
#include "desktop/graphs/AMRoundCustomView.h"
#include "desktop/graphs/front_globals.h"
#include "desktop/graphs/globals.h"
#include "desktop/output/level_publisher.h"
#include "desktop/preferences/globals.h"
#include "desktop/shell/AMAppController.h"
#include "desktop/shell/globals.h"
#include "desktop/shell/main_menu.h"
#include "desktop/shell/program_starter.h"
#include "desktop/shell/shell_edition.h"
#include "desktop/shell/shell_hooks.h"
#include "desktop/spectrum2d/AM2DSpectrumAppController.h"
#include "desktop/spectrum2d/AM2DSpectrumGLView.h"
#include "desktop/spectrum3d/AM3DSpectrumAppController.h"
#include "desktop/speech/globals.h"
#include "platform/appkit/interface.h"
#include "platform/appkit/menu.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/script/applescript.h"

// [openers] ------------------------------------------------------------------------------

namespace {

constexpr const char* kGlidewave = "Glidewave";

using S = WindowSwitch;
using R = WindowOpenRule;

// clang-format off
constexpr WindowOpener kOpeners[] = {
    // Analysis windows.
    {"showAMRawwaveGraph", "AMRawwaveGraph", {{S::rawFront, 0}}},
    {"showAMRawwaveGraphFront", "AMRawwaveGraph", {{S::rawFront, 1}}},
    {"showAM2DBarGarph", "AM2DBarGraph", {{S::barFront, 0}}},
    {"showAM2DBarGarphFront", "AM2DBarGraph", {{S::barFront, 1}}},
    {"showAM2DSpectrum", "AM2DSpectrum", {{S::spectrumFront, 0}, {S::stereo, 0}}},
    {"showAM2DSpectrumFront", "AM2DSpectrum", {{S::spectrumFront, 1}, {S::stereo, 0}}},
    {"showAM2DSpectrumFrontStereo", "AM2DSpectrum", {{S::spectrumFront, 1}, {S::stereo, 1}}},
    {"showFFTPanel", "AM3DSpectrum", {{S::fftFront, 0}, {S::stereo3D, 0}}},
    {"showFFTPanelFront", "AM3DSpectrum", {{S::fftFront, 1}, {S::stereo3D, 0}}},
    {"showFFTPanelFrontStereo", "AM3DSpectrum", {{S::fftFront, 1}, {S::stereo3D, 1}}},
    // Round front windows: the drawing mode of the next one.
    {"showFrontWindowWave", "AMRoundWindow", {{S::roundMode, 0}}},
    {"showFrontWindowWaveC", "AMRoundWindow", {{S::roundMode, 1}}},
    {"showFrontWindowWaveD", "AMRoundWindow", {{S::roundMode, 2}}},
    {"showFrontWindowWaveE", "AMRoundWindow", {{S::roundMode, 3}}},
    {"showFrontWindowWave2", "AMRoundWindow", {{S::roundMode, 5}}},
    {"showFrontWindowWaveD2", "AMRoundWindow", {{S::roundMode, 6}}},
    {"showFrontWindowWaveE2", "AMRoundWindow", {{S::roundMode, 7}}},
    {"showFrontWindowWaveB", "AMRoundWindowB"},
    // Windows of one file.
    {"showAboutPanel", "aboutPirow"},
    {"showAMVideo", "MainMenuTV", {}, R::unlessVideoOpen},
    {"showVideoMixer", "AMVideoMixer", {}, R::eventMonitorFirst},
    {"showAMTolvaBrain", "AMTolvaBrain"},
    {"showSelectDrawWindow", "DrawWindow", {}, R::newBrainNote},
    {"showSelectFileRunPanel", "MainMenuC", {}, R::resetFsPath},
    {"showSelectFilePanel", "MainMenuB", {}, R::resetFsPath},
    {"showSelectCLPanel", "MainMenuCL"},
    {"showSelectDotPanel", "MainMenuDot"},
    {"showSelectBezierPath", "MainMenuBezierPath"},
    {"showSelectBezierPathSound", "MainMenuBezierPathSound"},
    {"showSelectDrawer", "MyDocument"},
    {"showSelectAMPirowlogo", "AMPirowlogo"},
    {"showSelectEasyExportBrainData", "MainExportdata"},
    {"showSoundSetup", "SoundSetup"},
    {"showSelectAMnewave", "AMnewave"},
    {"showAMEEGSpectrum", "AMEEGSpectrumSetting"},
    {"showAMVesk", "AMVeskSetting"},
    {"showIphoneServer", "AMDrawerSoundXA"},
    {"showPhoneServer", "PhoneServer"},
    {"startSpeech", "MainMenuSpeech"},
    {"startSpeechText", "MainMenuSpeechText"},
    {"stopSpeechText", "MainMenuSpeechText"},
    {"startAudioUnitHosting", "MainMenuAUHost"},
    {"startAudioMonitor", "PlayThroughAM", {}, R::unlessMonitorOpen},
    {"startAudioRawwaveMonitor", "AMRawwaveSoundGraph"},
    {"startAudioBargraphMonitor", "AM2DBarGraphSound"},
    {"startAudioSpectrumMonitor", "AM2DSpectrumSound"},
    {"startAudio3DSpectrumMonitor", "AM3DSpectrumSound", {}, R::firstSoundWaterfall},
    // Composition graphs: the choice of the next graph window (none: it keeps its value).
    {"startQCgraph", "AMGraphBMainMenu"},
    {"startQCBSgraphSpeech", "AMGraphBMainMenu", {{S::qc, 1}}},
    {"startQCgraphBS", "AMGraphBSBMainMenu", {{S::qc, 0}}},
    {"startQCgraph8", "AMGraphBMainMenu", {{S::qc, 2}}},
    {"startQCgraph16", "AMGraphBMainMenu", {{S::qc, 3}}},
    {"startQCgraph32", "AMGraphBMainMenu", {{S::qc, 4}}},
    {"startQCgraph64", "AMGraphBMainMenu", {{S::qc, 5}}},
    {"startQCgraphA", "AMGraphBMainMenu", {{S::qc, 6}}},
    {"startQCgraphB", "AMGraphBMainMenu", {{S::qc, 7}}},
    {"startQCgraphC", "AMGraphBMainMenu", {{S::qc, 8}}},
    {"startQCgraphWithText", "AMGraphMainMenu"},
    {"startQCgraphWithTextBS", "AMGraphBSMainMenu", {{S::qc, 0}}},
    {"startQCgraphWithText8", "AMGraphMainMenu", {{S::qc, 2}}},
    {"startQCgraphWithText16", "AMGraphMainMenu", {{S::qc, 3}}},
    {"startQCgraphWithText32", "AMGraphMainMenu", {{S::qc, 4}}},
    {"startQCgraphWithText64", "AMGraphMainMenu", {{S::qc, 5}}},
    {"startQCgraphWithTextA", "AMGraphMainMenu", {{S::qc, 6}}},
    {"startQCgraphWithTextB", "AMGraphMainMenu", {{S::qc, 7}}},
    {"startQCgraphWithTextC", "AMGraphMainMenu", {{S::qc, 8}}},
    {"startQCSoundgraph", "AMGraphSoundBMainMenu"},
    {"startQCSoundgraphBS", "AMGraphSoundBSBMainMenu", {{S::qcSound, 0}}},
    {"startQCSoundgraph8", "AMGraphSoundBMainMenu", {{S::qcSound, 2}}},
    {"startQCSoundgraph16", "AMGraphSoundBMainMenu", {{S::qcSound, 3}}},
    {"startQCSoundgraph32", "AMGraphSoundBMainMenu", {{S::qcSound, 4}}},
    {"startQCSoundgraph64", "AMGraphSoundBMainMenu", {{S::qcSound, 5}}},
    {"startQCSoundgraphA", "AMGraphSoundBMainMenu", {{S::qcSound, 6}}},
    {"startQCSoundgraphB", "AMGraphSoundBMainMenu", {{S::qcSound, 7}}},
    {"startQCSoundgraphC", "AMGraphSoundBMainMenu", {{S::qcSound, 8}}},
    {"startQCSoundgraphWithText", "AMGraphSoundMainMenu"},
    {"startQCSoundgraphWithTextBS", "AMGraphSoundBSMainMenu", {{S::qcSound, 0}}},
    {"startQCSoundgraphWithText8", "AMGraphSoundMainMenu", {{S::qcSound, 2}}},
    {"startQCSoundgraphWithText16", "AMGraphSoundMainMenu", {{S::qcSound, 3}}},
    {"startQCSoundgraphWithText32", "AMGraphSoundMainMenu", {{S::qcSound, 4}}},
    {"startQCSoundgraphWithText64", "AMGraphSoundMainMenu", {{S::qcSound, 5}}},
    {"startQCSoundgraphWithTextA", "AMGraphSoundMainMenu", {{S::qcSound, 6}}},
    {"startQCSoundgraphWithTextB", "AMGraphSoundMainMenu", {{S::qcSound, 7}}},
    {"startQCSoundgraphWithTextC", "AMGraphSoundMainMenu", {{S::qcSound, 8}}},
};
// clang-format on

void setSwitch(WindowSwitch which, int value) {
    switch (which) {
        case S::none: break;
        case S::rawFront: showAMRawwaveGraphFront = value; break;
        case S::barFront: showAM2DBarGarphFront = value; break;
        case S::spectrumFront: showAM2DSpectrumFront = value; break;
        case S::stereo: stereoView = value; break;
        case S::fftFront: showFFTPanelFront = value; break;
        case S::stereo3D: stereoView3D = value; break;
        case S::qc: QCgraphWithText = value; break;
        case S::qcSound: QCSoundgraphWithText = value; break;
        case S::roundMode: AMRoundCustomView::sharedAMRoundCustomView().drawRectWindowMode(value); break;
    }
}

bool load(AMAppController& owner, const char* interface) { return platform::loadNibNamed(interface, owner); }

}  // namespace

std::span<const WindowOpener> AMAppController::windowOpeners() { return kOpeners; }

const WindowOpener* AMAppController::windowOpener(std::string_view command) {
    for (const WindowOpener& o : kOpeners)
        if (command == o.command) return &o;
    return nullptr;
}

bool AMAppController::openWindow(std::string_view command) {
    const WindowOpener* o = windowOpener(command);
    if (!o) return false;
    switch (o->rule) {
        case R::unlessVideoOpen:
            if (showAMVideoX != 0) return false;
            break;
        case R::unlessMonitorOpen:
            if (SoundMonitorControllerX != 0) return false;
            platform::logf("awakeFromNib  CAPlayThrough");
            break;
        case R::eventMonitorFirst:
            // The input event monitor opens first, whatever its answer.
            if (auto& monitor = shellHooks().DomainEventMonitor) monitor();
            break;
        case R::resetFsPath: fsPath = 0; break;
        case R::newBrainNote:
            // A note window belongs to a brain note: a new note in front brings its own.
            return DocumentRegistry::shared().make("", true) == 0;
        case R::firstSoundWaterfall:
            if (Open3DWaterFall == 0 && firsttimeOpenSoundWaterfallBS == 1) {
                if (!load(*this, "AM2DSpectrum")) return false;
                if (!load(*this, o->interface)) return false;
                closeWindowTitled("WaterfallBS Window");
                firsttimeOpenSoundWaterfallBS = 0;
                return true;
            }
            break;
        case R::plain: break;
    }
    for (const auto& [which, value] : o->switches) setSwitch(which, value);
    if (!load(*this, o->interface)) return false;
    if (o->rule == R::resetFsPath) fsPath = 0;
    if (o->rule == R::unlessVideoOpen) {
        auto& center = platform::NotificationCenter::defaultCenter();
        center.post("setOptionNotification", this);
        center.post("setOptionNotification", this);
    }
    return true;
}

// [speech] -------------------------------------------------------------------------------

namespace {

struct SpeechFamily {
    int first, last;
    int* flags;         // indexed by member
    const char* file;   // printf form with the member
    const char* title;  // printf form with the member
};

const SpeechFamily& speechFamily(int which) {
    static const SpeechFamily families[] = {
        {1, 8, MainMenuSpeechBSwindow, "MainMenuSpeechBS%d",
         "Brain Switch Mixer Speech Synthesizer Window %d"},
        {1, 8, MainMenuSpeechBSsoundwindow, "MainMenuSpeechBS%dsound",
         "RerizEreri BS Mixer Speech Synthesizer Window %d"},
        {0, 2, MainMenuSpeechBSEEGwindow, "MainMenuSpeechBS%deeg", "EEG neurofeedback Speech Window %d"},
    };
    return families[which];
}

std::string printed(const char* form, int n) {
    char text[96];
    std::snprintf(text, sizeof text, form, n);
    return text;
}

}  // namespace

void AMAppController::startSpeechFamily(int which) {
    const SpeechFamily& f = speechFamily(which);
    for (int n = f.first; n <= f.last; ++n) {
        if (f.flags[n] != 0) continue;
        if (!load(*this, printed(f.file, n).c_str())) {
            // A member that fails ends the command: the later ones stay closed.
            f.flags[n] = 0;
            return;
        }
        f.flags[n] = 1;
    }
}

void AMAppController::closeSpeechFamily(int which) {
    const SpeechFamily& f = speechFamily(which);
    for (int n = f.first; n <= f.last; ++n) {
        if (f.flags[n] != 1) continue;
        closeWindowTitled(printed(f.title, n));
        f.flags[n] = 0;
    }
}

// [close] --------------------------------------------------------------------------------

void AMAppController::closeWindowTitled(const std::string& title) {
    const std::string script = platform::tellSelf("try\nclose the window \"" + title + "\"\nend try");
    SimpleRunAppleScript(script.c_str());
}

void AMAppController::closeAllBrainWindow(int) {
    platform::NSLog("closeAllBrainWindow");
    // With several programs side by side (multi-application mode on and not disabled) the
    // raw wave stays.
    if ((setDisableMultiApModeWhenOpenX == 1 || setMultiApModeWhenOpenFileSaveX == 0) &&
        ShowWindowRawwave != 0)
        closeWindowTitled("Rawwave Window");
    platform::logf("closeAllWindow AMAppController 1");
    if (ShowWindowBargraph != 0) closeWindowTitled("Bargraph Window");
    if (ShowWindow3DWaterFall != 0) closeWindowTitled("Waterfall Window");
    if (ShowWindow3DWaterFallBS != 0) closeWindowTitled("WaterfallBS Window");
    if (ShowWindowPreference != 0) {
        closeWindowTitled(editionTitle("Preferences"));
        closeWindowTitled(editionTitle("Control Panel"));
    }
    if (ShowQTWindow != 0) closeWindowTitled("Movie Window");
    if (OpenRoundBrain != 0) closeWindowTitled("Round Brain");
    platform::logf("closeAllWindow AMAppController 1-5");
    if (QCGraphWindowX == 1 && QCGraphWindow != 0) {
        closeWindowTitled("Quartz Composer Graph Window");
        QCGraphWindow = 0;
        QCGraphWindowX = 0;
    }
    platform::logf("closeAllWindow AMAppController 2");
}

namespace {
// The first two numbered windows of a sound kind, and its counter back to 0; windows 3 and
// on stay open.
// The windows carry the build's numbered titles (its window edition's).
void closeNumbered(AMAppController& c, int& counter, const char* title, int* shown = nullptr) {
    if (counter > 1) c.closeWindowTitled(editionNumberedTitle(title, 2));
    if (counter > 0) {
        c.closeWindowTitled(editionNumberedTitle(title, 1));
        if (shown) *shown = 0;
        counter = 0;
    }
}
}  // namespace

void AMAppController::closeSoundWindows() {
    closeNumbered(*this, Open3DWaterFallBSSound, "Quartz Composer RerizEreri Graph Window",
                  &ShowWindow3DWaterFallBSSound);
    closeNumbered(*this, Open3DWaterFallSound, "RerizEreri WaterFall Window");
    closeNumbered(*this, OpenRawwaveSound, "RerizEreri Rawwave Window");
    closeNumbered(*this, Open2DBarGraphSound, "RerizEreri BarGraph Window");
    // The sound 3D windows share one title: a close each, the first one found every time.
    for (int n = soundWaterfallBSOpen; n > 0; --n) closeWindowTitled(kSoundWaterfallBSTitle);
    platform::logf("closeAllWindow AMAppController 3");
}

void ShellEdition::closeMonitorSoundWindows(AMAppController& c) { c.closeSoundWindows(); }

void AMAppController::closeAllRerizEreriWindow(int) {
    if (OpenRoundRerizEreri > 0) closeWindowTitled("Round RerizEreri");
    closeSoundWindows();
}

void AMAppController::MenucloseAllRerizEreriWindow(int) { shellEdition().MenucloseAllRerizEreriWindow(*this); }

void ShellEdition::MenucloseAllRerizEreriWindow(AMAppController& c) {
    c.closeSoundWindows();
    for (int i = 0; i < 3; ++i) {
        runRerizEreriState[i] = 0;
        const std::string script = std::string("tell application  \"Xelosound") + static_cast<char>('A' + i) +
                                   "\"\ntry\nquit\nend try\nend tell";
        SimpleRunAppleScript(script.c_str());
    }
}

void AMAppController::closeAllWindow(int) { shellEdition().closeAllWindow(*this); }

void ShellEdition::closeAllWindow(AMAppController& c) {
    closeAllWindowX = 1;
    platform::logf("closeAllWindow AMAppController 0");
    c.closeAllBrainWindow(1);
    c.closeAllRerizEreriWindow(1);
    for (int* counter :
         {&OpenPreference, &OpenRawwave, &Open2DBarGraph, &Open3DWaterFall, &Open3DWaterFallBS,
          &OpenRawwaveSound, &Open2DBarGraphSound, &Open3DWaterFallSound, &Open3DWaterFallBSSound,
          &OpenRoundBrain, &OpenRoundRerizEreri, &QCGraphWindow, &QCgraphWithText})
        *counter = 0;
    OpenQT = 0;
}

void AMAppController::MenucloseAllWindow(int) {
    closeAllWindowX = 1;
    platform::logf("closeAllWindow AMAppController 0");
    closeAllBrainWindow(1);
    MenucloseAllRerizEreriWindow(1);
}

// [switches] -----------------------------------------------------------------------------

void AMAppController::setStereoEyeDistanceItem(int distance) {
    offAllStereoEyeDistancMenu();
    setStereoEyeDistance(distance);
    if (platform::MenuItem* item =
            menuItem(static_cast<MenuOutlet>(static_cast<int>(menu_groups::kStereo.first) + distance - 1)))
        item->setState(platform::NSOnState);
}

void AMAppController::setStereoEyeDistance(int distance) { StereoEyeDistance = distance; }

void AMAppController::showAMGlidewave(platform::Control*) {
    // The flight scene steers by the published levels, so they come on with it: once it is
    // there. A start that fails leaves them as they were (its alert says why); one under way
    // switches them on when the program answers.
    programs::forgetLastStart(kGlidewave);
    SimpleRunAppleScript("tell application \"Glidewave\"\ntry\nactivate\nend try\nend tell");
    auto levelsOn = [](AMAppController& app) {
        setLRV(1);
        platform::NotificationCenter::defaultCenter().post("setDistributeONXNotification", &app);
        app.tickRadio(MenuOutlet::setDistributeONMenuItem);
    };
    switch (programs::lastStart(kGlidewave)) {
        case programs::StartOutcome::failed:
            platform::NSLog("%s did not start: the level notifications stay as they were", kGlidewave);
            return;
        case programs::StartOutcome::starting:
            programs::whenStarted(kGlidewave, [levelsOn](bool answered) {
                if (!answered)
                    platform::NSLog("%s did not answer: the level notifications stay as they were", kGlidewave);
                else if (AMAppController* app = menuInstance())
                    levelsOn(*app);
            });
            return;
        default: levelsOn(*this);
    }
}

void AMAppController::showEEGneurofeedbackWindow(platform::Control*) {
    platform::NotificationCenter::defaultCenter().post("didClickEEGWindowNotification", this);
}

// The training-protocol graph window, through the neurofeedback windows' hook.
void AMAppController::closeAMVesk(platform::Control*) {
    if (auto& close = shellHooks().closeProtocolGraph) close();
}
