// The raw-wave and bar-graph windows opened from the window menu of the running program on a
// virtual X screen, at 1280 x 800 and 1024 x 768; two screenshots a second apart show the
// traces and bars moving. The PNGs stay in the test's output folder for a look. Skips without Xvfb.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>

#include "platform/quartz/canvas2d.h"
#include "tests/support/gui_output.h"
#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"

namespace fs = std::filesystem;

namespace {
// Pixels that differ between two screenshots inside a rectangle (top-left origin).
int changed(const platform::ImageRGBA& a, const platform::ImageRGBA& b, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(a.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(a.width, x1); ++x) n += a.at(x, y) != b.at(x, y);
    return n;
}
}  // namespace

class GraphScreen : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(GraphScreen, BothWindowsOpenFromTheMenuAndMove) {
    if (auto why = whyNoScreenRun()) GTEST_SKIP() << *why;
    const ScreenSize shot = GetParam();
    const std::string size = shot.name();
    const fs::path dir = testOutputFolder("graphs");
    const fs::path first = dir / ("graphs-" + size + ".png");
    const fs::path second = dir / ("graphs-" + size + "-later.png");
    fs::remove(first);
    fs::remove(second);
    int status = -1;
    const std::string output = runXeloOnScreen(dir.string(), "graphs", shot.width, shot.height,
                                               "frames 10\n"
                                               "close \"Control Panel\"\n"
                                               "close \"Device\"\n"
                                               "close \"Rawwave Window\"\n"
                                               "frames 4\n"
                                               "menu \"Window\" \"Rawwave Window\"\n"
                                               "frames 4\n"
                                               "menu \"Window\" \"Bargraph Window\"\n"
                                               "frames 120\n"
                                               "windows\n"
                                               "print \"Bargraph Window\" displayHereFFTpoint\n"
                                               "screenshot \"" +
                                                   first.string() +
                                                   "\"\n" +
                                                   waitDrawn("Rawwave Window") +
                                                   waitDrawn("Bargraph Window") +
                                                   "screenshot \"" +
                                                   second.string() +
                                                   "\"\n"
                                                   "quit\n",
                                               "--simulate", status);
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(listsWindow(output, "Rawwave Window"));
    EXPECT_TRUE(listsWindow(output, "Bargraph Window"));
    EXPECT_NE(output.find("GUI: Bargraph Window/displayHereFFTpoint = 256\n"), std::string::npos);
    auto a = platform::readPNG(first.string());
    auto b = platform::readPNG(second.string());
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->width, shot.width);
    ASSERT_EQ(a->height, shot.height);
    // The raw-wave view shows above the bar-graph window, near the top-left corner; the bar
    // graph's view fills the upper part of the window in the bottom-right corner.
    const int barTop = shot.height - 20 - 502;
    EXPECT_GT(changed(*a, *b, 40, 60, 500, std::min(barTop, 300)), 200) << "trace area";
    EXPECT_GT(changed(*a, *b, shot.width - 800, barTop + 40, shot.width - 40, barTop + 300), 200)
        << "bar area";
}

INSTANTIATE_TEST_SUITE_P(Sizes, GraphScreen, ::testing::ValuesIn(kScreenSizes),
                         [](const auto& info) { return info.param.name(); });

TEST_P(GraphScreen, AFrontWindowFloatsOverTheRawWaveBesideACompositionGraph) {
    if (auto why = whyNoScreenRun()) GTEST_SKIP() << *why;
    const ScreenSize shot = GetParam();
    const std::string size = shot.name();
    const fs::path dir = testOutputFolder("graphs");
    const fs::path png = dir / ("front-and-composition-" + size + ".png");
    fs::remove(png);
    int status = -1;
    const std::string output = runXeloOnScreen(dir.string(), "front", shot.width, shot.height,
                                               "frames 10\n"
                                               "close \"Control Panel\"\n"
                                               "close \"Device\"\n"
                                               "frames 4\n"
                                               "menu \"Window\" \"Composition Graph: Butterfly\"\n"
                                               "frames 4\n"
                                               "menu \"Window\" \"Front Window: Bars CH1 CH2\"\n"
                                               "frames 120\n"
                                               "windows\n"
                                               "print \"Quartz Composer Graph Window\" displayHereFFTpoint\n"
                                               "screenshot \"" +
                                                   png.string() +
                                                   "\"\n"
                                                   "quit\n",
                                               "--simulate", status);
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (const char* window : {"Rawwave Window", "Round Brain", "Quartz Composer Graph Window"})
        EXPECT_TRUE(listsWindow(output, window)) << window;
    EXPECT_NE(output.find("GUI: Quartz Composer Graph Window/displayHereFFTpoint = 256\n"),
              std::string::npos);
    auto image = platform::readPNG(png.string());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, shot.width);
}
