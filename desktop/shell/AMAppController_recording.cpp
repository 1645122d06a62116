// The application controller's movie-and-brain-wave recording: the start with its
// confirmation, the stop that saves the brain note and files the movie, the loop-by-loop
// recording, the video-capture recording, and playing a movie with its brain waves.
//
// [steps]     main-run-loop sequences with waits
// [movie]     the movie file in the Movies and shared folders
// [recording] start, stop, loop end
// [video]     the video-capture recording and the end-of-recording saves
// [play]      playing movie and brain waves
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/globals.h"
#include "desktop/acquisition/position.h"
#include "desktop/document/globals.h"
#include "desktop/document/window_state.h"
#include "desktop/shell/AMAppController.h"
#include "desktop/shell/globals.h"
#include "desktop/shell/shell_edition.h"
#include "desktop/transport/TypeTextHere.h"
#include "desktop/screen-grab/globals.h"
#include "platform/appkit/alert.h"
#include "platform/appkit/interface.h"
#include "platform/appkit/menu.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/runloop.h"
#include "platform/paths/paths.h"
#include "platform/script/applescript.h"

namespace fs = std::filesystem;

namespace {

TypeTextHere& panel() { return TypeTextHere::sharedTypeTextHere(); }
void run(const char* script) { SimpleRunAppleScript(script); }
void run(const std::string& script) { SimpleRunAppleScript(script.c_str()); }
void post(const char* name, const void* sender) {
    platform::NotificationCenter::defaultCenter().post(name, sender);
}

// [steps] ----------------------------------------------------------------------------------

// One step of a sequence: it runs `wait` seconds after the step before it; false from
// `run` ends the sequence there.
struct Step {
    double wait = 0.0;
    std::function<bool()> run;
};
using Steps = std::vector<Step>;

// Runs the steps in order. A wait is a one-shot timer of the main run loop, so the main
// thread goes on serving while it runs; `done` follows the last step.
void runSteps(std::shared_ptr<Steps> steps, size_t from, std::function<void()> done) {
    for (size_t i = from; i < steps->size(); ++i) {
        Step& s = (*steps)[i];
        if (s.wait > 0.0) {
            const double wait = s.wait;
            s.wait = 0.0;
            platform::RunLoop::main().scheduleTimer(
                wait, false, [steps, i, done = std::move(done)] { runSteps(steps, i, done); });
            return;
        }
        if (!s.run()) return;
    }
    if (done) done();
}
void runSteps(Steps steps, std::function<void()> done) {
    runSteps(std::make_shared<Steps>(std::move(steps)), 0, std::move(done));
}
// A step that always goes on.
Step step(double wait, std::function<void()> fn) {
    return {wait, [fn = std::move(fn)] {
                fn();
                return true;
            }};
}

// [movie] ----------------------------------------------------------------------------------

// The file the player records into, in the Movies folder.
const char* playerMovie() { return shellEdition().movieRecording().playerMovie; }

// The recording's movie file name ("Xelo16022007-070351AM.mov", with its loop suffix in
// loop mode), as the start built it.
std::string recordingMovieName() { return stringDateTime4X; }

// Moves a file, replacing one at the target; across file systems it copies and removes.
// Empty on success, else why not.
std::string moveReplacing(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (!ec) return {};
    if (ec != std::errc::cross_device_link) return ec.message();
    ec.clear();
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) return ec.message();
    fs::remove(from, ec);
    return {};
}

// Renames or moves the recording's movie: a missing file is logged (once, by the one
// operation that missed it) and the sequence goes on. Only a plain file by a recording's
// name is ever moved.
void fileMovie(const fs::path& from, const fs::path& to) {
    if (from.filename().empty() || to.filename().empty()) {
        platform::logf("No recording name: no movie is moved.\n");
        return;
    }
    std::error_code ec;
    if (!fs::is_regular_file(from, ec)) {
        platform::logf("No movie at %s; nothing to rename or move.\n", from.c_str());
        return;
    }
    // The shared folder is made on first use rather than leaving the movie behind.
    fs::create_directories(to.parent_path(), ec);
    if (std::string why = moveReplacing(from, to); !why.empty())
        platform::logf("Could not move %s to %s: %s\n", from.c_str(), to.c_str(), why.c_str());
}

// The player's new recording starts without an old one by its file name.
void removePlayerMovie() {
    const fs::path movie = platform::paths::moviesFolder() / playerMovie();
    std::error_code ec;
    if (!fs::remove(movie, ec) && ec)
        platform::logf("Could not remove %s: %s\n", movie.c_str(), ec.message().c_str());
}

// The player's part of a recording's start; every player window closes first when asked.
std::string startRecordingScript(bool closeEveryWindow) {
    return std::string("tell application \"QuickTime Player\"\nactivate\n") +
           (closeEveryWindow ? "close every window\n" : "") +
           "new movie recording\ndocument \"movie Recording\" start\nend tell";
}

// Bodies of scripts to the program itself. The first closes the front brain note unless it
// is named "script".
constexpr const char* kCloseDocumentScript =
    "set NameofDocument to name of the document 1\nset x to 0\nif NameofDocument "
    "is "
    "equal to \"Untitled\" then\nset x to 0\nelse if NameofDocument is equal to \"script\" then\nset x to "
    "1\nend if\nif x is equal to 0 then\ntry\nclose document 1\nend try\nend if";
constexpr const char* kSaveDocumentByNameScript =
    "set myName to name of the first document\nsave document myName";

}  // namespace

// [recording] ------------------------------------------------------------------------------

int AMAppController::selectSavemessageForMovieRecording() {
    platform::Alert alert;
    if (BrainWaveOnly == 0) {
        alert.messageText =
            "In case Set Loop Recording Mode, then keep continue record until select \"Stop Recording\". "
            "Brain and "
            "Movie Files name will be DateTimeName + XXXXXXXX. Each file will has Max recording time Data.";
        alert.informativeText =
            "In case you have \"Movie Recording\" Movie file in the Movies Folder, it will be over write "
            "with this "
            "movie recording. Movie file will save into /Users/Shared/";
    } else {
        alert.messageText =
            "In case Set Loop Recording Mode, then keep continue record until select \"Stop Recording\". "
            "Brain Note "
            "Files name will be DateTimeName + XXXXXXXX. Each file will has Max recording time Data.";
        alert.informativeText =
            "In case you like to record Movie together then need to Select \"Start Movie and Brain wave "
            "Recording "
            "from Beginning\"";
    }
    alert.addButtonWithTitle("OK");
    alert.addButtonWithTitle("CANCEL");
    const int result = alert.runModal() == platform::NSAlertFirstButtonReturn ? 1 : -1;
    AutoSaveX = 0;
    return result;
}

void AMAppController::setStartRecord2VideoandBrainwave(platform::Control*) {
    BrainWaveOnly = 0;
    StartRecord2VideoandBrainwave(1);
}

void AMAppController::StartRecord2VideoandBrainwave(int ask, std::function<void()> done) {
    Steps steps;
    if (ask == 1) {
        loopCount = 0;
        steps.push_back({1.0, [this] { return selectSavemessageForMovieRecording() == 1; }});
    }
    steps.push_back(step(0.0, [this] {
        if (BrainWaveOnly == 0) {
            OpenQT = 1;
            StartRecordVideoandBrainwaveX = 1;
            platform::logf("setStartRecordVideoandBrainwave saveMode=%d\n", AutoSaveX.load());
            if (shellEdition().movieRecording().alwaysClosesPlayerWindows) showOnlyOneMovieWindowX = 1;
            removePlayerMovie();
            run(startRecordingScript(showOnlyOneMovieWindowX != 0));
        }
        AMSerialPort::sharedAMSerialPort().recCleare();
        panel().setRecBeginToMax(1);
        setRecModeX = 1;
        position::setPause(0);
        const std::string startTime = TypeTextHere::getdataTimeTextStr();
        saveDocumentwithDateVideo2(startTime);
        const std::string moviePath = (platform::paths::sharedFolder() / recordingMovieName()).string();
        outCHAR.store(moviePath);
        platform::logf("outCHAR in the StartRecord2VideoandBrainwave = %s\n", outCHAR.get().c_str());
        run(platform::tellSelf(kCloseDocumentScript));
        saveDocumentwithDate(startTime);
        startRecordVideoandBrainwaveByMenu = 0;
        AutoSaveX = 1;
        platform::logf("set AutoSaveX = %d\n", AutoSaveX.load());
        if (BrainWaveOnly == 0) {
            OpenQT = 1;
            startRecordVideoandBrainwaveByMenuXXX = 1;
        }
    }));
    runSteps(std::move(steps), std::move(done));
}

void AMAppController::setStopRecord2VideoandBrainwave(platform::Control*) {
    loopCount = 0;
    BrainWaveOnly = 0;
    StopRecord2VideoandBrainwave();
}

void AMAppController::StopRecord2VideoandBrainwave(std::function<void()> done) {
    auto finish = [done = std::move(done)] {
        AutoSaveX = 0;
        startRecordVideoandBrainwaveByMenuXXX = 0;
        if (done) done();
    };
    if (BrainWaveOnly == 1) {
        AutoSave2WhenRecEnd();
        finish();
        return;
    }
    auto name = std::make_shared<std::string>();
    // A player that saves by itself is renamed at once; otherwise its windows close, it is
    // told to save, and the program waits for each.
    const bool savesItself = shellEdition().movieRecording().playerSavesItself;
    Steps steps;
    steps.push_back(step(0.0, [savesItself] {
        run("tell application \"QuickTime Player\"\ndocument \"movie Recording\" stop\nend tell");
        if (!savesItself) run("tell application \"QuickTime Player\"\nclose every window\nend tell");
    }));
    steps.push_back(step(savesItself ? 0.0 : 3.0, [this, name, savesItself] {
        if (!savesItself) run("tell application \"QuickTime Player\"\nto save front document\nend tell");
        *name = recordingMovieName();
        const fs::path movies = platform::paths::moviesFolder();
        platform::logf("theScript in Save= %s -> %s\n", (movies / playerMovie()).c_str(),
                       (movies / *name).c_str());
        platform::logf("stop in stringDateTime4X=%s\n", stringDateTime4X);
        NomalQTSizeR = WindowFrame{400, 400, 655, 552};
        StartRecordVideoandBrainwaveX = 1;
        platform::logText("setStartRecordVideoandBrainwave");
        AutoSave2WhenRecEnd();
    }));
    steps.push_back(step(savesItself ? 0.0 : 10.0, [this, name] {
        const fs::path movies = platform::paths::moviesFolder();
        fileMovie(movies / playerMovie(), movies / *name);
        platform::logf("theScriptOut in Save= %s\n", (movies / *name).c_str());
        moveMovieToFolder();
    }));
    runSteps(std::move(steps), std::move(finish));
}

void AMAppController::moveMovieToFolder() {
    platform::logf("stop in stringDateTime4X=%s\n", stringDateTime4X);
    const std::string name = recordingMovieName();
    const fs::path from = platform::paths::moviesFolder() / name;
    const fs::path to = platform::paths::sharedFolder() / name;
    platform::logf("theScriptOut in the moveMovieToFolder = %s -> %s\n", from.c_str(), to.c_str());
    fileMovie(from, to);
}

void AMAppController::nextLoopRecording(std::function<void()> done) {
    StopRecord2VideoandBrainwave([this, done = std::move(done)]() mutable {
        position::moveTo(ploopStart.load());
        const int passes = ++loopCount;
        platform::logf("loopCount=%08d\n", passes);
        panel().gotoStartWhenLoopmodeAndEnd();
        StartRecord2VideoandBrainwave(0, std::move(done));
    });
}

void AMAppController::EndofBufferQ() {
    if (AutoSaveX == 1) {
        AutoSaveWhenRecEnd();
        AutoSaveX = 0;
    }
}

// [video] ----------------------------------------------------------------------------------

void AMAppController::setStartRecordVideoandBrainwave(platform::Control*) {
    StartRecordVideoandBrainwaveX = 1;
    platform::logText("setStartRecordVideoandBrainwave");
    if (showAMVideoX == 0 && !platform::loadNibNamed("MainMenuTV", *this)) return;
    AMSerialPort::sharedAMSerialPort().recCleare();
    panel().setRecBeginToMax(1);
    setRecModeX = 1;
    position::setPause(0);
    startRecordVideoandBrainwaveByMenu = 1;
    const std::string startTime = TypeTextHere::getdataTimeTextStr();
    saveDocumentwithDateVideo(startTime);
    post("setStartRecordVideoandBrainwaveNotification", this);
    post("setOptionNotification", this);
    post("setOptionNotification", this);
    run(platform::tellSelf(kCloseDocumentScript));
    saveDocumentwithDate(startTime);
    run(platform::tellSelf(kSaveDocumentByNameScript));
    startRecordVideoandBrainwaveByMenu = 0;
    AutoSaveX = 1;
    platform::logf("set AutoSaveX = %d\n", AutoSaveX.load());
    startRecordVideoandBrainwaveByMenuXXX = 1;
}

void AMAppController::setPauseRecordVideoandBrainwave(platform::Control*) {
    panel().setPause(1);
    post("setStartRecordVideoandBrainwaveNotification", this);
}

void AMAppController::setStopRecordVideoandBrainwave(platform::Control*) {
    StartRecordVideoandBrainwaveX = 1;
    platform::logText("setStartRecordVideoandBrainwave");
    AutoSaveWhenRecEnd();
    AutoSaveX = 0;
    startRecordVideoandBrainwaveByMenuXXX = 0;
}

void AMAppController::SetStartAutoSaveProcess(int on) { StartAutoSaveProcess = on; }
int AMAppController::getSetStartAutoSaveProcess() const { return StartAutoSaveProcess.load(); }

namespace {
// The end-of-recording save: paused, with the movie link recorded in the brain note, then
// the capture window told to stop.
template <class Save>
void saveAtRecordingEnd(const AMAppController* controller, Save save) {
    const int openQT = OpenQT;
    const int sync = ploopSyncX;
    position::setPause(0);
    panel().setPause(1);  // the toggle leaves the transport paused
    OpenQT = 1;
    ploopSyncX = 1;
    save();
    post("setStopRecordVideoandBrainwaveNotification", controller);
    OpenQT = openQT;
    ploopSyncX = sync;
    AutoSaveX = 0;
}
}  // namespace

void AMAppController::AutoSave2WhenRecEnd() {
    platform::logText("in AutoSave2WhenRecEnd");
    saveAtRecordingEnd(this, [this] {
        SetStartAutoSaveProcess(1);
        run(platform::tellSelf("activate\nsave first document"));
        SetStartAutoSaveProcess(0);
    });
    platform::logText("before out AutoSave2WhenRecEnd");
}

void AMAppController::AutoSaveWhenRecEnd() {
    saveAtRecordingEnd(this, [] { run(platform::tellSelf(kSaveDocumentByNameScript)); });
}

// [play] -----------------------------------------------------------------------------------

void AMAppController::openMovieAndPlaywithBrainwaveQ() {
    if (!platform::loadNibNamed("AMDrawerMovie", *this)) return;
    PlayVideoandBrainwave();
}

void AMAppController::PlayVideoandBrainwave() {
    panel().SetselectsetGotoBeginning(1);
    position::setPause(1);
    setRecModeX = 0;
    position::moveTo(0);
    panel().setPause(0);  // the toggle leaves the transport running
    panel().setPlayMovie();
}

void AMAppController::setPauseVideoandBrainwave(platform::Control*) {
    panel().setPause(2);
    if (OpenQT <= 0) {
        post("setPauseMovieNotification", this);
    } else {
        run("tell application \"QuickTime Player\"\nactivate\ntry\nif not (exists movie 1) then error \"No "
            "movies "
            "are open.\"\ntell movie 1\npause\nend tell\nend try\nend tell");
    }
}

void AMAppController::showOnlyOneMovieWindow() {
    showOnlyOneMovieWindowX = showOnlyOneMovieWindowX == 0 ? 1 : 0;
    platform::logf("setStartRecordVideoandBrainwave = %d\n", showOnlyOneMovieWindowX);
    if (platform::MenuItem* item = menuItem(MenuOutlet::SetshowOnlyOneMovieWindowMenuItem))
        item->setState(showOnlyOneMovieWindowX != 0 ? platform::NSOnState : platform::NSOffState);
}
