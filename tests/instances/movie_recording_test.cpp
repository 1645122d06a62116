// The sound instance's movie-and-brain-wave recording on a recording script runner, with a
// calendar fixed at 16/02/2007 07:03:51 AM and a home of the test's own: the player's own
// "Movie Recording.mov", its other windows closed only when the menu asks, and at the stop
// no close, wait or save before the movie is renamed and filed in the shared folder.
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "desktop/acquisition/globals.h"
#include "desktop/document/window_state.h"
#include "desktop/shell/globals.h"
#include "desktop/movies/AMMovieController.h"
#include "desktop/screen-grab/globals.h"
#include "platform/foundation/log.h"
#include "platform/paths/paths.h"
#include "tests/instances/edition_scope.h"
#include "tests/shell/command_fixture.h"
#include "tests/support/private_home.h"
#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"

namespace fs = std::filesystem;

namespace {

const std::string kStartClosing =
    "tell application \"QuickTime Player\"\nactivate\nclose every window\nnew movie recording\ndocument "
    "\"movie Recording\" start\nend tell";
const std::string kStartKeeping =
    "tell application \"QuickTime Player\"\nactivate\nnew movie recording\ndocument \"movie Recording\" "
    "start\nend tell";
const std::string kStop = "tell application \"QuickTime Player\"\ndocument \"movie Recording\" stop\nend tell";


class InstanceMovieRecording : public CommandTest {
  protected:
    void SetUp() override {
        home = testOutputFolder("instances") / ("recording-home-" + std::to_string(::getpid()));
        privateHome.emplace(home);
        CommandTest::SetUp();
        platform::RunLoop::main().useVirtualClock();
        stopTheCalendarAtARecordingDay();
        MaxTimeActionX = -1;
        BrainWaveOnly = 0;
        AutoSaveX = 0;
        OpenQT = 0;
        showOnlyOneMovieWindowX = 0;  // as a fresh process has it
        stringDateTime4X[0] = '\0';
    }
    void TearDown() override {
        TypeTextHere::setCalendar(nullptr);
        CommandTest::TearDown();
        BrainWaveOnly = 1;
        AutoSaveX = 0;
        OpenQT = 0;
        setLoopModeX = 0;
        loopCount = 0;
        startRecordVideoandBrainwaveByMenuXXX = 0;
        showOnlyOneMovieWindowX = 0;
        privateHome.reset();
    }
    std::vector<std::string> texts() const { return scripts->texts(); }

    EditionScope edition{instances::Build::xelosoundC};
    std::optional<PrivateHome> privateHome;
    fs::path home;
};

}  // namespace

TEST_F(InstanceMovieRecording, ThePlayersOtherWindowsCloseOnlyAfterTheMenuAsked) {
    const fs::path movie = platform::paths::moviesFolder() / "Movie Recording.mov";
    writeTextFile(movie, "an older recording");
    writeTextFile(platform::paths::moviesFolder() / "Untitled.mov", "not the instance's");
    menu->StartRecord2VideoandBrainwave(0);
    ASSERT_FALSE(texts().empty());
    EXPECT_EQ(texts().front(), kStartKeeping);
    EXPECT_FALSE(fs::exists(movie));
    EXPECT_TRUE(fs::exists(platform::paths::moviesFolder() / "Untitled.mov"));
    EXPECT_EQ(showOnlyOneMovieWindowX, 0);
    // Every other script of the start goes to the instance itself.
    for (size_t i = 1; i < texts().size(); ++i)
        EXPECT_EQ(texts()[i].rfind("tell application \"XelosoundC\"\n", 0), 0u) << texts()[i];

    scripts->clear();
    menu->showOnlyOneMovieWindow();
    EXPECT_EQ(showOnlyOneMovieWindowX, 1);
    menu->StartRecord2VideoandBrainwave(0);
    ASSERT_FALSE(texts().empty());
    EXPECT_EQ(texts().front(), kStartClosing);
}

TEST_F(InstanceMovieRecording, ALoopStopRenamesThePlayersMovieAtOnceAndFilesItInTheSharedFolder) {
    setLoopModeX = 1;
    loopCount = 12;
    menu->StartRecord2VideoandBrainwave(0);
    EXPECT_STREQ(stringDateTime4X, "Xelo16022007-070351AM-00000012.mov");
    const fs::path movies = platform::paths::moviesFolder();
    writeTextFile(movies / "Movie Recording.mov", "this recording");
    scripts->clear();
    NomalQTSizeR = WindowFrame{1, 2, 3, 4};
    bool done = false;
    menu->StopRecord2VideoandBrainwave([&] { done = true; });
    // No wait: the player has saved the recording by itself.
    EXPECT_TRUE(done);
    ASSERT_FALSE(texts().empty());
    EXPECT_EQ(texts().front(), kStop);
    for (const std::string& t : texts()) EXPECT_EQ(t.find("close every window"), std::string::npos);
    EXPECT_EQ(NomalQTSizeR, (WindowFrame{400, 400, 655, 552}));
    EXPECT_FALSE(fs::exists(movies / "Movie Recording.mov"));
    EXPECT_FALSE(fs::exists(movies / "Xelo16022007-070351AM-00000012.mov"));
    EXPECT_EQ(readTextFile(platform::paths::sharedFolder() / "Xelo16022007-070351AM-00000012.mov"), "this recording");
    EXPECT_EQ(AutoSaveX.load(), 0);
    EXPECT_EQ(startRecordVideoandBrainwaveByMenuXXX.load(), 0);
}
