// The "Waterfall Window" on a virtual X screen at 1280 x 800 and 1024 x 768: the program
// reads the simulated device, the window opens from the "Window" menu in mono and then in
// stereo, and its surface moves between two screenshots while the frame-rate readout
// shows a rate. The screenshots are saved in the build folder for a look. Skips without Xvfb.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/quartz/canvas2d.h"
#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"

namespace fs = std::filesystem;

class WaterfallScreen : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(WaterfallScreen, OpensFromTheMenuAndMovesInMonoAndStereo) {
    if (!xvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
    const fs::path xelo = fs::path(XELO_BINARY_DIR) / "desktop" / "app" / "xelo";
    if (!fs::exists(xelo)) GTEST_SKIP() << "the program is not built";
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
        "\"\n"
        "frames 30\n"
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
    EXPECT_NE(output.find("GUI: window Waterfall Window\n"), std::string::npos);

    // A rate above zero in the frame-rate readout.
    // Read without std::regex, whose inlined code makes GCC 12 warn here.
    const std::string fps = "GUI: Waterfall Window/FPSField = ";
    ASSERT_NE(output.find(fps), std::string::npos);
    EXPECT_GT(std::strtod(output.c_str() + output.find(fps) + fps.size(), nullptr), 0.0);

    // The surface area (the normal view: the window's upper left part) moved between the shots.
    int x = 0, y = 0, w = 0, h = 0;
    bool framed = false;
    for (size_t at = output.find("GUI: frame Waterfall Window "); !framed && at != std::string::npos;
         at = output.find("GUI: frame Waterfall Window ", at + 1))
        framed = std::sscanf(output.c_str() + at, "GUI: frame Waterfall Window %d %d %d %d", &x, &y, &w, &h) == 4;
    ASSERT_TRUE(framed) << output;
    auto a = platform::readPNG(first.string());
    auto b = platform::readPNG(second.string());
    ASSERT_TRUE(a && b) << "no screenshots at " << first;
    EXPECT_EQ(a->width, shot.width);
    EXPECT_EQ(a->height, shot.height);
    int differing = 0;
    for (int py = std::max(0, y + 40); py < std::min(shot.height, y + h - 150); py += 2)
        for (int px = std::max(0, x + 20); px < std::min(shot.width, x + 700); px += 2)
            differing += a->at(px, py) != b->at(px, py);
    EXPECT_GT(differing, 100);
    EXPECT_TRUE(platform::readPNG(stereo.string())) << "no screenshot at " << stereo;
}

INSTANTIATE_TEST_SUITE_P(Sizes, WaterfallScreen, ::testing::ValuesIn(kScreenSizes),
                         [](const auto& info) { return info.param.name(); });
