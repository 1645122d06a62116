// The "WaterfallBS Window" on a virtual X screen at 1280 x 800 and 1024 x 768: the program
// reads the simulated device as four channels, the window opens from the "Window" menu on the pair display
// (selection 0), moves over three seconds, switches to both pairs (selection 13), and opens
// again in stereo; the frame-rate readout shows a rate. The screenshots are saved in the
// test's output folder for a look. Skips without Xvfb.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "platform/quartz/canvas2d.h"
#include "tests/support/gui_output.h"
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
    EXPECT_TRUE(listsWindow(output, "WaterfallBS Window"));
    EXPECT_EQ(output.find("GUI: no item"), std::string::npos);

    const auto fps = printedNumber(output, "WaterfallBS Window/FPSField");
    ASSERT_TRUE(fps);
    EXPECT_GT(*fps, 0.0);

    // The normal view (the window's upper left part) changed between the shots.
    const auto frame = frameOf(output, "WaterfallBS Window");
    ASSERT_TRUE(frame) << output;
    auto differing = [&](const fs::path& pa, const fs::path& pb) {
        auto a = platform::readPNG(pa.string());
        auto b = platform::readPNG(pb.string());
        EXPECT_TRUE(a && b) << "no screenshots at " << pa << " and " << pb;
        if (!a || !b) return 0;
        EXPECT_EQ(a->width, shot.width);
        EXPECT_EQ(a->height, shot.height);
        return changedPixels(*a, *b, frame->x + 20, frame->y + 40, frame->x + 640,
                             frame->y + frame->height - 180);
    };
    EXPECT_GT(differing(first, later), 100);
    EXPECT_GT(differing(later, both), 100);
    EXPECT_TRUE(platform::readPNG(stereo.string())) << "no screenshot at " << stereo;
}

INSTANTIATE_TEST_SUITE_P(Sizes, WaterfallBSScreen, ::testing::ValuesIn(kScreenSizes),
                         [](const auto& info) { return info.param.name(); });
