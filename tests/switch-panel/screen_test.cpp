// The switch panel in the running program on a virtual X screen at 1280 x 800 and
// 1024 x 768: opened from the Window menu, a row chosen, a state's action and warning
// level set and the drawing area switched to a dashed circle; the PNGs stay in the test's
// output folder for a look. Skips without Xvfb.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>

#include "platform/quartz/canvas2d.h"
#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"

namespace fs = std::filesystem;

class SwitchPanelScreen : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(SwitchPanelScreen, PanelOpensFromTheMenuAndTakesEdits) {
    if (auto why = whyNoScreenRun()) GTEST_SKIP() << *why;
    const ScreenSize shot = GetParam();
    const fs::path dir = testOutputFolder("switch-panel");
    const fs::path png = dir / ("switch-panel-" + shot.name() + ".png");
    fs::remove(png);
    const std::string title = "\"Brain-State Switch Panel\"";
    const std::string commands =
        "frames 10\nclose \"Control Panel\"\nclose \"Device\"\n"
        "close \"Rawwave Window\"\nframes 4\n"
        "menu \"Window\" \"Other Windows\" \"Brain-State Switch Panel\"\n"
        "frames 8\n"
        "choose " +
        title +
        " BrainChannelpopup 4\n"
        "choose " +
        title +
        " BS2popup 2\n"
        "choose " +
        title +
        " pathTypeMatrix 1\n"
        "choose " +
        title +
        " lineTypeMatrix 2\n"
        "click " +
        title +
        " filledBox\n"
        "frames 12\n"
        "windows\n"
        "print " +
        title +
        " BrainChannelpopup\n"
        "print " +
        title +
        " PL1Field\n"
        "print " +
        title +
        " BS2popup\n"
        "screenshot \"" +
        png.string() + "\"\nquit\n";
    int status = -1;
    const std::string output = runXeloOnScreen(dir.string(), "switch-panel", shot.width, shot.height,
                                               commands, "--simulate", status);
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(output.find("GUI: window Brain-State Switch Panel\n"), std::string::npos);
    EXPECT_NE(output.find("GUI: Brain-State Switch Panel/BrainChannelpopup = Coherence\n"),
              std::string::npos);
    EXPECT_NE(output.find("GUI: Brain-State Switch Panel/PL1Field = 86.486\n"), std::string::npos);
    EXPECT_NE(output.find("GUI: Brain-State Switch Panel/BS2popup = Play iTunes when over WarningValue\n"),
              std::string::npos);
    auto image = platform::readPNG(png.string());
    ASSERT_TRUE(image) << "no screenshot at " << png;
    EXPECT_EQ(image->width, shot.width);
    EXPECT_EQ(image->height, shot.height);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SwitchPanelScreen, ::testing::ValuesIn(kScreenSizes),
                         [](const auto& info) { return info.param.name(); });
