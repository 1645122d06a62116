// A report window of the running program on a virtual X screen at 1280 x 800 and
// 1024 x 768, loaded by its interface name as the session's end loads it: its fields and
// buttons, and what the fields show before any session (every value 0); the PNGs stay in
// the test's output folder for a look. Skips without Xvfb.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>

#include "platform/quartz/canvas2d.h"
#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"

namespace fs = std::filesystem;

class ReportWindowScreen : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(ReportWindowScreen, ABetaReportShowsItsFields) {
    if (auto why = whyNoScreenRun()) GTEST_SKIP() << *why;
    const ScreenSize shot = GetParam();
    const fs::path dir = testOutputFolder("neurofeedback");
    const fs::path png = dir / ("beta-report-" + shot.name() + ".png");
    fs::remove(png);
    const std::string title = "\"EEG neurofeedback Report: Beta\"";
    const std::string commands =
        "frames 10\nclose \"Control Panel\"\nclose \"Device\"\n"
        "close \"Rawwave Window\"\nframes 4\n"
        "load AMEEGSpectrumBetaReport\nframes 8\nwindows\n"
        "print " +
        title + " displayHerepercentExcceds\nprint " + title + " displayHeretotalNsessions\nprint " + title +
        " displayHereavergelengthSession\nprint " + title + " displayHereprotocolName\nscreenshot \"" +
        png.string() + "\"\nquit\n";
    int status = -1;
    const std::string output =
        runXeloOnScreen(dir.string(), "report", shot.width, shot.height, commands, "", status);
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (const char* line :
         {"GUI: window EEG neurofeedback Report: Beta",
          "GUI: EEG neurofeedback Report: Beta/displayHerepercentExcceds = 0",
          "GUI: EEG neurofeedback Report: Beta/displayHeretotalNsessions = 0",
          "GUI: EEG neurofeedback Report: Beta/displayHereavergelengthSession = 0",
          "GUI: EEG neurofeedback Report: Beta/displayHereprotocolName = Beta session report"})
        EXPECT_NE(output.find(std::string(line) + "\n"), std::string::npos) << line;
    auto image = platform::readPNG(png.string());
    ASSERT_TRUE(image) << "no screenshot at " << png;
    EXPECT_EQ(image->width, shot.width);
    EXPECT_EQ(image->height, shot.height);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ReportWindowScreen, ::testing::ValuesIn(kScreenSizes),
                         [](const auto& info) { return info.param.name(); });
