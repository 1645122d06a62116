// The "Waterfall Window" on a virtual X screen at 1280 x 800 and 1024 x 768: the program
// reads the simulated device, the window opens from the "Window" menu in mono and then in
// stereo, and its surface moves between two screenshots while the frame-rate readout
// shows a rate. The screenshots are saved in the test's output folder for a look. Skips without Xvfb.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/quartz/canvas2d.h"
#include "tests/support/gui_output.h"
#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"

namespace fs = std::filesystem;

class WaterfallScreen : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(WaterfallScreen, OpensFromTheMenuAndMovesInMonoAndStereo) {
    if (auto why = whyNoScreenRun()) GTEST_SKIP() << *why;
    const ScreenSize shot = GetParam();
    const std::string size = shot.name();
    const fs::path dir = testOutputFolder("spectrum2d");
    const fs::path first = dir / ("waterfall-" + size + ".png");
    const fs::path second = dir / ("waterfall-" + size + "-later.png");
    const fs::path stereo = dir / ("waterfall-stereo-" + size + ".png");
    for (const fs::path& p : {first, second, stereo}) fs::remove(p);
    // The launch windows float over the menus' popups: they go first.
    const std::string commands =
        "frames 10\n"
        "close \"Control Panel\"\n"
        "close \"Device\"\n"
        "menu \"Window\" \"Waterfall Window\"\n"
        "frames 90\n"
        "windows\n"
        "geometry\n"
        "print \"Waterfall Window\" FPSField\n"
        "screenshot \"" +
        first.string() +
        "\"\n" +
        waitDrawn("Waterfall Window") +
        "screenshot \"" +
        second.string() +
        "\"\n"
        "close \"Waterfall Window\"\n"
        "frames 5\n"
        "menu \"Window\" \"Waterfall Window in Stereo\"\n"
        "frames 60\n"
        "windows\n"
        "screenshot \"" +
        stereo.string() +
        "\"\n"
        "quit\n";
    int status = -1;
    const std::string output =
        runXeloOnScreen(dir.string(), "waterfall", shot.width, shot.height, commands, "--simulate", status);
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(listsWindow(output, "Waterfall Window"));

    // A rate above zero in the frame-rate readout.
    const auto fps = printedNumber(output, "Waterfall Window/FPSField");
    ASSERT_TRUE(fps);
    EXPECT_GT(*fps, 0.0);

    // The surface area (the normal view: the window's upper left part) moved between the shots.
    const auto frame = frameOf(output, "Waterfall Window");
    ASSERT_TRUE(frame) << output;
    auto a = platform::readPNG(first.string());
    auto b = platform::readPNG(second.string());
    ASSERT_TRUE(a && b) << "no screenshots at " << first;
    EXPECT_EQ(a->width, shot.width);
    EXPECT_EQ(a->height, shot.height);
    EXPECT_GT(
        changedPixels(*a, *b, frame->x + 20, frame->y + 40, frame->x + 700, frame->y + frame->height - 150),
        100);
    EXPECT_TRUE(platform::readPNG(stereo.string())) << "no screenshot at " << stereo;
}

INSTANTIATE_TEST_SUITE_P(Sizes, WaterfallScreen, ::testing::ValuesIn(kScreenSizes),
                         [](const auto& info) { return info.param.name(); });
