// Movie-and-brain-wave recording, auto-save intervals, byte order and backups: the menu
// commands on a recording script runner, a calendar fixed at 16/02/2007 07:03:51 AM, a
// home and data folders of the test's own and the main run loop on a virtual clock.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "desktop/acquisition/AMInputStream.h"
#include "desktop/acquisition/hold.h"
#include "desktop/acquisition/hooks.h"
#include "desktop/document/format.h"
#include "desktop/document/registry.h"
#include "desktop/document/window_state.h"
#include "desktop/shell/application.h"
#include "desktop/shell/globals.h"
#include "desktop/movies/AMMovieController.h"
#include "desktop/screen-grab/globals.h"
#include "platform/appkit/interface.h"
#include "platform/script/applescript.h"
#include "platform/foundation/files.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/media/movie_writer.h"
#include "platform/paths/paths.h"
#include "platform/script/runner.h"
#include "platform/serial/serial.h"
#include "tests/acquisition/line.h"
#include "tests/acquisition/sim_port.h"
#include "tests/shell/command_fixture.h"
#include "tests/support/private_home.h"
#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"
#include "tools/eeg-sim/device.h"

namespace fs = std::filesystem;

namespace {

const std::string kQuickTimeStart =
    "tell application \"QuickTime Player\"\nactivate\nclose every window\nnew movie recording\ndocument "
    "\"movie "
    "Recording\" start\nend tell";
const std::string kCloseDocument =
    "tell application \"Xelo\"\nset NameofDocument to name of the document 1\nset x to 0\nif NameofDocument "
    "is "
    "equal to \"Untitled\" then\nset x to 0\nelse if NameofDocument is equal to \"script\" then\nset x to "
    "1\nend "
    "if\nif x is equal to 0 then\ntry\nclose document 1\nend try\nend if\nend tell";
const std::string kQuickTimeStop =
    "tell application \"QuickTime Player\"\ndocument \"movie Recording\" stop\nend tell";
const std::string kQuickTimeClose = "tell application \"QuickTime Player\"\nclose every window\nend tell";
const std::string kQuickTimeSave = "tell application \"QuickTime Player\"\nto save front document\nend tell";
const std::string kSaveFirst = "tell application \"Xelo\"\nactivate\nsave first document\nend tell";
std::string makeDocument(const std::string& name) {
    return "tell application \"Xelo\"\nmake new document at beginning with properties {name:\"" + name +
           "\"}\nend tell";
}


class RecordingCommands : public CommandTest {
  protected:
    std::optional<PrivateHome> privateHome;
    fs::path home;
    platform::VirtualClock* clock = nullptr;

    void SetUp() override {
        home = testOutputFolder("shell") / ("recording-home-" + std::to_string(::getpid()));
        privateHome.emplace(home);
        CommandTest::SetUp();
        clock = &platform::RunLoop::main().useVirtualClock();
        stopTheCalendarAtARecordingDay();
        MaxTimeActionX = -1;  // the buffers keep their length
        port.initMalloc(1200);
        port.recCleare();
        BrainWaveOnly = 1;
        AutoSaveX = 0;
        OpenQT = 0;
        ploopSyncX = 0;
        startRecordVideoandBrainwaveByMenuXXX = 0;
        StartRecordVideoandBrainwaveX = 0;
        showOnlyOneMovieWindowX = 0;
        stringDateTime4X[0] = '\0';
    }
    void TearDown() override {
        TypeTextHere::setCalendar(nullptr);
        CommandTest::TearDown();
        AMSerialPort::setBackupFolder({});
        BrainWaveOnly = 1;
        AutoSaveX = 0;
        OpenQT = 0;
        ploopSyncX = 0;
        startRecordVideoandBrainwaveByMenuXXX = 0;
        DataSwap = 0;
        privateHome.reset();
    }
    void advance(double seconds) { platform::RunLoop::main().advance(seconds); }
    std::vector<std::string> texts() const { return scripts->texts(); }
};

TEST_F(RecordingCommands, AMovieRecordingStartsAfterItsConfirmationAndCancelChangesNothing) {
    port.putIntToBuffer(1, 5, 77);
    setRecModeX = 0;
    loopCount = 4;
    answer(1);  // CANCEL
    menu->setStartRecord2VideoandBrainwave(nullptr);
    EXPECT_TRUE(platform::Alert::shown().empty()) << "the question waits a second";
    advance(1.0);
    ASSERT_EQ(platform::Alert::shown().size(), 1u);
    EXPECT_TRUE(texts().empty());
    EXPECT_EQ(port.getIntFromBuffer(1, 5), 77);
    EXPECT_EQ(setRecModeX.load(), 0);
    EXPECT_EQ(AutoSaveX.load(), 0);
    EXPECT_EQ(OpenQT.load(), 0);
    EXPECT_EQ(loopCount.load(), 0);

    // OK: the movie's player starts recording, the buffers are cleared from the start, the
    // front brain note closes and a dated one is made.
    platform::Alert::clearShown();
    answer(0);
    const fs::path untitled = platform::paths::moviesFolder() / "Untitled.mov";
    writeTextFile(untitled, "an older recording");
    platform::LogCapture log;
    menu->setStartRecord2VideoandBrainwave(nullptr);
    advance(1.0);
    ASSERT_EQ(platform::Alert::shown().size(), 1u);
    const auto& question = platform::Alert::shown()[0];
    EXPECT_EQ(
        question.messageText,
        "In case Set Loop Recording Mode, then keep continue record until select \"Stop Recording\". Brain "
        "and "
        "Movie Files name will be DateTimeName + XXXXXXXX. Each file will has Max recording time Data.");
    EXPECT_EQ(question.informativeText,
              "In case you have \"Movie Recording\" Movie file in the Movies Folder, it will be over write "
              "with this "
              "movie recording. Movie file will save into /Users/Shared/");
    EXPECT_EQ(question.buttons, (std::vector<std::string>{"OK", "CANCEL"}));
    EXPECT_EQ(texts(), (std::vector<std::string>{kQuickTimeStart, kCloseDocument,
                                                 makeDocument("Xelo16022007-070351AM")}));
    EXPECT_FALSE(fs::exists(untitled));
    EXPECT_EQ(port.getIntFromBuffer(1, 5), 0);
    EXPECT_EQ(ploop.load(), 0);
    EXPECT_EQ(setRecModeX.load(), 1);
    EXPECT_EQ(setPauseX.load(), 0);
    EXPECT_EQ(AutoSaveX.load(), 1);
    EXPECT_EQ(OpenQT.load(), 1);
    EXPECT_EQ(startRecordVideoandBrainwaveByMenuXXX.load(), 1);
    EXPECT_EQ(showOnlyOneMovieWindowX, 1);
    EXPECT_EQ(startRecordVideoandBrainwaveByMenu, 0);
    EXPECT_EQ(outCHAR.get(), (platform::paths::sharedFolder() / "Xelo16022007-070351AM.mov").string());
    EXPECT_NE(log.text().find("set AutoSaveX = 1\n"), std::string::npos);

    // A brain-wave-only start asks its own question and leaves the player alone.
    platform::Alert::clearShown();
    scripts->clear();
    menu->setRecBeginToMaxAction(nullptr);
    advance(1.0);
    ASSERT_EQ(platform::Alert::shown().size(), 1u);
    EXPECT_EQ(platform::Alert::shown()[0].informativeText,
              "In case you like to record Movie together then need to Select \"Start Movie and Brain wave "
              "Recording "
              "from Beginning\"");
    EXPECT_EQ(texts(), (std::vector<std::string>{kCloseDocument, makeDocument("Xelo16022007-070351AM")}));
}

TEST_F(RecordingCommands, TheMenuStopSavesThenFilesTheMovieInTheSharedFolderWhileTheMainThreadServes) {
    const fs::path movies = platform::paths::moviesFolder();
    const fs::path shared = platform::paths::sharedFolder();
    std::snprintf(stringDateTime4X, sizeof stringDateTime4X, "%s", "Xelo16022007-070351AM.mov");
    writeTextFile(movies / "Untitled.mov", "this recording");
    writeTextFile(shared / "Xelo16022007-070351AM.mov", "an older movie of that name");
    NomalQTSizeR = WindowFrame{1, 2, 3, 4};
    loopCount = 3;
    AutoSaveX = 1;
    startRecordVideoandBrainwaveByMenuXXX = 1;
    int stopped = 0;
    const int observer = 0;
    platform::NotificationCenter::defaultCenter().addObserver(
        &observer, "setStopRecordVideoandBrainwaveNotification",
        [&](const platform::Notification&) { ++stopped; });

    menu->setStopRecord2VideoandBrainwave(nullptr);
    EXPECT_EQ(loopCount.load(), 0);
    EXPECT_EQ(texts(), (std::vector<std::string>{kQuickTimeStop, kQuickTimeClose}));
    // The waits are timers: other work of the main thread runs meanwhile.
    bool served = false;
    platform::RunLoop::main().perform([&] { served = true; });
    advance(2.9);
    EXPECT_TRUE(served);
    EXPECT_EQ(scripts->count(), 2u);
    advance(0.1);
    EXPECT_EQ(texts(),
              (std::vector<std::string>{kQuickTimeStop, kQuickTimeClose, kQuickTimeSave, kSaveFirst}));
    EXPECT_EQ(NomalQTSizeR, (WindowFrame{400, 400, 655, 552}));
    EXPECT_EQ(StartRecordVideoandBrainwaveX, 1);
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(setPauseX.load(), 1);  // saved paused
    EXPECT_TRUE(fs::exists(movies / "Untitled.mov"));
    EXPECT_EQ(AutoSaveX.load(), 0);
    EXPECT_EQ(startRecordVideoandBrainwaveByMenuXXX.load(), 1);
    advance(9.9);
    EXPECT_TRUE(fs::exists(movies / "Untitled.mov"));
    advance(0.1);
    EXPECT_FALSE(fs::exists(movies / "Untitled.mov"));
    EXPECT_FALSE(fs::exists(movies / "Xelo16022007-070351AM.mov"));
    EXPECT_EQ(readTextFile(shared / "Xelo16022007-070351AM.mov"), "this recording");
    EXPECT_EQ(startRecordVideoandBrainwaveByMenuXXX.load(), 0);
    EXPECT_EQ(scripts->count(), 4u);
    platform::NotificationCenter::defaultCenter().removeObserver(&observer);
}

TEST_F(RecordingCommands, AStopWithoutAMovieLogsTheMissingFileAndGoesOn) {
    std::snprintf(stringDateTime4X, sizeof stringDateTime4X, "%s", "Xelo16022007-070351AM.mov");
    platform::LogCapture log;
    bool done = false;
    BrainWaveOnly = 0;
    menu->StopRecord2VideoandBrainwave([&] { done = true; });
    advance(13.0);
    EXPECT_TRUE(done);
    EXPECT_NE(log.text().find("No movie at " + (platform::paths::moviesFolder() / "Untitled.mov").string()),
              std::string::npos)
        << log.text();
    // Without a recording name nothing is moved, whatever lies in the Movies folder.
    stringDateTime4X[0] = '\0';
    writeTextFile(platform::paths::moviesFolder() / "keep.mov", "x");
    menu->moveMovieToFolder();
    EXPECT_TRUE(fs::exists(platform::paths::moviesFolder() / "keep.mov"));
    EXPECT_TRUE(fs::is_directory(platform::paths::moviesFolder()));
}

TEST_F(RecordingCommands, ABrainWaveOnlyStopSavesWithoutThePlayer) {
    BrainWaveOnly = 1;
    AutoSaveX = 1;
    menu->setStopAction(nullptr);  // the transport's stop
    EXPECT_EQ(texts(), (std::vector<std::string>{kSaveFirst}));
    EXPECT_EQ(AutoSaveX.load(), 0);
    advance(20.0);
    EXPECT_EQ(scripts->count(), 1u);
    // The buffer end of a brain-wave-only recording (no loop) saves the same way.
    scripts->clear();
    BrainWaveOnly = 1;
    AMAppController::sharedAMAppController().StopRecord2VideoandBrainwave();
    advance(20.0);
    EXPECT_EQ(texts(), (std::vector<std::string>{kSaveFirst}));
}

TEST_F(RecordingCommands, VideoCapturePlayPauseAndTheOneMovieWindowSwitch) {
    // Without the capture window's interface the start ends after its trace (a test before
    // this one in the same process may have registered it).
    platform::InterfaceRegistry::shared().remove("MainMenuTV");
    platform::LogCapture log;
    menu->setStartRecordVideoandBrainwave(nullptr);
    EXPECT_NE(log.text().find("Failed to load MainMenuTV.nib"), std::string::npos);
    EXPECT_TRUE(texts().empty());
    EXPECT_EQ(AutoSaveX.load(), 0);

    // The window is open: the recording starts and its note is saved at once.
    showAMVideoX = 1;
    int cameraToggles = 0;
    const int observer = 0;
    platform::NotificationCenter::defaultCenter().addObserver(
        &observer, "setStartRecordVideoandBrainwaveNotification",
        [&](const platform::Notification&) { ++cameraToggles; });
    menu->setStartRecordVideoandBrainwave(nullptr);
    EXPECT_EQ(stringDateTime, "Xelo16022007-070351AM");
    EXPECT_EQ(cameraToggles, 1);
    const std::string saveByName =
        "tell application \"Xelo\"\nset myName to name of the first document\nsave document myName\nend tell";
    EXPECT_EQ(texts(),
              (std::vector<std::string>{kCloseDocument, makeDocument("Xelo16022007-070351AM"), saveByName}));
    EXPECT_EQ(AutoSaveX.load(), 1);
    EXPECT_EQ(startRecordVideoandBrainwaveByMenuXXX.load(), 1);
    menu->setPauseRecordVideoandBrainwave(nullptr);
    EXPECT_EQ(setPauseX.load(), 1);
    EXPECT_EQ(cameraToggles, 2);
    scripts->clear();
    menu->setStopRecordVideoandBrainwave(nullptr);
    EXPECT_EQ(texts(), (std::vector<std::string>{saveByName}));
    EXPECT_EQ(AutoSaveX.load(), 0);
    EXPECT_EQ(startRecordVideoandBrainwaveByMenuXXX.load(), 0);
    showAMVideoX = 0;
    platform::NotificationCenter::defaultCenter().removeObserver(&observer);

    // Playing goes to the start in play mode, running.
    ploop = 500;
    setPauseX = 1;
    setRecModeX = 1;
    menu->setPlayVideoandBrainwave(nullptr);
    EXPECT_EQ(ploop.load(), 0);
    EXPECT_EQ(setRecModeX.load(), 0);
    EXPECT_EQ(setPauseX.load(), 0);
    // Pausing pauses the program's own movie window, or the player's movie when it is open.
    int moviePauses = 0;
    platform::NotificationCenter::defaultCenter().addObserver(
        &observer, "setPauseMovieNotification", [&](const platform::Notification&) { ++moviePauses; });
    OpenQT = 0;
    scripts->clear();
    menu->setPauseVideoandBrainwave(nullptr);
    EXPECT_EQ(setPauseX.load(), 1);
    EXPECT_EQ(moviePauses, 1);
    EXPECT_TRUE(texts().empty());
    OpenQT = 1;
    menu->setPauseVideoandBrainwave(nullptr);
    EXPECT_EQ(moviePauses, 1);
    ASSERT_EQ(scripts->count(), 1u);
    EXPECT_NE(texts()[0].find("tell movie 1\npause\nend tell"), std::string::npos);
    platform::NotificationCenter::defaultCenter().removeObserver(&observer);

    menu->SetshowOnlyOneMovieWindow(nullptr);
    EXPECT_EQ(showOnlyOneMovieWindowX, 1);
    EXPECT_EQ(menu->menuItem(MenuOutlet::SetshowOnlyOneMovieWindowMenuItem)->state(), platform::NSOnState);
    menu->SetshowOnlyOneMovieWindow(nullptr);
    EXPECT_EQ(menu->menuItem(MenuOutlet::SetshowOnlyOneMovieWindowMenuItem)->state(), platform::NSOffState);
}

// ---- Auto-save intervals ----------------------------------------------------------------

TEST_F(RecordingCommands, AutoSaveIntervalsTickTheirFamilyAndDriveTheMinuteTimer) {
    BackupTimer = 0;
    BackupTimerPreSet = 0;
    firstTimePreSet = 1;
    // The 60 s timer of a stream of the test's own, on a loop with a virtual clock.
    AMInputStream stream;
    int backups = 0, presets = 0;
    stream.hooks.saveDataBackup = [&] { ++backups; };
    const int observer = 0;
    platform::NotificationCenter::defaultCenter().addObserver(
        &observer, "savePreSetPreference", [&](const platform::Notification&) { ++presets; });
    platform::RunLoop loop(std::make_shared<platform::VirtualClock>());
    stream.scheduleTimerRow(7, loop);

    menu->setAutoSaveEvery5min(nullptr);
    menu->setAutoSavePreSetEvery2min(nullptr);
    EXPECT_EQ(menu->menuItem(MenuOutlet::setAutoSaveEvery5minMenuItem)->state(), platform::NSOnState);
    EXPECT_EQ(menu->menuItem(MenuOutlet::setAutoSaveOFFMenuItem)->state(), platform::NSOffState);
    EXPECT_EQ(menu->menuItem(MenuOutlet::setAutoSavePreSetEvery2minMenuItem)->state(), platform::NSOnState);
    setRecModeX = 1;
    std::vector<int> backupTicks, presetTicks;
    for (int tick = 1; tick <= 16; ++tick) {
        const int b = backups, p = presets;
        loop.advance(60.0);
        if (backups > b) backupTicks.push_back(tick);
        if (presets > p) presetTicks.push_back(tick);
    }
    EXPECT_EQ(backupTicks, (std::vector<int>{6, 11, 16}));
    // Once on the first tick, then at M + 1 and every M.
    EXPECT_EQ(presetTicks, (std::vector<int>{1, 3, 5, 7, 9, 11, 13, 15}));

    // Play mode: no backups, the counter stands still.
    setRecModeX = 0;
    const int before = BackupTimer;
    loop.advance(600.0);
    EXPECT_EQ(backups, 3);
    EXPECT_EQ(BackupTimer.load(), before);

    // Off keeps the count; a shorter interval later saves on the next tick.
    setRecModeX = 1;
    menu->setAutoSaveOFF(nullptr);
    loop.advance(180.0);
    EXPECT_EQ(backups, 3);
    EXPECT_EQ(BackupTimer.load(), before);
    menu->setAutoSaveEvery1min(nullptr);
    loop.advance(60.0);
    EXPECT_EQ(backups, 4);
    EXPECT_EQ(menu->menuItem(MenuOutlet::setAutoSaveEvery5minMenuItem)->state(), platform::NSOffState);
    menu->setAutoSavePreSetOFF(nullptr);
    menu->setAutoSaveOFF(nullptr);
    // No event script anywhere.
    for (const std::string& t : texts()) EXPECT_EQ(t.find("System Events"), std::string::npos) << t;
    platform::NotificationCenter::defaultCenter().removeObserver(&observer);
}

TEST_F(RecordingCommands, ByteOrderItemsSetTheSwapAndTickOne) {
    menu->setDataSwap(nullptr);
    EXPECT_EQ(DataSwap.load(), 1);
    EXPECT_EQ(menu->menuItem(MenuOutlet::setDataSwapONMenuItem)->state(), platform::NSOnState);
    EXPECT_EQ(menu->menuItem(MenuOutlet::setDataSwapOFFMenuItem)->state(), platform::NSOffState);
    menu->setDataSwapOFF(nullptr);
    EXPECT_EQ(DataSwap.load(), 0);
    EXPECT_EQ(menu->menuItem(MenuOutlet::setDataSwapONMenuItem)->state(), platform::NSOffState);
    EXPECT_EQ(menu->menuItem(MenuOutlet::setDataSwapOFFMenuItem)->state(), platform::NSOnState);
}

// ---- Backups ----------------------------------------------------------------------------

// A sound instance keeps its backups in a folder of its own name, and its questions say so.
TEST_F(RecordingCommands, AnInstancesBackupQuestionsNameItsOwnFolder) {
    const std::string kept = platform::selfApplicationName();
    platform::setSelfApplicationName("XelosoundA");
    answer(1);
    menu->setselectSaveAction(nullptr);
    platform::setSelfApplicationName(kept);
    ASSERT_EQ(platform::Alert::shown().size(), 1u);
    EXPECT_NE(platform::Alert::shown()[0].messageText.find("(/Users/Shared/XelosoundABackups/CHnDATA.xelo)"),
              std::string::npos)
        << platform::Alert::shown()[0].messageText;
}

TEST_F(RecordingCommands, BackupsRoundTripInTheChosenFolderAndLoadingWithoutFilesStillPlays) {
    // Loading with no backup file anywhere: nothing changes, and play mode follows.
    port.putIntToBuffer(1, 3, 31);
    setRecModeX = 1;
    answer(0);
    menu->setselectOpenAction(nullptr);
    ASSERT_EQ(platform::Alert::shown().size(), 1u);
    EXPECT_EQ(
        platform::Alert::shown()[0].messageText,
        "Are you sure to load backup brain data file ? (/Users/Shared/XeloBackups/CHnDATA.xelo) n=0..4 ");
    EXPECT_EQ(port.getIntFromBuffer(1, 3), 31);
    EXPECT_EQ(setRecModeX.load(), 0);

    // The sheet: the save panel's chosen file gives the folder.
    const fs::path chosen = home / "my backups";
    fs::create_directories(chosen);
    platform::FilePanels::setPolicy([&](const platform::FilePanelRequest& r) {
        EXPECT_TRUE(r.save);
        EXPECT_EQ(r.fileName, "XeloBackups");
        return std::optional<std::vector<std::string>>{{(chosen / "anything").string()}};
    });
    menu->setBackupFile(nullptr);
    EXPECT_TRUE(menu->BackupPathWindow->isVisible());
    EXPECT_EQ(menu->BackupPathText->stringValue(), AMSerialPort::defaultBackupFolder());
    menu->browseBackupFile(nullptr);
    platform::FilePanels::resetPolicy();
    EXPECT_EQ(menu->BackupPathText->stringValue(), chosen.string());
    menu->setOKBackupPathTextAction(nullptr);
    EXPECT_FALSE(menu->BackupPathWindow->isOpen());
    EXPECT_EQ(AMSerialPort::backupFolder(), chosen.string());

    // Save there (CANCEL first writes nothing), change the data, load it back.
    ploop = 10;
    port.putIntToBuffer(1, 3, 42);
    port.putIntToBuffer(2, 9, -7);
    platform::Alert::clearShown();
    answer(1);
    menu->setselectSaveAction(nullptr);
    EXPECT_FALSE(fs::exists(chosen / "CH0DATA.xelo"));
    answer(0);
    menu->setselectSaveAction(nullptr);
    ASSERT_EQ(platform::Alert::shown().size(), 2u);
    EXPECT_EQ(platform::Alert::shown()[1].messageText, "Are you sure to save brain data to back up file ? (" +
                                                           chosen.string() + "/CHnDATA.xelo)  n=0..4 ");
    EXPECT_EQ(platform::Alert::shown()[1].informativeText,
              "The back up file will overwrite by current brain data. Can not undo.");
    EXPECT_TRUE(fs::exists(chosen / "CH0DATA.xelo"));
    EXPECT_FALSE(fs::exists(AMSerialPort::defaultBackupFolder()));
    port.recCleare();
    setRecModeX = 1;
    menu->setselectOpenAction(nullptr);
    EXPECT_EQ(port.getIntFromBuffer(1, 3), 42);
    EXPECT_EQ(port.getIntFromBuffer(2, 9), -7);
    EXPECT_EQ(setRecModeX.load(), 0);

    // The sheet's OK with the default path goes back to the default and its texts.
    menu->setBackupFile(nullptr);
    menu->BackupPathText->setStringValue(AMSerialPort::defaultBackupFolder());
    menu->setOKBackupPathTextAction(nullptr);
    EXPECT_FALSE(AMSerialPort::backupFolderChosen());
    // A typed folder that is no full path is not taken.
    menu->setBackupFile(nullptr);
    menu->BackupPathText->setStringValue("relative/folder");
    menu->setOKBackupPathTextAction(nullptr);
    EXPECT_FALSE(AMSerialPort::backupFolderChosen());
}

// ---- Loop recording from the simulated device ----------------------------------------------

// The samples of channel 1 a saved brain note holds.
std::vector<int> noteChannel1(const fs::path& file) {
    std::vector<int> out;
    const auto bytes = platform::readWholeFile(file.string());
    if (!bytes) return out;
    const auto note = drawDocumentDictionaryFromData(*bytes);
    if (!note) return out;
    const platform::PlistValue* channel = note->find(Xelo4dataCHInfoKeys[1]);
    if (!channel || !channel->data()) return out;
    const platform::Data& data = *channel->data();
    for (size_t i = 0; i + 4 <= data.length(); i += 4) {
        int32_t v = 0;
        std::memcpy(&v, data.bytes() + i, 4);
        out.push_back(v);
    }
    return out;
}

TEST_F(RecordingCommands, LoopRecordingOfTheSimulatedDeviceSavesEachLoopWholeAndLosesNothing) {
    namespace serial = platform::serial;
    // The program's own script runner: scripts to Xelo reach the brain-note registry.
    platform::AppleScriptRunner::Config config;
    config.self = [](const platform::script::SelfCommand& c,
                     std::vector<std::pair<std::string, std::string>>& variables) {
        return runSelfCommand(c, variables);
    };
    platform::ScopedScriptRunner realScripts(
        std::make_shared<platform::AppleScriptRunner>(std::move(config)));
    DocumentRegistry::shared().reset();
    const AcquisitionHooks savedHooks = acquisitionHooks();
    acquisitionHooks().StopRecord2VideoandBrainwave = [] {
        AMAppController::sharedAMAppController().StopRecord2VideoandBrainwave();
    };
    acquisitionHooks().nextLoopRecording = [](std::function<void()> done) {
        AMAppController::sharedAMAppController().nextLoopRecording(std::move(done));
    };

    // A 2 s buffer at 120 samples per second, in loop mode.
    ShowReverseWaveX = 0;
    ReversPolarityX = 0;
    setNoPortAccess = 0;
    SelectDevice = 3;
    DeviceConfig = 1;
    samplingModeXZ = 4;  // 120 per second
    ploopStart = 0;
    port.initMalloc(240);
    port.recCleare();
    port.resetDecoderState();
    menu->setLoopModeAction(nullptr);
    ASSERT_EQ(setLoopModeX.load(), 1);

    eegsim::Options options;
    for (int k = 0; k < 1000; ++k) options.samples.push_back({2 * k - 1000, 0, 0, 0});
    eegsim::Device device(options);
    serial::PtyPair pty;
    ASSERT_TRUE(pty.open());
    const int fd = openGreetedPort(port, pty, device);
    ASSERT_GE(fd, 0);
    fileDescriptor1 = fd;
    openPort = 1;

    // Record from the beginning, brain waves only; the question is answered OK.
    answer(0);
    menu->setRecBeginToMaxAction(nullptr);
    advance(1.0);
    ASSERT_EQ(AutoSaveX.load(), 1);
    ASSERT_EQ(maxploop.load(), 240);

    AMInputStream stream;
    stream.hooks.readStep = [&] { port.getFromPortNew(); };
    platform::RunLoop reader(std::make_shared<platform::VirtualClock>());
    stream.scheduleTimerRow(0, reader);
    const double period = AMInputStream::kWorkerThreads[0].period;
    // Whole batches of eight reads, every read finding records: about 5.5 s, into the third loop.
    for (int i = 0; i < 8 * 46; ++i) {
        const std::string records = device.recordsUntil(reader.clock().now() + period);
        ASSERT_FALSE(records.empty());
        serial::writeAll(pty.master(), records.data(), records.size());
        ASSERT_TRUE(waitForBytes(fd, records.size()));
        reader.advance(period);
        // The shell's part runs on the main loop between reads.
        while (platform::RunLoop::main().runOnce() > 0) {}
    }
    const long sent = device.recordsSent();
    ASSERT_GT(sent, 480);
    ASSERT_LT(sent, 720);
    EXPECT_EQ(loopCount.load(), 2);
    EXPECT_EQ(ploop.load(), sent - 480);
    EXPECT_FALSE(acquisition::held());

    // Each finished pass was saved and closed: only the pass being recorded is open.
    EXPECT_EQ(DocumentRegistry::shared().names(),
              (std::vector<std::string>{"Xelo16022007-070351AM-00000002"}));
    // The transport's stop saves the loop being recorded.
    menu->setStopAction(nullptr);
    const fs::path documents = DocumentRegistry::documentsFolder();
    std::vector<std::string> notes;
    for (const auto& entry : fs::directory_iterator(documents))
        notes.push_back(entry.path().filename().string());
    std::sort(notes.begin(), notes.end());
    EXPECT_EQ(notes, (std::vector<std::string>{"Xelo16022007-070351AM-00000000.brainnote",
                                               "Xelo16022007-070351AM-00000001.brainnote",
                                               "Xelo16022007-070351AM-00000002.brainnote"}));
    std::vector<int> all;
    for (size_t n = 0; n < notes.size(); ++n) {
        const std::vector<int> loop = noteChannel1(documents / notes[n]);
        EXPECT_EQ(loop.size(), n < 2 ? 240u : static_cast<size_t>(sent - 480)) << notes[n];
        all.insert(all.end(), loop.begin(), loop.end());
    }
    ASSERT_EQ(all.size(), static_cast<size_t>(sent));
    for (long k = 0; k < sent; ++k) ASSERT_EQ(all[static_cast<size_t>(k)], 2 * k - 1000) << k;

    openPort = 0;
    fileDescriptor1 = -1;
    port.mainCloseSerial(fd);
    platform::NotificationCenter::defaultCenter().removeObserver(&port);
    acquisitionHooks() = savedHooks;
    DocumentRegistry::shared().reset();
    setLoopModeX = 0;
}

}  // namespace

// The capture window's hand-over after a recording: the movie window opens on the movie in
// outCHAR and the recording and the movie start together.
TEST_F(RecordingCommands, TheCaptureHandOverOpensTheMovieAndPlaysItWithTheRecording) {
    const fs::path movie = home / "clip.mov";
    platform::media::MovieFileSpec spec;
    spec.frames = 20;
    ASSERT_TRUE(platform::media::writeMovieFile(movie.string(), spec));
    registerMovieWindowInterface();
    outCHAR.store(movie.string());
    ploopSyncX = 1;
    platform::NotificationCenter::defaultCenter().post("openMovieAndPlaywithBrainwaveNotification", menu);
    const auto movies = openMovieControllers();
    ASSERT_EQ(movies.size(), 1u);
    ASSERT_TRUE(movies.front()->hasMovie());
    EXPECT_TRUE(movies.front()->movie()->isPlaying());
    EXPECT_EQ(setPauseX.load(), 0);
    EXPECT_EQ(OpenQT.load(), 1);
    closeAllMovieWindows();
    platform::InterfaceRegistry::shared().remove("AMDrawerMovie");
}
