// The application controller's port, brain-note document and preset-box commands, and the
// date names of recordings. Document actions are scripts sent to the program itself, so
// they go the way the user's own document actions go (untitled names, undo, save panels).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "desktop/acquisition/globals.h"
#include "desktop/document/document.h"
#include "desktop/document/globals.h"
#include "desktop/document/registry.h"
#include "desktop/shell/AMAppController.h"
#include "desktop/shell/shell_hooks.h"
#include "desktop/transport/SetPortView.h"
#include "desktop/transport/TypeTextHere.h"
#include "platform/appkit/alert.h"
#include "platform/appkit/interface.h"
#include "platform/foundation/log.h"
#include "platform/script/applescript.h"

namespace {

// clang-format off
// Bodies of scripts to the program itself. S1 is sent with two blanks before the quoted
// name; S5 has a blank before its line break.
constexpr const char* kCloseFirstDocument =   // S1
    "set myName to name of the first document\ntry\nclose document myName\nend try";
constexpr const char* kMakeDocument =         // S2
    "make new document at the end of documents";
constexpr const char* kSaveFirstDocument =    // S3
    "try\nsave document 1\nend try";
constexpr const char* kTryMakeDocument =      // S4
    "try\nmake new document at the end of documents\nend try";
constexpr const char* kSaveUntitled =         // S5
    "try\nsave document \"Untitled\" \nend try";
constexpr const char* kCloseScriptWindow =    // S6
    "try\nclose window \"script\"\nend try";
constexpr const char* kDeleteBoxes =          // S8
    "delete box of front document";
// clang-format on

void run(const char* script) { SimpleRunAppleScript(script); }
void run(const std::string& script) { SimpleRunAppleScript(script.c_str()); }
void runSelf(const char* body, int blanks = 1) { run(platform::tellSelf(body, blanks)); }

// What the save of "document 1" will ask, asked before the front note is closed, so that a
// cancel leaves every note as it was (a cancel afterwards would have closed the note with
// nothing saved in its place). None when the user cancelled. `wholeRecording`: the save
// takes the whole recording, so nothing is left out to ask about.
std::optional<AgreedSave> askBeforeReplacingTheFrontNote(bool wholeRecording) {
    DocumentRegistry& registry = DocumentRegistry::shared();
    // The notes as the close and the make leave them: the front one goes unless it has
    // unsaved changes (a script's close leaves those open), a new untitled one at the end.
    struct Note {
        std::string name, path;
    };
    std::vector<Note> after;
    for (size_t i = 0; i < registry.count(); ++i) after.push_back({registry.name(i), registry.path(i)});
    if (auto front = registry.document(0); front && !front->isDocumentEdited()) after.erase(after.begin());
    auto taken = [&after](const std::string& name) {
        return std::any_of(after.begin(), after.end(), [&](const Note& n) { return n.name == name; });
    };
    std::string fresh = "Untitled";
    for (int n = 2; taken(fresh); ++n) fresh = "Untitled " + std::to_string(n);
    after.push_back({fresh, {}});

    const Note& saved = after.front();
    AgreedSave agreed;
    std::string fileName = saved.path.empty() ? saved.name + DocumentRegistry::kExtension
                                              : std::filesystem::path(saved.path).filename().string();
    if (saved.path.empty() && DocumentRegistry::isUntitledName(saved.name)) {
        platform::SavePanel panel;
        panel.setRequiredFileType(DocumentRegistry::kExtension + 1);
        if (panel.runModalForDirectory(DocumentRegistry::documentsFolder(), fileName) != platform::NSOKButton)
            return std::nullopt;
        agreed.file = panel.filename();
        fileName = std::filesystem::path(panel.filename()).filename().string();
    }
    if (!wholeRecording && !DocumentRegistry::saveMayLeaveOutTheRest(fileName)) return std::nullopt;
    agreed.leavesOutAgreed = !wholeRecording;
    return agreed;
}

// A fresh brain note takes the place of the first one, and is saved. False, with nothing
// changed, when the user cancelled the save.
bool closeMakeSave(bool wholeRecording = false) {
    std::optional<AgreedSave> agreed = askBeforeReplacingTheFrontNote(wholeRecording);
    if (!agreed) {
        platform::NSLog("The brain note save was cancelled; the notes stay as they were");
        return false;
    }
    // The whole buffer goes into the document.
    if (wholeRecording) TypeTextHere::sharedTypeTextHere().SetselectsetGotoEnd();
    ScopedAgreedSave scope(std::move(*agreed));
    runSelf(kCloseFirstDocument, 2);
    runSelf(kMakeDocument);
    runSelf(kSaveFirstDocument);
    return true;
}

// The eight rhythm boxes of the presets: green and blue as written (box 2's green keeps its
// leading zero), x position and width.
struct PresetBox {
    const char* green;
    const char* blue;
    int x, width;
};
constexpr PresetBox kPresetBoxes[] = {
    {"0", "50400", 415, 32},   {"05535", "400", 313, 99}, {"15535", "400", 255, 56},
    {"25535", "400", 205, 47}, {"35535", "400", 151, 52}, {"45535", "400", 105, 45},
    {"55535", "400", 63, 40},  {"65535", "400", 40, 19},
};
static_assert(std::size(kPresetBoxes) == 8);

// Deletes every box of the front brain note, then draws the eight boxes at y and height h.
void presetBoxes(int y, int h) {
    runSelf(kDeleteBoxes);
    std::string script;
    char line[200];
    for (const PresetBox& b : kPresetBoxes) {
        std::snprintf(line, sizeof line,
                      "make new box at end of front document with properties {fill color:{65535, %s, %s},x "
                      "position:%d, y position:%d, width:%d, height:%d}\n",
                      b.green, b.blue, b.x, y, b.width, h);
        script += line;
    }
    script.pop_back();  // the last line break: the builder puts its own before "end tell"
    run(platform::tellSelf(script));
}

Xelo4DrawDocument& settingsDocument() { return Xelo4DrawDocument::sharedXelo4DrawDocument(); }

// "Xelo" + ddmmyyyy + "-" + hhMMSS + AM|PM from "%a %d/%m/%Y %I:%M:%S %p", and in loop
// mode "-" + the loop count in eight digits (capped at 99999999).
std::string dateName(const std::string& startTime, bool loopSuffix) {
    int day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0;
    char half[3] = "AM";
    const char* text = startTime.c_str();
    // The weekday comes first; what follows its blank is the date.
    if (const char* blank = std::strchr(text, ' ')) text = blank + 1;
    if (std::sscanf(text, "%d/%d/%d %d:%d:%d %2s", &day, &month, &year, &hour, &minute, &second, half) < 7)
        platform::logf("the start time \"%s\" is not a calendar date\n", startTime.c_str());
    char name[64];
    std::snprintf(name, sizeof name, "Xelo%02d%02d%04d-%02d%02d%02d%s", day % 100, month % 100, year % 10000,
                  hour % 100, minute % 100, second % 100, half);
    std::string out = name;
    if (loopSuffix && setLoopModeX.load() != 0) {
        std::snprintf(name, sizeof name, "-%08d", std::clamp(loopCount.load(), 0, 99999999));
        out += name;
    }
    return out;
}

}  // namespace

// ---- Port -------------------------------------------------------------------------------------

void AMAppController::setPortONAction(platform::Control*) {
    const int autoPort = settingsDocument().openDataForPortPreference(portPreferenceFileName());
    SetPortView& pane = SetPortView::sharedSetPortView();
    if (autoPort != 0) {
        platform::logf("Just Port ON :  PortSetupMonitor = %d\n", autoPort);
        pane.setonSerialX(0);
        pane.setonSerialOutX(0);
        return;
    }
    platform::logf("setPortONAction  PortSetupMonitor = %d\n", autoPort);
    if (showNoPortWarning() != 1) return;
    setAutoPortONfromPortONActionXXX = 1;
    pane.setAutoPortON();
    setAutoPortONfromPortONActionXXX = 0;
    // The port found is the one opened next time.
    settingsDocument().saveDataForPortPreference(portPreferenceFileName(), openPort.load());
}

void AMAppController::setPortONandLoadPrefAction(platform::Control*) {
    if (showSaveWarning() != 1) return;
    platform::logf("showSaveWarning");
    settingsDocument().saveDataForPortPreference(portPreferenceFileName(), openPort.load());
}

void AMAppController::setPortOFFAction(platform::Control*) {
    SetPortView::sharedSetPortView().offPortByManualy();
}

// ---- Documents --------------------------------------------------------------------------------

void AMAppController::setSaveStartToMaxAction(platform::Control*) { closeMakeSave(true); }

void AMAppController::setSaveAsBrainNote(platform::Control*) { closeMakeSave(); }

void AMAppController::setBufferZeroNewBrainNote(platform::Control*) {
    if (closeMakeSave()) setBufferZeroNewBrainNoteAction = 1;
}

void AMAppController::setBufferZeroNewBrainNoteCloseW(platform::Control*) {
    if (!closeMakeSave()) return;
    setBufferZeroNewBrainNoteAction = 1;
    BufferZeroNewBrainNoteCloseW = 1;
}

void AMAppController::setSaveAsReference(platform::Control*) { runSelf(kSaveFirstDocument); }

void AMAppController::setSaveToReferenceAction(platform::Control*) {
    settingsDocument().SetSaveAsPreference();
    runSelf(kSaveFirstDocument);
}

void AMAppController::setSaveAsReferenceAction(platform::Control*) {
    settingsDocument().SetSaveAsPreference();
    runSelf(kTryMakeDocument);
    runSelf(kSaveUntitled);
}

void AMAppController::setOnWindowScriptAction(platform::Control*) {
    runSelf(kCloseScriptWindow);
    scriptWindow = 0;
}

void AMAppController::setOpenBrainDataOnlyAction(platform::Control*) { setOpenBrainDataOnlyActionX = 1; }

void AMAppController::setOpenPreferencesOnlyAction(platform::Control*) { setOpenPreferencesOnlyActionX = 1; }

void AMAppController::setOpenPreferencesOnlyAndPortAction(platform::Control*) {
    setOpenPreferencesOnlyActionX = 1;
    setOpenPortRecordingActionX = 1;
    setOpenPreferencesOnlyAndPortActionX = 1;
}

void AMAppController::setOpenPortRecordingAction(platform::Control*) { setOpenPortRecordingActionX = 1; }

void AMAppController::showSelectFileRunPanel(int) { platform::loadNibNamed("MainMenuC", *this); }

// ---- Preset boxes ---------------------------------------------------------------------------

void AMAppController::setEraseAllBS(platform::Control*) { runSelf(kDeleteBoxes); }
void AMAppController::set8BSRhythmLRBrainNoteDefault(platform::Control*) { presetBoxes(133, 139); }
void AMAppController::set8BSRhythmLRBrainNote(platform::Control*) { presetBoxes(78, 177); }
void AMAppController::set8BSRhythmCoherenceBrainNoteDefault(platform::Control*) { presetBoxes(189, 15); }
void AMAppController::set8BSRhythmCoherenceBrainNote(platform::Control*) { presetBoxes(189, 5); }

// ---- Text conversion and date names ---------------------------------------------------------

const char* AMAppController::NSStringToCXXX(const std::string* string) {
    return string ? string->c_str() : "";
}

void AMAppController::NSStringToCX(const std::string* string, char* out, size_t size) {
    if (!out || size == 0) return;
    const size_t n = string ? std::min(string->size(), size - 1) : 0;
    if (n > 0) std::memcpy(out, string->data(), n);
    out[n] = '\0';
}

void AMAppController::saveDocumentwithDate(const std::string& startTime) {
    const std::string script =
        platform::tellSelf("make new document at beginning with properties {name:\"" + dateName(startTime, true) + "\"}");
    run(script.c_str());
}

void AMAppController::saveDocumentwithDateVideo(const std::string& startTime) {
    stringDateTime = dateName(startTime, false);
}

void AMAppController::saveDocumentwithDateVideo2(const std::string& startTime) {
    const std::string name = dateName(startTime, true) + ".mov";
    stringDateTime2 = name;
    NSStringToCX(&stringDateTime2, stringDateTime4X, sizeof stringDateTime4X);
    platform::logf("theDateTime = %s\n", startTime.c_str());
    platform::logf("theScriptOut=%s\n", name.c_str());
    platform::logf("stringDateTime4X=%s\n", stringDateTime4X);
}
