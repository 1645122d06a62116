// The export window of the running program on a virtual X screen at 1280 x 800 and
// 1024 x 768, opened from its menu item: a spectrum kind chosen (the column controls go),
// the delimiter set to "," and what the controls then show; the PNGs stay in the test's
// output folder for a look. Skips without Xvfb.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>

#include "platform/quartz/canvas2d.h"
#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"

namespace fs = std::filesystem;

class ExportWindowScreen : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(ExportWindowScreen, OpensFromTheMenuAndTakesChoices) {
    if (auto why = whyNoScreenRun()) GTEST_SKIP() << *why;
    const ScreenSize shot = GetParam();
    const fs::path dir = testOutputFolder("document");
    const fs::path png = dir / ("export-window-" + shot.name() + ".png");
    fs::remove(png);
    const std::string commands =
        "frames 10\nclose \"Control Panel\"\nclose \"Device\"\n"
        "menu \"Window\" \"Other Windows\" \"Export Recorded Data\"\n"
        "frames 6\n"
        "click \"Export Recorded Data\" setFrequencyBandpower\n"
        "choose \"Export Recorded Data\" popupDeliChar 3\n"
        "click \"Export Recorded Data\" setCH3\n"
        "frames 6\n"
        "print \"Export Recorded Data\" setFrequencyBandpower\n"
        "print \"Export Recorded Data\" setSamplingdataInMicroV\n"
        "print \"Export Recorded Data\" displayHereDeliChar\n"
        "print \"Export Recorded Data\" setCH3\n"
        "print \"Export Recorded Data\" displayHereStartTime\n"
        "windows\nscreenshot \"" +
        png.string() + "\"\nquit\n";
    int status = -1;
    const std::string output =
        runXeloOnScreen(dir.string(), "export", shot.width, shot.height, commands, "", status);
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (const char* line :
         {"GUI: window Export Recorded Data", "GUI: Export Recorded Data/setFrequencyBandpower = 1",
          "GUI: Export Recorded Data/setSamplingdataInMicroV = 0",
          "GUI: Export Recorded Data/displayHereDeliChar = ,", "GUI: Export Recorded Data/setCH3 = 1",
          "GUI: Export Recorded Data/displayHereStartTime =  00:00:00.000"})
        EXPECT_NE(output.find(std::string(line) + "\n"), std::string::npos) << line;
    auto image = platform::readPNG(png.string());
    ASSERT_TRUE(image) << "no screenshot at " << png;
    EXPECT_EQ(image->width, shot.width);
    EXPECT_EQ(image->height, shot.height);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ExportWindowScreen, ::testing::ValuesIn(kScreenSizes),
                         [](const auto& info) { return info.param.name(); });
