// The sound switch window in the running program on a virtual X screen at 1280 x 800 and
// 1024 x 768: the sound monitor plays a 440 Hz tone from a file, the window opens from the
// Sound Windows menu below the monitor, shows the tone's level in BS3 (400..800 Hz) of
// channel L and takes a row choice and a drawing change. The PNGs stay in the test's output folder
// for a look. Skips without Xvfb.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/quartz/canvas2d.h"
#include "tests/support/gui_output.h"
#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"
#include "tests/support/tone_file.h"

namespace fs = std::filesystem;

class SoundSwitchScreen : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(SoundSwitchScreen, OpensFromTheMenuBelowTheMonitorAndShowsTheTone) {
    if (auto why = whyNoScreenRun()) GTEST_SKIP() << *why;
    const ScreenSize shot = GetParam();
    const std::string size = shot.name();
    const fs::path dir = testOutputFolder("sound-displays");
    const fs::path tone = dir / ("tone440-" + size + ".wav");
    writeToneFile(tone, 440, 4, 200);
    ::setenv("XELO_AUDIO", ("file:" + tone.string()).c_str(), 1);
    const fs::path png = dir / ("sound-switch-" + size + ".png");
    fs::remove(png);
    const std::string title = "\"Sound Brain-State Switch Panel\"";
    int status = -1;
    const std::string output =
        runXeloOnScreen(dir.string(), "sound-switch", shot.width, shot.height,
                        std::string(kStartSoundMonitor) +
                        "frames 4\n"
                        "menu \"Window\" \"Sound Windows\" \"Sound Brain-State Editor\"\n"
                        "frames 60\n"
                        "choose " +
                            title +
                            " BS3popup 2\n"
                            "choose " +
                            title +
                            " pathTypeMatrix 1\n"
                            "click " +
                            title +
                            " filledBox\n"
                            "frames 60\n"
                            "windows\n"
                            "geometry\n"
                            "print " +
                            title +
                            " BrainChannelpopup\n"
                            "print " +
                            title +
                            " BS3field\n"
                            "print " +
                            title +
                            " BS5field\n"
                            "print " +
                            title +
                            " FH8Field\n"
                            "screenshot \"" +
                            png.string() + "\"\nquit\n",
                        "--simulate", status);
    ::unsetenv("XELO_AUDIO");
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(listsWindow(output, "Sound Brain-State Switch Panel"));
    EXPECT_NE(output.find("GUI: Sound Brain-State Switch Panel/BrainChannelpopup = CH 1\n"),
              std::string::npos);
    EXPECT_NE(output.find("GUI: Sound Brain-State Switch Panel/FH8Field = 15000\n"), std::string::npos);
    const std::string bs3 = "GUI: Sound Brain-State Switch Panel/BS3field = ";
    const size_t at = output.find(bs3);
    ASSERT_NE(at, std::string::npos);
    EXPECT_GT(std::strtod(output.c_str() + at + bs3.size(), nullptr), 0.0);
    EXPECT_NE(output.find("GUI: Sound Brain-State Switch Panel/BS5field = 0\n"), std::string::npos);
    auto image = platform::readPNG(png.string());
    ASSERT_TRUE(image) << "no screenshot at " << png;
    EXPECT_EQ(image->width, shot.width);
    EXPECT_EQ(image->height, shot.height);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SoundSwitchScreen, ::testing::ValuesIn(kScreenSizes),
                         [](const auto& info) { return info.param.name(); });
