// The movie window in the running program: a brain note saved with the movie window open
// reopens it on a movie the test wrote and starts the recording and the movie together.
// Headless, the trace lines show the opening; on a virtual X screen at 1280 x 800 and
// 1024 x 768 the movie follows the replayed data and the steering drawer and the
// properties panel are opened. The PNGs stay in the test's output folder for a look. The screen
// runs skip without Xvfb.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/globals.h"
#include "desktop/document/document.h"
#include "desktop/document/format.h"
#include "desktop/document/globals.h"
#include "desktop/document/hooks.h"
#include "desktop/document/window_state.h"
#include "desktop/settings/groups.h"
#include "platform/media/movie_writer.h"
#include "platform/quartz/canvas2d.h"
#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"
#include "tests/support/sine_recording.h"

namespace fs = std::filesystem;

namespace {

// A brain note of a minute of a 10 Hz sine that reopens the movie window on `movie`,
// following the data playback.
bool writeNote(const fs::path& dir, const std::string& movie, const std::string& note) {
    settings::registerSettingsGroups();
    documentHooks().backupsFolder = [dir] { return (dir / "backups").string(); };
    documentHooks().preferencesFolder = [dir] { return dir.string(); };
    fs::create_directories(dir / "backups");
    recordTenHertzMinute();
    BrainWaveOnly = 0;  // a note with its movie
    OpenQT = 1;
    ploopSyncX = 1;
    NomalQTSizeR = {420, 120, 655, 552};
    WQTAlphaValue = 1.0f;
    outCHAR.store(movie);
    Xelo4DrawDocument document;
    DocumentError error;
    const bool saved = document.saveToFile(note, Xelo4DrawDocumentType, &error);
    OpenQT = 0;
    ploopSyncX = 0;
    BrainWaveOnly = 1;
    return saved;
}

// A minute-long movie and the note that reopens it, in `work`; the note's path.
std::string writeMovieAndNote(const fs::path& work) {
    fs::create_directories(work);
    const std::string movie = (work / "waves.mov").string();
    platform::media::MovieFileSpec spec;
    spec.width = 320;
    spec.height = 240;
    spec.framesPerSecond = 10;
    spec.frames = 600;  // a minute, as long as the recording
    spec.keyframeInterval = 10;
    spec.soundSeconds = 60;
    spec.soundRate = 8000;
    spec.detailed = true;
    EXPECT_TRUE(platform::media::writeMovieFile(movie, spec));
    // A brain note by its own extension (a ".xelo" file is an older version's recorded data).
    const std::string note = (work / "with-movie.brainnote").string();
    EXPECT_TRUE(writeNote(work, movie, note));
    return note;
}

}  // namespace

TEST(MovieHeadless, ABrainNoteReopensItsMovieAndPlaysItWithTheRecording) {
    const fs::path xelo = builtProgram();
    if (!fs::exists(xelo)) GTEST_SKIP() << "the program is not built";
    const fs::path work = testOutputFolder("switch-panel") / ("movie-headless-" + std::to_string(::getpid()));
    const std::string note = writeMovieAndNote(work);
    const fs::path home = work / "home";
    fs::create_directories(home);
    // SIGTERM ends the program through its termination, as a quit does.
    const std::string command =
        "cd " + shellQuoted(work.string()) + " && HOME=" + shellQuoted(home.string()) +
        " XDG_CONFIG_HOME=" + shellQuoted((home / "config").string()) +
        " XDG_DATA_HOME=" + shellQuoted((home / "data").string()) + " XELO_AUDIO=null timeout -s TERM 8 " +
        shellQuoted(xelo.string()) + " --headless --verbose --simulate " + shellQuoted(note) + " 2>&1";
    int status = -1;
    const std::string output = runCommand(command, status);
    SCOPED_TRACE(output);
    for (const std::string& line :
         {"outCHAR in the movie= " + (work / "waves.mov").string() + "\n",
          std::string("MovieLength = 36000\n"), std::string("ploopSyncX in the movie = 1 \n"),
          std::string("setPloopSync mode = 1\n"), std::string("ShowQTWindow=1\n")})
        EXPECT_NE(output.find(line), std::string::npos) << line;
    EXPECT_EQ(output.find("can not open movie file"), std::string::npos);
    fs::remove_all(work);
}

class MovieScreen : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(MovieScreen, ABrainNoteReopensTheMovieWhichFollowsThePlayback) {
    if (auto why = whyNoScreenRun()) GTEST_SKIP() << *why;
    const ScreenSize shot = GetParam();
    const fs::path dir = testOutputFolder("switch-panel");
    const fs::path work = dir / ("movie-" + shot.name() + "-" + std::to_string(::getpid()));
    const std::string note = writeMovieAndNote(work);

    const fs::path window = dir / ("movie-window-" + shot.name() + ".png");
    const fs::path drawer = dir / ("movie-window-steering-" + shot.name() + ".png");
    for (const fs::path& p : {window, drawer}) fs::remove(p);
    const std::string title = "\"Movie Window\"";
    const std::string commands =
        "frames 60\nclose \"Control Panel\"\nclose \"Device\"\nclose \"Rawwave Window\"\n"
        "frames 60\nwindows\n"
        "print " +
        title + " movieCurrnetTime\nprint " + title + " movieDurationTime\nscreenshot \"" + window.string() +
        "\"\nclick " + title + " toggleLeftDrawer\nclick " + title +
        " movieProperties\nframes 10\nscreenshot \"" + drawer.string() + "\"\nquit\n";
    int status = -1;
    const std::string output = runXeloOnScreen(work.string(), "movie", shot.width, shot.height, commands,
                                               "--simulate " + shellQuoted(note), status);
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(output.find("GUI: window Movie Window\n"), std::string::npos);
    EXPECT_NE(output.find("MovieLength = 36000\n"), std::string::npos);
    EXPECT_NE(output.find("ploopSyncX in the movie = 1 \n"), std::string::npos);
    EXPECT_NE(output.find("GUI: Movie Window/movieDurationTime =  00:01:00.000\n"), std::string::npos);
    // The movie plays with the data: a second or more in after the frames waited (how far
    // depends on the machine's frame rate), within its minute.
    const std::string current = "GUI: Movie Window/movieCurrnetTime =  ";
    const auto at = output.find(current);
    ASSERT_NE(at, std::string::npos);
    int hours = -1, minutes = -1, seconds = -1;
    ASSERT_EQ(std::sscanf(output.c_str() + at + current.size(), "%d:%d:%d", &hours, &minutes, &seconds), 3);
    const int in = hours * 3600 + minutes * 60 + seconds;
    EXPECT_GE(in, 1);
    EXPECT_LT(in, 60);
    for (const fs::path& p : {window, drawer}) {
        auto image = platform::readPNG(p.string());
        ASSERT_TRUE(image) << "no screenshot at " << p;
        EXPECT_EQ(image->width, shot.width);
        EXPECT_EQ(image->height, shot.height);
    }
    fs::remove_all(work);
}

INSTANTIATE_TEST_SUITE_P(Sizes, MovieScreen, ::testing::ValuesIn(kScreenSizes),
                         [](const auto& info) { return info.param.name(); });
