// The movie mixer and the movie-frame view in the running program on a virtual X screen
// at 1280 x 800 and 1024 x 768: the mixer opened from the Window menu with three movies
// chosen in its open panels, a star mask and an opacity set, channel 2 positioned, played
// and stopped; the frame view loaded and stepped. The PNGs stay in the test's output folder for a
// look. Skips without Xvfb, and under the thread sanitizer (the program's own run).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>

#include "platform/media/movie_writer.h"
#include "platform/quartz/canvas2d.h"
#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"

namespace fs = std::filesystem;

namespace {

fs::path program() { return builtProgram(); }

std::string screenMovie(const fs::path& dir, int firstColour) {
    const fs::path path = dir / ("screen-movie-" + std::to_string(firstColour) + ".mov");
    if (!fs::exists(path)) {
        platform::media::MovieFileSpec spec;
        spec.width = 320;
        spec.height = 240;
        spec.frames = 40;
        spec.keyframeInterval = 10;
        spec.detailed = true;
        spec.firstColour = firstColour;
        EXPECT_TRUE(platform::media::writeMovieFile(path.string(), spec));
    }
    return path.string();
}

}  // namespace

class MixerScreen : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(MixerScreen, MixerPlaysThreeMoviesAndTheFrameViewSteps) {
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the screen runs are left to the other builds";
#endif
    if (!xvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
    if (!fs::exists(program())) GTEST_SKIP() << "the program is not built";
    const ScreenSize shot = GetParam();
    const fs::path dir = testOutputFolder("movie-mixer");
    const fs::path mixerPng = dir / ("mixer-" + shot.name() + ".png");
    const fs::path framesPng = dir / ("movie-frames-" + shot.name() + ".png");
    fs::remove(mixerPng);
    fs::remove(framesPng);
    const std::string mixer = "\"Video Mixer\"";
    std::string commands =
        "frames 10\nclose \"Control Panel\"\nclose \"Device\"\nclose \"Rawwave Window\"\nframes 4\n"
        "menu \"Window\" \"Other Windows\" \"Video Mixer\"\nframes 8\nclose \"Event Monitor\"\nframes 4\n";
    for (int k = 0; k < 3; ++k)
        commands += "click " + mixer + " open" + std::to_string(k) + "\nanswer 1 \"" +
                    screenMovie(dir, 2 * k) + "\"\nframes 6\n";
    commands += "choose " + mixer + " shape1 1\nclickin " + mixer + " opacity1 120 10\nchoose " + mixer +
                " shape2 2\nclickin " + mixer + " opacity2 150 10\nclick " + mixer + " positionSwitch2\n" +
                "click " + mixer + " playButton\nframes 30\ntitle " + mixer + " playButton\nclick " + mixer +
                " playButton\nframes 6\ntitle " + mixer + " playButton\nwindows\nscreenshot \"" +
                mixerPng.string() + "\"\nclose " + mixer +
                "\nframes 4\nload MovieFrame\nframes 6\n"
                "click \"Movie Frames\" movieFrameButton\nframes 2\n"
                "click \"Movie Frames\" movieFrameButton\nframes 2\n"
                "click \"Movie Frames\" movieFrameButton\nframes 4\nwindows\nscreenshot \"" +
                framesPng.string() + "\"\nquit\n";
    leaveOutFontconfigLeaks(dir.string());
    int status = -1;
    const std::string output =
        runXeloOnScreen(dir.string(), "mixer", shot.width, shot.height, commands, "--simulate", status);
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(output.find("GUI: window Video Mixer\n"), std::string::npos);
    EXPECT_NE(output.find("GUI: Video Mixer/playButton title = Pause\n"), std::string::npos);
    EXPECT_NE(output.find("GUI: Video Mixer/playButton title = Play\n"), std::string::npos);
    EXPECT_NE(output.find("deallocMixVideo\n"), std::string::npos);
    EXPECT_NE(output.find("GUI: window Movie Frames\n"), std::string::npos);
    for (const fs::path& p : {mixerPng, framesPng}) {
        auto image = platform::readPNG(p.string());
        ASSERT_TRUE(image) << "no screenshot at " << p;
        EXPECT_EQ(image->width, shot.width);
        EXPECT_EQ(image->height, shot.height);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, MixerScreen, ::testing::ValuesIn(kScreenSizes),
                         [](const auto& info) { return info.param.name(); });
