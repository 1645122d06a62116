// Build C's launch and termination: the start-up trace, the "Untitled" pair (twice at a
// plain launch, once when a note opened the program), no raw-wave window, the state folder
// made read-only; at the end note-offs of the active MIDI set-ups only, then the flight
// scene and C itself asked to quit and nothing sent to the main program or to A and B.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "desktop/acquisition/globals.h"
#include "desktop/document/document.h"
#include "desktop/document/format.h"
#include "desktop/document/globals.h"
#include "desktop/document/registry.h"
#include "desktop/shell/Xelo4DrawAppDelegate.h"
#include "desktop/shell/application.h"
#include "desktop/shell/globals.h"
#include "desktop/shell/shell_hooks.h"
#include "platform/appkit/interface.h"
#include "platform/foundation/log.h"
#include "platform/foundation/runloop.h"
#include "platform/script/applescript.h"
#include "tests/instances/edition_scope.h"
#include "tests/midi/midi_fixture.h"
#include "tests/support/launch_fixture.h"
#include "tests/support/test_output.h"

using instances::Build;

namespace {

const std::string kCloseUntitled = "tell application \"XelosoundC\"\ntry\nclose document \"Untitled\"\nend try\nend tell";
const std::string kNewUntitled =
    "tell application \"XelosoundC\"\nmake new document at beginning with properties {name:\"Untitled\"}\nend tell";

class InstanceLaunch : public LaunchFixture {
  protected:
    void SetUp() override {
        LaunchFixture::SetUp();
        endOfApplicationDidFinishLaunching = 0;
        scriptWindow = 1;
    }
    EditionScope edition{Build::xelosoundC};
};

}  // namespace

TEST_F(InstanceLaunch, APlainLaunchSendsTheUntitledPairTwiceAndOpensNoRawWaveWindow) {
    auto runner = std::make_shared<platform::RecordingScriptRunner>();
    platform::ScopedScriptRunner scope(runner);
    delegate.applicationDidFinishLaunching();
    std::vector<std::string> expected = kStartupSequence;
    expected.insert(expected.end(), {"end of applicationDidFinishLaunching", "savedState"});
    EXPECT_EQ(trace, expected);
    EXPECT_EQ(runner->texts(), (std::vector<std::string>{kCloseUntitled, kNewUntitled, kCloseUntitled, kNewUntitled}));
    EXPECT_EQ(rawwaveWindows, 0);
    EXPECT_EQ(applicationisOpened, 1);
    EXPECT_EQ(endOfApplicationDidFinishLaunching, 1);
    EXPECT_EQ(scriptWindow, 0);
}

TEST_F(InstanceLaunch, WithTheRealRunnerThePlainLaunchEndsWithOneUntitledNote) {
    delegate.applicationDidFinishLaunching();
    ASSERT_TRUE(shellHooks().documents.names);
    EXPECT_EQ(shellHooks().documents.names(), std::vector<std::string>{"Untitled"});
    // The main program's name is another program now, reached (or not) over the bus.
    EXPECT_EQ(SimpleRunAppleScript("tell application \"XelosoundC\"\nmake new document at the end of documents\nend tell"),
              0);
    EXPECT_EQ(shellHooks().documents.names().size(), 2u);
}

TEST_F(InstanceLaunch, OpenedByANoteItSendsThePairOnceFromTheStartUp) {
    auto runner = std::make_shared<platform::RecordingScriptRunner>();
    platform::ScopedScriptRunner scope(runner);
    Xelo4DrawDocument writer;
    DocumentError error;
    auto data = writer.dataOfType(Xelo4DrawDocumentType, &error);
    ASSERT_TRUE(data.has_value()) << error.localizedDescription;
    applicationisOpened = 0;
    runner->clear();
    Xelo4DrawDocument reader;
    ASSERT_TRUE(reader.readFromData(*data, Xelo4DrawDocumentType, &error)) << error.localizedDescription;
    EXPECT_EQ(applicationisOpened, 1);
    delegate.applicationDidFinishLaunching();
    const std::vector<std::string> texts = runner->texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), kCloseUntitled), 1);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), kNewUntitled), 1);
    EXPECT_EQ(rawwaveWindows, 0);
}

TEST_F(InstanceLaunch, TheLaunchWriteProtectsItsOwnStateFolderOnly) {
    namespace fs = std::filesystem;
    const fs::path home = testFolder() / "instance-home";
    fs::remove_all(home);
    const char* oldHome = std::getenv("HOME");
    const std::string keep = oldHome ? oldHome : "";
    setenv("HOME", home.c_str(), 1);
    const fs::path states = home / "Library" / "Saved Application State";
    fs::create_directories(states / "com.tandor.XelosoundC.savedState");
    fs::create_directories(states / "com.tandor.Xelo.savedState");
    EXPECT_EQ(fs::path(savedStateFolder()).lexically_normal(),
              (states / "com.tandor.XelosoundC.savedState/").lexically_normal());

    auto runner = std::make_shared<platform::RecordingScriptRunner>();
    platform::ScopedScriptRunner scope(runner);
    applicationisOpened = 1;
    delegate.applicationDidFinishLaunching();
    struct stat own {}, main {};
    ASSERT_EQ(stat((states / "com.tandor.XelosoundC.savedState").c_str(), &own), 0);
    ASSERT_EQ(stat((states / "com.tandor.Xelo.savedState").c_str(), &main), 0);
    EXPECT_EQ(own.st_mode & 0222, 0u);
    EXPECT_NE(main.st_mode & 0200, 0u);
    EXPECT_EQ(runner->count(), 0u);  // a permission change, no script or shell

    fs::permissions(states / "com.tandor.XelosoundC.savedState", fs::perms::owner_all);
    fs::remove_all(home);
    if (oldHome)
        setenv("HOME", keep.c_str(), 1);
    else
        unsetenv("HOME");
}

// The whole edition of C in force (its MIDI layer too) from before the MIDI set-ups reset.
class InstanceTermination : public MidiTest {
  protected:
    void SetUp() override {
        edition = std::make_unique<EditionScope>(Build::xelosoundC);
        MidiTest::SetUp();
        SetMIDI& peak = SetMIDI::sharedSetMIDI();
        peak.setSetToDefault(2);
        peak.initPortStr();
        start();
        // Set-up 2 is on (channel 3); set-up 7 is off but the current one (channel 9).
        MIDIoutONX[2] = 1;
        MIDIchannelX[2] = 3;
        MIDIoutONX[7] = 0;
        MIDIchannelX[7] = 9;
        SetupNX = 7;
        capture->clear();
    }
    void TearDown() override {
        MIDIoutONX[2] = 0;
        MidiTest::TearDown();
        edition.reset();
    }
    // The MIDI channels that note-offs went out on, with their counts.
    std::map<int, int> noteOffChannels() {
        std::map<int, int> channels;
        for (const auto& m : capture->messages())
            if (m.length == 3 && (m.bytes[0] & 0xF0) == 0x80) ++channels[m.bytes[0] & 0x0F];
        return channels;
    }
    std::unique_ptr<EditionScope> edition;
};

TEST_F(InstanceTermination, NoteOffsOfActiveSetUpsThenTheFlightSceneAndItselfQuit) {
    auto runner = std::make_shared<platform::RecordingScriptRunner>();
    platform::ScopedScriptRunner scope(runner);
    Xelo4DrawAppDelegate::sharedXelo4DrawAppDelegate().applicationWillTerminate();
    // Every note of the active set-up, nothing of the current one that is off.
    EXPECT_EQ(noteOffChannels(), (std::map<int, int>{{3, 128}}));
    EXPECT_EQ(runner->texts(), (std::vector<std::string>{
                                   "tell application \"Glidewave\"\ntry\nquit\nend try\nend tell",
                                   "tell application  \"XelosoundC\"\ntry\nQuit\nend try\nend tell",
                               }));
}
