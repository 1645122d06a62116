// The application controller's help, MIDI, sound-player, sound-instance and quit commands.
// Everything outside the program is reached by script; the texts are fixed.
#include <array>
#include <filesystem>
#include <iterator>
#include <string>

#include "desktop/document/sound_slots.h"
#include "desktop/midi/SetMIDI.h"
#include "desktop/midi/globals.h"
#include "desktop/shell/AMAppController.h"
#include "desktop/shell/globals.h"
#include "desktop/shell/shell_edition.h"
#include "desktop/shell/shell_hooks.h"
#include "platform/appkit/alert.h"
#include "platform/appkit/interface.h"
#include "platform/appkit/menu.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/paths/paths.h"
#include "platform/script/applescript.h"

namespace {

// The help pages by command: setOpenManual, setOpenManual1 .. setOpenManual29, then the
// update information and the maker's page.
constexpr const char* kHelpPages[] = {
    "IndexPage",       "Installation",     "Start",         "PlayMIDI",           "Menu",
    "Preferences",     "Rawwave",          "BarGraph",      "WaterFall",          "WaterFallBSMixer",
    "EEGNeuro",        "NewBrainNote",     "Pulvane",       "SelectAV",           "BSmixer",
    "iPhoneServer",    "SoundMonitor",     "Glidewave",     "PulviNotifications", "SimplePeakMIDI",
    "FrontRawwave",    "BrainSWinspector", "Export",        "QCXeloplugin",       "ZEdavezPlugin",
    "MAXXeloexternal", "Applescript",      "Specification", "Electrode",          "Speed",
    "XelomUpdate",     "XelomTandor",
};
static_assert(std::size(kHelpPages) == 32);

void run(const std::string& script) { SimpleRunAppleScript(script.c_str()); }

std::string instance(int i) { return std::string("Xelosound") + static_cast<char>('A' + i); }

}  // namespace

// ---- Help ----------------------------------------------------------------------------------

std::string AMAppController::helpPageScript(int page) {
    const char* name = kHelpPages[page >= 0 && page < static_cast<int>(std::size(kHelpPages)) ? page : 0];
    return std::string(
               "tell application \"Safari\"\nactivate\nset volNameB to \":Applications:Xelo:Xelomanual:") +
           name + ".html\"\nopen the file volNameB\nend tell";
}

void AMAppController::openHelpPage(int page) { run(helpPageScript(page)); }

void AMAppController::setOpenApplescript(platform::Control*) {
    run("tell application \"AppleScript Editor\"\nactivate\nset volNameB to "
        "\":Applications:Xelo:Xelo.sdef\"\nopen "
        "the file volNameB\nend tell");
}

void AMAppController::setIfHelpNotWork(platform::Control*) {
    platform::Alert alert;
    alert.messageText = "If Help isn't working";
    alert.informativeText =
        "1: Disconnect external drive. \n 2: Xelo application folder need to be inside of Applications "
        "folder that "
        "is in the primary hard drive (root drive)";
    alert.addButtonWithTitle("OK");
    alert.runModal();
}

void AMAppController::setOpenDownload(platform::Control*) { platform::loadNibNamed("AMDownload", *this); }

void AMAppController::setCloseUpdateInfoWindow(platform::Control*) {
    platform::NotificationCenter::defaultCenter().post("setCloseWebWindowXNotification", this);
}

// ---- MIDI ----------------------------------------------------------------------------------

void AMAppController::setONMIDIout(platform::Control*) { SetMIDI::sharedSetMIDI().sendMidiBackON(); }
void AMAppController::setOFFMIDIout(platform::Control*) { SetMIDI::sharedSetMIDI().sendMidiTemporalyOFF(); }
void AMAppController::setMIDIInstrument(platform::Control*) {
    SetMIDI::sharedSetMIDI().setProgramChangeToAllSetupA();
}

void AMAppController::setMIDItimeStampX() {
    const int on = TimeStampON.load() == 0 ? 1 : 0;
    TimeStampON = on;
    if (platform::MenuItem* item = menuItem(MenuOutlet::SetMIDItimeStampMenuItem)) item->setState(on);
}

void AMAppController::setSimpleMIDIplay(int preset) {
    tickRadio(static_cast<MenuOutlet>(static_cast<int>(menu_groups::kSimpleMIDIplay.first) + preset));
    SetMIDI::sharedSetMIDI().easyplaySetup(preset);
}

// ---- Sound players -------------------------------------------------------------------------

void AMAppController::setResetSoundBankIndex(platform::Control*) {
    if (auto& reset = shellHooks().ResetSoundBankIndex) reset();
}
void AMAppController::setStartAllSound(platform::Control*) {
    platform::NotificationCenter::defaultCenter().post(SetSoundPlayNotification, this);
}
void AMAppController::setStopAllSound(platform::Control*) {
    platform::NotificationCenter::defaultCenter().post(SetSoundStopNotification, this);
}

// ---- Sound instances -----------------------------------------------------------------------

void AMAppController::runRerizEreri(int i) {
    runRerizEreriState[i] = 1;
    run("tell application  \"" + instance(i) + "\"\ntry\nactivate\nend try\nend tell");
}

void AMAppController::QuitRerizEreri(int i) {
    runRerizEreriState[i] = 0;
    run(closeFirstDocumentScript(instance(i)));
    run(quitScript(instance(i)));
}

// ---- Quitting ------------------------------------------------------------------------------

namespace {
enum class QuitKind { closeFirst, withoutClose, saveFirst };
}

static void quitAll(AMAppController& c, QuitKind kind) {
    for (int i = 0; i < 3; ++i) {
        if (runRerizEreriState[i] != 1) continue;
        if (kind == QuitKind::saveFirst) run(saveFirstDocumentScript(instance(i)));
        runRerizEreriState[i] = 0;
        if (kind == QuitKind::closeFirst) run(closeFirstDocumentScript(instance(i)));
        run(quitScript(instance(i)));
    }
    if (kind == QuitKind::saveFirst) run(saveFirstDocumentScript("Xelo"));
    c.closeAllWindow(1);
    if (kind == QuitKind::closeFirst) run(closeFirstDocumentScript("Xelo"));
    run(quitScript("Xelo"));
}

bool askQuit() {
    platform::Alert alert;
    alert.messageText = "Do you like to Quit ? \nIn case need Brain and RerizEreri file Save it before quit.";
    alert.informativeText = "Click OK to Quit.";
    alert.addButtonWithTitle("OK");
    alert.addButtonWithTitle("CANCEL");
    const bool ok = alert.runModal() == platform::NSAlertFirstButtonReturn;
    platform::logf("QuitXelo");
    return ok;
}

// Scripts to a sound instance (XelosoundA ..) or to a program itself: two blanks after
// "application" in all of them.
std::string closeFirstDocumentScript(std::string_view x) {
    return "tell application  \"" + std::string(x) +
           "\"\nset myName to name of the first document\ntry\nclose document myName\nend try\nend tell";
}
std::string quitScript(std::string_view x) {
    return "tell application  \"" + std::string(x) + "\"\ntry\nQuit\nend try\nend tell";
}
std::string saveFirstDocumentScript(std::string_view x) {
    return "tell application  \"" + std::string(x) +
           "\"\ntry\nset myName to name of the first document\nsave document myName\nend try\nend tell";
}

void ShellEdition::QuitXelo(AMAppController& c) {
    if (askQuit()) quitAll(c, QuitKind::closeFirst);
}

void ShellEdition::QuitXelowithoutASKandResore(AMAppController& c) {
    platform::logf("QuitXelowithoutASKandResore");
    quitAll(c, QuitKind::closeFirst);
}

void ShellEdition::QuitXelowithoutASK(AMAppController& c) { quitAll(c, QuitKind::withoutClose); }

void ShellEdition::SaveAllQuitXelo(AMAppController& c) { quitAll(c, QuitKind::saveFirst); }

void AMAppController::QuitXelo(platform::Control*) { shellEdition().QuitXelo(*this); }
void AMAppController::QuitXelowithoutASKandResore(platform::Control*) {
    shellEdition().QuitXelowithoutASKandResore(*this);
}
void AMAppController::QuitXelowithoutASK(platform::Control*) { shellEdition().QuitXelowithoutASK(*this); }
void AMAppController::SaveAllQuitXelo(platform::Control*) { shellEdition().SaveAllQuitXelo(*this); }

void AMAppController::setSave(platform::Control*) {
    platform::logf("setSave");
    run(platform::tellSelf("try\nset myName to name of the first document\nsave document myName\nend try"));
}

// The leftover recording goes by a plain file removal in the mapped Movies folder: no shell
// ever sees a text of ours. Only the player's part is a script.
void AMAppController::setOpenQuickTimePlayer(platform::Control*) {
    std::error_code ec;
    std::filesystem::remove(platform::paths::moviesFolder() / "Movie Recording.mov", ec);
    run("tell application \"QuickTime Player\"\nactivate\nclose every window\nnew movie recording\nend tell");
}
