// Sound instance C's sound displays on a virtual X screen at 1280 x 800 and 1024 x 768 while
// its input plays a 440 Hz tone from a file: the sound monitor started, the raw-wave, bar-graph
// and waterfall windows opened from the "Sound Windows" menu under the instance's numbered
// titles; the waterfall's left peak reads the tone. The screenshots are kept in the test's
// output folder for a look. Skips without Xvfb.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/quartz/canvas2d.h"
#include "tests/support/gui_output.h"
#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"
#include "tests/support/tone_file.h"

namespace fs = std::filesystem;

class InstanceDisplayScreen : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(InstanceDisplayScreen, TheSoundDisplaysOfInstanceCShowTheTone) {
    if (!xvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
    const fs::path program = builtProgram("xelosoundC");
    if (!fs::exists(program)) GTEST_SKIP() << "the program is not built";
    const ScreenSize shot = GetParam();
    const std::string size = shot.name();
    const fs::path dir = testOutputFolder("instances");
    const fs::path tone = dir / ("tone-440-" + size + ".wav");
    writeToneFile(tone, 440.0, 4, 6000);
    const fs::path picture = dir / ("instance-c-sound-displays-" + size + ".png");
    fs::remove(picture);
    const std::string monitor = "\"RerizEreri Monitor Control Window : C\"";
    const std::string waterfall = "\"RerizEreri WaterFall Window : C : 1\"";
    const std::string commands =
        "frames 10\nclose \"Control Panel : C\"\nclose \"Device : C\"\nframes 4\n"
        "menu \"Window\" \"Sound Windows\" \"Sound Monitor\"\nframes 10\n"
        "click " + monitor + " start\nframes 10\n"
        "menu \"Window\" \"Sound Windows\" \"Sound Rawwave Window\"\nframes 6\n"
        "menu \"Window\" \"Sound Windows\" \"Sound Bargraph Window\"\nframes 6\n"
        "menu \"Window\" \"Sound Windows\" \"Sound Waterfall Window\"\nframes 90\n"
        "windows\ngeometry\n"
        "print " + waterfall + " peakLFField\nprint " + waterfall + " FezField\n"
        "screenshot \"" + picture.string() + "\"\nquit\n";
    ::setenv("XELO_AUDIO", ("file:" + tone.string()).c_str(), 1);
    int status = -1;
    const std::string output =
        runProgramOnScreen("xelosoundC", dir.string(), "instance-displays", shot.width, shot.height, commands,
                           "--simulate", status);
    ::unsetenv("XELO_AUDIO");
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(listsWindow(output, "RerizEreri WaterFall Window : C : 1"));
    // The left peak on the bin nearest the tone (the instance's FFT size sets the bin width).
    const auto hz = printedNumber(output, "RerizEreri WaterFall Window : C : 1/peakLFField");
    const auto binHz = printedNumber(output, "RerizEreri WaterFall Window : C : 1/FezField");
    ASSERT_TRUE(hz && binHz);
    EXPECT_GT(*binHz, 0.0);
    EXPECT_NEAR(*hz, 440.0, *binHz / 2 + 1);
    auto image = platform::readPNG(picture.string());
    ASSERT_TRUE(image) << "no screenshot at " << picture;
    EXPECT_EQ(image->width, shot.width);
    EXPECT_EQ(image->height, shot.height);
}

INSTANTIATE_TEST_SUITE_P(Sizes, InstanceDisplayScreen, ::testing::ValuesIn(kScreenSizes),
                         [](const auto& info) { return info.param.name(); });
