// Help, MIDI, sound-instance and quit commands: script texts byte for byte, the running
// flags that gate the instance scripts, the quit question.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "desktop/midi/globals.h"
#include "desktop/shell/globals.h"
#include "platform/paths/paths.h"
#include "tests/shell/command_fixture.h"
#include "tests/support/test_output.h"

namespace {

std::string instanceScript(const char* name, const char* body) {
    return std::string("tell application  \"") + name + "\"\n" + body + "end tell";
}
const char* const kClose = "set myName to name of the first document\ntry\nclose document myName\nend try\n";
const char* const kQuit = "try\nQuit\nend try\n";
const char* const kSave = "try\nset myName to name of the first document\nsave document myName\nend try\n";

class HelpAndQuit : public CommandTest {
  protected:
    void SetUp() override {
        CommandTest::SetUp();
        for (int& s : runRerizEreriState) s = 0;
    }
    void TearDown() override {
        for (int& s : runRerizEreriState) s = 0;
        CommandTest::TearDown();
    }
};

}  // namespace

TEST_F(HelpAndQuit, HelpPagesOpenInTheBrowser) {
    menu->setOpenManual(nullptr);
    menu->setOpenManual29(nullptr);
    menu->setOpenTandor(nullptr);
    EXPECT_EQ(scripts->texts(),
              (std::vector<std::string>{
                  "tell application \"Safari\"\nactivate\nset volNameB to "
                  "\":Applications:Xelo:Xelomanual:IndexPage.html\"\nopen the file volNameB\nend tell",
                  "tell application \"Safari\"\nactivate\nset volNameB to "
                  "\":Applications:Xelo:Xelomanual:Speed.html\"\nopen the file volNameB\nend tell",
                  "tell application \"Safari\"\nactivate\nset volNameB to "
                  "\":Applications:Xelo:Xelomanual:XelomTandor.html\"\nopen the file volNameB\nend tell",
              }));
    menu->setIfHelpNotWork(nullptr);
    ASSERT_EQ(platform::Alert::shown().size(), 1u);
    EXPECT_EQ(platform::Alert::shown()[0].messageText, "If Help isn't working");
    EXPECT_EQ(platform::Alert::shown()[0].buttons, (std::vector<std::string>{"OK"}));
}

TEST_F(HelpAndQuit, CancelQuitsNothing) {
    runRerizEreriState[0] = 1;
    answer(1);
    menu->QuitXelo(nullptr);
    EXPECT_EQ(scripts->count(), 0u);
    EXPECT_EQ(runRerizEreriState[0], 1);
    ASSERT_EQ(platform::Alert::shown().size(), 1u);
    EXPECT_EQ(platform::Alert::shown()[0].messageText,
              "Do you like to Quit ? \nIn case need Brain and RerizEreri file Save it before quit.");
}

TEST_F(HelpAndQuit, TheRunningFlagsGateTheInstanceScripts) {
    // A and C running: each closes its document and quits; then the program does.
    runRerizEreriState[0] = runRerizEreriState[2] = 1;
    answer(0);
    menu->QuitXelo(nullptr);
    EXPECT_EQ(scripts->texts(), (std::vector<std::string>{
                                    instanceScript("XelosoundA", kClose),
                                    instanceScript("XelosoundA", kQuit),
                                    instanceScript("XelosoundC", kClose),
                                    instanceScript("XelosoundC", kQuit),
                                    instanceScript("Xelo", kClose),
                                    instanceScript("Xelo", kQuit),
                                }));
    EXPECT_EQ(runRerizEreriState[0] + runRerizEreriState[2], 0);

    // No instance: only the program quits.
    scripts->clear();
    menu->QuitXelowithoutASK(nullptr);
    EXPECT_EQ(scripts->texts(), (std::vector<std::string>{instanceScript("Xelo", kQuit)}));

    // Save everything: B saves, then quits; the program saves and quits.
    scripts->clear();
    menu->runRerizEreriB(nullptr);
    EXPECT_EQ(
        scripts->texts(),
        (std::vector<std::string>{"tell application  \"XelosoundB\"\ntry\nactivate\nend try\nend tell"}));
    EXPECT_EQ(runRerizEreriState[1], 1);
    scripts->clear();
    menu->SaveAllQuitXelo(nullptr);
    EXPECT_EQ(scripts->texts(), (std::vector<std::string>{
                                    instanceScript("XelosoundB", kSave),
                                    instanceScript("XelosoundB", kQuit),
                                    instanceScript("Xelo", kSave),
                                    instanceScript("Xelo", kQuit),
                                }));

    // Once quit by its own command, a later quit sends the instance nothing.
    runRerizEreriState[1] = 1;
    menu->QuitRerizEreriB(nullptr);
    scripts->clear();
    menu->QuitXelowithoutASKandResore(nullptr);
    EXPECT_EQ(scripts->texts(),
              (std::vector<std::string>{instanceScript("Xelo", kClose), instanceScript("Xelo", kQuit)}));
}

TEST_F(HelpAndQuit, TheMoviePlayerCommandRemovesTheLeftoverByAFileOperation) {
    // A home of the test's own.
    const char* home = std::getenv("HOME");
    const std::string previousHome = home ? home : "";
    const std::filesystem::path testHome = testOutputFolder("shell") / "movie-player-home";
    std::filesystem::create_directories(testHome);
    setenv("HOME", testHome.c_str(), 1);
    unsetenv("XDG_VIDEOS_DIR");
    const std::filesystem::path movies = platform::paths::moviesFolder();
    ASSERT_EQ(movies.string().rfind(testHome.string(), 0), 0u) << movies;
    std::filesystem::create_directories(movies);
    const std::filesystem::path leftover = movies / "Movie Recording.mov";
    std::ofstream(leftover) << "old";
    menu->setOpenQuickTimePlayer(nullptr);
    EXPECT_FALSE(std::filesystem::exists(leftover));
    EXPECT_EQ(scripts->texts(),
              (std::vector<std::string>{"tell application \"QuickTime Player\"\nactivate\nclose "
                                        "every window\nnew movie recording\nend tell"}));
    // Nothing there: no error, the player still opens.
    menu->setOpenQuickTimePlayer(nullptr);
    EXPECT_EQ(scripts->count(), 2u);
    setenv("HOME", previousHome.c_str(), 1);
}

TEST_F(HelpAndQuit, TimeStampsAndSimplePlayFollowTheirItems) {
    TimeStampON = 0;
    menu->setMIDItimeStamp(nullptr);
    EXPECT_EQ(TimeStampON.load(), 1);
    EXPECT_EQ(menu->menuItem(MenuOutlet::SetMIDItimeStampMenuItem)->state(), platform::NSOnState);
    menu->setMIDItimeStamp(nullptr);
    EXPECT_EQ(TimeStampON.load(), 0);
    EXPECT_EQ(menu->menuItem(MenuOutlet::SetMIDItimeStampMenuItem)->state(), platform::NSOffState);
    menu->setSimpleMIDIplayOFF(nullptr);
    EXPECT_EQ(menu->menuItem(MenuOutlet::setSimpleMIDIplayOFFMenuItem)->state(), platform::NSOnState);
}
