#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "desktop/acquisition/globals.h"
#include "desktop/document/document.h"
#include "desktop/document/format.h"
#include "desktop/document/globals.h"
#include "desktop/document/registry.h"
#include "desktop/output/globals.h"
#include "desktop/shell/AMAppController.h"
#include "desktop/shell/Xelo4DrawAppDelegate.h"
#include "desktop/shell/application.h"
#include "desktop/shell/globals.h"
#include "desktop/shell/main_menu.h"
#include "desktop/shell/shell_hooks.h"
#include "platform/appkit/alert.h"
#include "platform/appkit/interface.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/runloop.h"
#include "platform/script/applescript.h"
#include "platform/script/runner.h"
#include "tests/support/launch_fixture.h"
#include "tests/support/test_output.h"

namespace {

std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

using LaunchTest = LaunchFixture;

}  // namespace

TEST_F(LaunchTest, APlainLaunchRunsTheSequenceOnceOpensOneRawWaveWindowAndScriptsTheUntitledNote) {
    auto runner = std::make_shared<platform::RecordingScriptRunner>();
    platform::ScopedScriptRunner scope(runner);
    platform::LogCapture log;

    delegate.applicationDidFinishLaunching();
    EXPECT_EQ(trace, concat(kStartupSequence,
                            {"showAMRawwaveGraph", "end of applicationDidFinishLaunching", "savedState"}));
    EXPECT_EQ(runner->texts(),
              (std::vector<std::string>{
                  "tell application \"Xelo\"\ntry\nclose document \"Untitled\"\nend try\nend tell",
                  "tell application \"Xelo\"\nmake new document at beginning with properties "
                  "{name:\"Untitled\"}\nend tell",
              }));
    EXPECT_EQ(applicationisOpened, 1);
    EXPECT_EQ(rawwaveWindows, 1);
    EXPECT_EQ(portPaneInits, 1);
    EXPECT_EQ(views.size(), 7u);
    const std::string text = log.text();
    EXPECT_LT(text.find("showToolPaletteAction\n"), text.find("firstTimeRunAplication\n"));
    EXPECT_LT(text.find("firstTimeRunAplication\n"), text.find("end of applicationDidFinishLaunching\n"));

    // A later launch notification (or document) never runs the sequence again.
    trace.clear();
    runner->clear();
    delegate.applicationDidFinishLaunching();
    EXPECT_EQ(trace, (std::vector<std::string>{"end of applicationDidFinishLaunching", "savedState"}));
    EXPECT_EQ(runner->count(), 0u);
    EXPECT_EQ(rawwaveWindows, 1);
}

TEST_F(LaunchTest, ALaunchByOpeningANoteRunsTheSequenceFromTheReaderAndMakesNoUntitledNote) {
    auto runner = std::make_shared<platform::RecordingScriptRunner>();
    platform::ScopedScriptRunner scope(runner);

    Xelo4DrawDocument writer;
    DocumentError error;
    auto data = writer.dataOfType(Xelo4DrawDocumentType, &error);
    ASSERT_TRUE(data.has_value()) << error.localizedDescription;
    applicationisOpened = 0;
    trace.clear();
    Xelo4DrawDocument reader;
    ASSERT_TRUE(reader.readFromData(*data, Xelo4DrawDocumentType, &error)) << error.localizedDescription;
    EXPECT_EQ(trace, kStartupSequence);
    EXPECT_EQ(applicationisOpened, 1);

    trace.clear();
    delegate.applicationDidFinishLaunching();
    EXPECT_EQ(trace, (std::vector<std::string>{"end of applicationDidFinishLaunching", "savedState"}));
    EXPECT_EQ(rawwaveWindows, 0);
    for (const auto& text : runner->texts()) {
        EXPECT_EQ(text.find("Untitled\"}"), std::string::npos) << text;
        EXPECT_NE(text, Xelo4DrawAppDelegate::kCloseUntitledScript);
    }
}

TEST_F(LaunchTest, TerminationAsksTheCompanionsToQuitInOrder) {
    auto runner = std::make_shared<platform::RecordingScriptRunner>();
    runner->setStatus(platform::procNotFound);  // none of them runs: nothing changes
    platform::ScopedScriptRunner scope(runner);
    delegate.applicationWillTerminate();
    EXPECT_EQ(trace, std::vector<std::string>{"applicationWillTerminate"});
    EXPECT_EQ(runner->texts(), (std::vector<std::string>{
                                   "tell application \"Glidewave\"\ntry\nquit\nend try\nend tell",
                                   "tell application  \"XelosoundA\"\ntry\nQuit\nend try\nend tell",
                                   "tell application  \"XelosoundB\"\ntry\nQuit\nend try\nend tell",
                                   "tell application  \"XelosoundC\"\ntry\nQuit\nend try\nend tell",
                               }));
}

TEST_F(LaunchTest, WithTheRealRunnerTheLaunchEndsWithOneUntitledNoteInFront) {
    delegate.applicationDidFinishLaunching();
    ASSERT_TRUE(shellHooks().documents.names);
    EXPECT_EQ(shellHooks().documents.names(), std::vector<std::string>{"Untitled"});
    // The scripts other commands send to the program itself.
    EXPECT_EQ(SimpleRunAppleScript(
                  "tell application \"Xelo\"\nmake new document at the end of documents\nend tell"),
              0);
    EXPECT_EQ(shellHooks().documents.names(), (std::vector<std::string>{"Untitled", "Untitled 2"}));
    EXPECT_EQ(SimpleRunAppleScript(
                  "tell application  \"Xelo\"\nset myName to name of the first document\ntry\nclose "
                  "document myName\nend try\nend tell"),
              0);
    EXPECT_EQ(shellHooks().documents.names(), std::vector<std::string>{"Untitled 2"});
    EXPECT_EQ(SimpleRunAppleScript("tell application \"Xelo\"\nclose document \"Untitled\"\nend tell"),
              -1728);
    EXPECT_EQ(SimpleRunAppleScript(
                  "tell application \"Xelo\"\ntry\nclose the window \"Rawwave Window\"\nend try\nend tell"),
              0);
}

TEST_F(LaunchTest, EveryLaunchMakesTheSavedStateFolderReadOnlyWithoutAShell) {
    namespace fs = std::filesystem;
    const fs::path home = testFolder("shell-home");
    const char* oldHome = std::getenv("HOME");
    const std::string keep = oldHome ? oldHome : "";
    setenv("HOME", home.c_str(), 1);

    auto runner = std::make_shared<platform::RecordingScriptRunner>();
    platform::ScopedScriptRunner scope(runner);
    applicationisOpened = 1;
    // No folder: nothing is made.
    delegate.applicationDidFinishLaunching();
    EXPECT_FALSE(fs::exists(home / "Library"));

    const fs::path folder = savedStateFolder();
    fs::create_directories(folder);
    delegate.applicationDidFinishLaunching();
    struct stat st {};
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0222, 0u);
    EXPECT_NE(st.st_mode & 0400, 0u);
    EXPECT_EQ(runner->count(), 0u);

    fs::permissions(folder, fs::perms::owner_all);
    fs::remove_all(home);
    if (oldHome) setenv("HOME", keep.c_str(), 1);
}

TEST_F(LaunchTest, ScriptsSaveAndCloseTheOpenBrainNotesByName) {
    namespace fs = std::filesystem;
    const fs::path home = testFolder("shell-docs");
    const char* oldHome = std::getenv("HOME");
    const std::string keep = oldHome ? oldHome : "";
    setenv("HOME", home.c_str(), 1);

    EXPECT_EQ(
        SimpleRunAppleScript("tell application \"Xelo\"\nmake new document at beginning with properties "
                             "{name:\"Xelo16022007-070351AM\"}\nend tell"),
        0);
    EXPECT_EQ(
        SimpleRunAppleScript("tell application \"Xelo\"\nset myName to name of the first document\nsave "
                             "document myName\nend tell"),
        0);
    EXPECT_TRUE(fs::exists(home / "Documents" / "Xelo16022007-070351AM.brainnote"));
    EXPECT_EQ(SimpleRunAppleScript("tell application \"Xelo\"\nsave document 2\nend tell"), -1728);
    // The end-of-recording save and the Return key the auto-save timer sends after it.
    fs::remove(home / "Documents" / "Xelo16022007-070351AM.brainnote");
    EXPECT_EQ(SimpleRunAppleScript("tell application \"Xelo\"\nactivate\nsave first document\nend tell"), 0);
    EXPECT_TRUE(fs::exists(home / "Documents" / "Xelo16022007-070351AM.brainnote"));
    EXPECT_EQ(SimpleRunAppleScript("tell application \"System Events\"\nkeystroke return\nend tell"), 0);
    // A change since the save: a script's close leaves the note open, a try goes on.
    DocumentRegistry::shared().document(0)->undoManager().registerUndo([] {});
    EXPECT_EQ(
        SimpleRunAppleScript("tell application \"Xelo\"\nclose document \"Xelo16022007-070351AM\"\nend tell"),
        platform::errAEEventFailed);
    EXPECT_EQ(SimpleRunAppleScript("tell application \"Xelo\"\ntry\nclose document 1\nend try\nend tell"), 0);
    EXPECT_EQ(DocumentRegistry::shared().names(), std::vector<std::string>{"Xelo16022007-070351AM"});
    DocumentRegistry::shared().document(0)->undoManager().undo();  // back to what was saved
    EXPECT_EQ(
        SimpleRunAppleScript("tell application \"Xelo\"\nclose document \"Xelo16022007-070351AM\"\nend tell"),
        0);
    EXPECT_TRUE(DocumentRegistry::shared().names().empty());

    fs::remove_all(home);
    if (oldHome) setenv("HOME", keep.c_str(), 1);
}

TEST(AMAppControllerAlerts, EachConfirmationShowsItsTextsAndAnswersOneForOkAndMinusOneForCancel) {
    struct Case {
        int (AMAppController::*show)();
        const char* title;
        const char* message;
        const char* trace;
    };
    const Case cases[] = {
        {&AMAppController::showWarning, "Do you like to clear all data buffer ?",
         "Can not undo for this process. Time point back to Zero. Clear current Max buffer size.",
         "AlertPanelID"},
        {&AMAppController::showEventWarning, "Do you like to clear event buffer ?",
         "Can not undo for this process. Time point back to Zero. Clear current Max buffer size. Brain data "
         "is no "
         "effect.",
         "AlertPanelID"},
        {&AMAppController::showSaveWarning, "Do you like Save Connection to PreSet ?",
         "Can not undo for this process.", "showSaveWarning"},
        {&AMAppController::showNoPortWarning, "Do you like to make Auto Port Connection ?",
         "Can not undo for this process.", "showNoPortWarning"},
    };
    AMAppController& controller = AMAppController::sharedAMAppController();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        for (int button : {0, 1}) {
            platform::Alert::setAnswerPolicy([button](const platform::Alert&) { return button; });
            platform::Alert::clearShown();
            platform::LogCapture log;
            const int answer = (controller.*c.show)();
            EXPECT_EQ(answer, button == 0 ? 1 : -1);
            ASSERT_EQ(platform::Alert::shown().size(), 1u);
            const auto& shown = platform::Alert::shown().front();
            EXPECT_EQ(shown.messageText, c.title);
            EXPECT_EQ(shown.informativeText, c.message);
            EXPECT_EQ(shown.buttons, (std::vector<std::string>{"OK", "CANCEL"}));
            EXPECT_EQ(log.text(), std::string(c.trace) + "=" + std::to_string(answer) + "\n");
        }
    }
    platform::Alert::resetAnswerPolicy();
    platform::Alert::clearShown();
}

TEST(AMAppControllerInit, OnlyTheFirstInitRegistersObserversAndSetsTheOutputDefaults) {
    resetShellHooks();
    // Each handled end of the buffer saves the front brain note by script.
    auto scripts = std::make_shared<platform::RecordingScriptRunner>();
    platform::ScopedScriptRunner scopedRunner(scripts);
    auto endOfBuffer = [&] {
        AutoSaveX = 1;
        const size_t before = scripts->count();
        platform::NotificationCenter::defaultCenter().post("setEndofBufferNotification", nullptr);
        return scripts->count() - before;
    };
    auto& center = platform::NotificationCenter::defaultCenter();
    // An instance that an earlier test of this process registered (the shared one at a
    // launch, the menu's at its first load) stops observing for the test, and one instance
    // observes again after it, as before.
    const int firstInitBefore = firstTimeInitDeviceX;
    const bool observedBefore = endOfBuffer() > 0;
    center.removeObserver(&AMAppController::sharedAMAppController());
    if (AMAppController* menu = ::menuInstance()) center.removeObserver(menu);
    scripts->clear();
    firstTimeInitDeviceX = 1;
    {
        platform::LogCapture log;
        AMAppController menuInstance;
        menuInstance.init();
        EXPECT_EQ(firstTimeInitDeviceX, 0);
        SerialOutX = 1;  // as a document's output settings would
        menuInstance.init();
        AMAppController second;
        second.init();
        second.init();
        EXPECT_EQ(endOfBuffer(), 1u);
        EXPECT_EQ(SerialOutX, 1);
        size_t defaults = 0;
        for (size_t at = log.text().find("openfromFileOutputPortX = 0"); at != std::string::npos;
             at = log.text().find("openfromFileOutputPortX = 0", at + 1))
            ++defaults;
        EXPECT_EQ(defaults, 1u);
    }
    // The instance that registered is gone: its observers went with it.
    EXPECT_EQ(endOfBuffer(), 0u);
    firstTimeInitDeviceX = firstInitBefore;
    if (observedBefore) {
        firstTimeInitDeviceX = 1;
        (::menuInstance() ? *::menuInstance() : AMAppController::sharedAMAppController()).init();
    }
    AutoSaveX = 0;
    setPauseX = 0;
    SerialOutX = 0;
    resetShellHooks();
}
