// The capture window in the running program on a virtual X screen at 1280 x 800 and
// 1024 x 768, opened from its menu with a WAV file as the microphone: the compact and the
// large layout, the camera's preview window, the audio row's settings panel with its channel
// strip, its Output Format dialog (AAC stereo chosen) and its effects sheet (two test plug-ins
// added), the video row's settings dialog, a recording (read back: AAC stereo), and its
// hand-over to the movie window. The PNGs stay in the test's output folder for a look. Skips without Xvfb.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/quartz/canvas2d.h"
#include "tests/support/movie_sound.h"
#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"
#include "tests/support/test_sounds.h"

namespace fs = std::filesystem;

class CaptureWindowScreen : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(CaptureWindowScreen, TheCaptureWindowFromItsMenu) {
    if (auto why = whyNoScreenRun()) GTEST_SKIP() << *why;
    const ScreenSize shot = GetParam();
    const fs::path dir = testOutputFolder("capture-window");
    const fs::path compact = dir / ("capture-compact-" + shot.name() + ".png");
    const fs::path large = dir / ("capture-large-" + shot.name() + ".png");
    const fs::path recording = dir / ("capture-recording-" + shot.name() + ".png");
    const fs::path handOver = dir / ("capture-movie-window-" + shot.name() + ".png");
    const fs::path settings = dir / ("capture-audio-settings-" + shot.name() + ".png");
    const fs::path effects = dir / ("capture-effects-" + shot.name() + ".png");
    const fs::path outputFormat = dir / ("capture-output-format-" + shot.name() + ".png");
    const fs::path settingsAAC = dir / ("capture-audio-settings-aac-" + shot.name() + ".png");
    const fs::path videoSettings = dir / ("capture-video-settings-" + shot.name() + ".png");
    const std::vector<fs::path> shots{compact,  large,   recording,    handOver,
                                      settings, effects, outputFormat, settingsAAC, videoSettings};
    for (const fs::path& p : shots) fs::remove(p);
    useTestPlugins();
    const std::string microphone = writeToneFile("capture-window", "microphone-" + shot.name(), 2.0);
    setenv("XELO_AUDIO", ("file:" + microphone).c_str(), 1);
    const std::string commands =
        "frames 10\n"
        "close \"Control Panel\"\n"
        "close \"Device\"\n"
        "menu \"Window\" \"Other Windows\" \"Video Capture\"\n"
        "frames 30\n"
        "windows\n"
        "print \"Video Capture\" channels\n"
        "print \"Video Capture\" captureTo\n"
        "screenshot \"" + compact.string() + "\"\n"
        "click \"Video Capture\" option\n"
        "frames 10\n"
        "screenshot \"" + large.string() + "\"\n"
        "clickin \"Video Capture\" channels 395 22\n"
        "frames 30\n"
        "windows\n"
        "screenshot \"" + videoSettings.string() + "\"\n"
        "click \"Video Settings\" cancel\n"
        "frames 10\n"
        "clickin \"Video Capture\" channels 395 41\n"
        "frames 30\n"
        "windows\n"
        "print \"Audio Settings (Channel 2)\" recordDevice\n"
        "print \"Audio Settings (Channel 2)\" outputFormat\n"
        "screenshot \"" +
        settings.string() +
        "\"\n"
        "click \"Audio Settings (Channel 2)\" outputFormatButton\n"
        "frames 20\n"
        "windows\n"
        "choose \"Output Format\" encoding 1\n"
        "choose \"Output Format\" layout 3\n"
        "frames 5\n"
        "screenshot \"" +
        outputFormat.string() +
        "\"\n"
        "click \"Output Format\" ok\n"
        "frames 10\n"
        "print \"Audio Settings (Channel 2)\" outputFormat\n"
        "screenshot \"" +
        settingsAAC.string() +
        "\"\n"
        "click \"Audio Settings (Channel 2)\" effects\n"
        "frames 10\n"
        "choose \"Effects\" addEffect 1\n"
        "frames 10\n"
        "choose \"Effects\" addEffect 2\n"
        "frames 20\n"
        "windows\n"
        "screenshot \"" + effects.string() + "\"\n"
        "click \"Effects\" done\n"
        "frames 10\n"
        "click \"Audio Settings (Channel 2)\" ok\n"
        "frames 10\n"
        "click \"Video Capture\" useQTplayer\n"
        "frames 5\n"
        "click \"Video Capture\" recordPause\n"
        "frames 60\n"
        "title \"Video Capture\" recordPause\n"
        "screenshot \"" + recording.string() + "\"\n"
        "click \"Video Capture\" stop\n"
        "frames 60\n"
        "title \"Video Capture\" recordPause\n"
        "windows\n"
        "screenshot \"" + handOver.string() + "\"\n"
        "quit\n";
    int status = -1;
    const std::string output =
        runXeloOnScreen(dir.string(), "capture", shot.width, shot.height, commands, "--simulate", status);
    unsetenv("XELO_AUDIO");
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(output.find("GUI: window Video Capture\n"), std::string::npos);
    EXPECT_NE(output.find("GUI: window Video Window\n"), std::string::npos);
    EXPECT_NE(output.find("GUI: Video Capture/channels = Video | Audio\n"), std::string::npos);
    EXPECT_NE(output.find("GUI: window Audio Settings (Channel 2)\n"), std::string::npos);
    EXPECT_NE(output.find("GUI: window Effects\n"), std::string::npos);
    EXPECT_NE(output.find("GUI: window Video Settings\n"), std::string::npos);
    EXPECT_NE(output.find("GUI: window Output Format\n"), std::string::npos);
    EXPECT_NE(output.find("GUI: Audio Settings (Channel 2)/outputFormat = 44100 Hz, AAC, stereo\n"),
              std::string::npos);
    EXPECT_NE(output.find("GUI: Audio Settings (Channel 2)/recordDevice = Sound File\n"), std::string::npos);
    EXPECT_NE(output.find("GUI: Video Capture/recordPause title = Pause\n"), std::string::npos);
    EXPECT_NE(output.find("GUI: Video Capture/recordPause title = Record\n"), std::string::npos);
    const fs::path movie = dir / ("home-capture-" + shot.name()) / "data" / "Xelo" / "Xelo.mov";
    EXPECT_TRUE(fs::exists(movie)) << movie;
    EXPECT_GT(fs::exists(movie) ? fs::file_size(movie) : 0, 1000u);
    // The mono sound file recorded as the AAC stereo chosen.
    const MovieSound sound = readMovieSound(movie.string());
    EXPECT_EQ(sound.codec, AV_CODEC_ID_AAC) << avcodec_get_name(sound.codec);
    EXPECT_EQ(sound.channels, 2);
    EXPECT_GT(sound.frames(), 0u);
    for (const fs::path& p : shots) {
        auto image = platform::readPNG(p.string());
        ASSERT_TRUE(image) << "no screenshot at " << p;
        EXPECT_EQ(image->width, shot.width);
        EXPECT_EQ(image->height, shot.height);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, CaptureWindowScreen, ::testing::ValuesIn(kScreenSizes),
                         [](const auto& info) { return info.param.name(); });
