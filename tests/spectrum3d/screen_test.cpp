// The "WaterfallBS Window" on a virtual X screen at 1280 x 800 and 1024 x 768: the program
// reads the simulated device as four channels, the window opens from the "Window" menu on the pair display
// (selection 0), moves over three seconds, switches to both pairs (selection 13), and opens
// again in stereo; the frame-rate readout shows a rate. The screenshots are saved in the
// build folder for a look. Skips without Xvfb.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/quartz/canvas2d.h"
#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"

namespace fs = std::filesystem;

class WaterfallBSScreen : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(WaterfallBSScreen, OpensFromTheMenuAndMovesInBothLayoutsMonoAndStereo) {
    if (!xvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
    const fs::path xelo = fs::path(XELO_BINARY_DIR) / "desktop" / "app" / "xelo";
    if (!fs::exists(xelo)) GTEST_SKIP() << "the program is not built";
    const ScreenSize shot = GetParam();
    const std::string size = shot.name();
    const fs::path dir = testOutputFolder("spectrum3d");
    const fs::path first = dir / ("waterfallbs-" + size + ".png");
    const fs::path later = dir / ("waterfallbs-" + size + "-later.png");
    const fs::path both = dir / ("waterfallbs-13-" + size + ".png");
    const fs::path stereo = dir / ("waterfallbs-stereo-" + size + ".png");
    for (const fs::path& p : {first, later, both, stereo}) fs::remove(p);
    const std::string commands =
        "frames 10\n"
        "choose \"Device\" setDeviceConfigSelect 3\n"
        "close \"Control Panel\"\n"
        "close \"Device\"\n"
        "menu \"Window\" \"3D Waterfall\" \"3D Waterfall Window\"\n"
        "frames 60\n"
        "windows\n"
        "geometry\n"
        "print \"WaterfallBS Window\" FPSField\n"
        "screenshot \"" +
        first.string() +
        "\"\n"
        "frames 90\n"
        "screenshot \"" +
        later.string() +
        "\"\n"
        "choose \"WaterfallBS Window\" source 13\n"
        "frames 60\n"
        "screenshot \"" +
        both.string() +
        "\"\n"
        "close \"WaterfallBS Window\"\n"
        "frames 5\n"
        "menu \"Window\" \"3D Waterfall\" \"3D Waterfall Window in Stereo\"\n"
        "frames 60\n"
        "windows\n"
        "screenshot \"" +
        stereo.string() +
        "\"\n"
        "quit\n";
    int status = -1;
    const std::string output =
        runXeloOnScreen(dir.string(), "waterfallbs", shot.width, shot.height, commands, "--simulate", status);
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(output.find("GUI: window WaterfallBS Window\n"), std::string::npos);
    EXPECT_EQ(output.find("GUI: no item"), std::string::npos);

    // Read without std::regex, whose inlined code makes GCC 12 warn here.
    const std::string fps = "GUI: WaterfallBS Window/FPSField = ";
    ASSERT_NE(output.find(fps), std::string::npos);
    EXPECT_GT(std::strtod(output.c_str() + output.find(fps) + fps.size(), nullptr), 0.0);

    // The normal view (the window's upper left part) changed between the shots.
    int x = 0, y = 0, w = 0, h = 0;
    bool framed = false;
    for (size_t at = output.find("GUI: frame WaterfallBS Window "); !framed && at != std::string::npos;
         at = output.find("GUI: frame WaterfallBS Window ", at + 1))
        framed = std::sscanf(output.c_str() + at, "GUI: frame WaterfallBS Window %d %d %d %d", &x, &y, &w, &h) == 4;
    ASSERT_TRUE(framed) << output;
    auto differing = [&](const fs::path& pa, const fs::path& pb) {
        auto a = platform::readPNG(pa.string());
        auto b = platform::readPNG(pb.string());
        EXPECT_TRUE(a && b) << "no screenshots at " << pa << " and " << pb;
        if (!a || !b) return 0;
        EXPECT_EQ(a->width, shot.width);
        EXPECT_EQ(a->height, shot.height);
        int n = 0;
        for (int py = std::max(0, y + 40); py < std::min(shot.height, y + h - 180); py += 2)
            for (int px = std::max(0, x + 20); px < std::min(shot.width, x + 640); px += 2)
                n += a->at(px, py) != b->at(px, py);
        return n;
    };
    EXPECT_GT(differing(first, later), 100);
    EXPECT_GT(differing(later, both), 100);
    EXPECT_TRUE(platform::readPNG(stereo.string())) << "no screenshot at " << stereo;
}

INSTANTIATE_TEST_SUITE_P(Sizes, WaterfallBSScreen, ::testing::ValuesIn(kScreenSizes),
                         [](const auto& info) { return info.param.name(); });
