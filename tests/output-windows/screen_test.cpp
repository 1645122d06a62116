// The level-publish set-up window, opened from the Port menu of the running program on a
// virtual X screen at 1280 x 800 and 1024 x 768, after clicks on two of its switches; the
// PNGs stay in the build folder for a look. Skips without Xvfb.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>

#include "platform/quartz/canvas2d.h"
#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"

namespace fs = std::filesystem;

class LevelWindowScreen : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(LevelWindowScreen, TheWindowShowsItsSwitchesAndTakesAClick) {
    if (!xvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
    const fs::path xelo = fs::path(XELO_BINARY_DIR) / "desktop" / "app" / "xelo";
    if (!fs::exists(xelo)) GTEST_SKIP() << "the program is not built";
    const ScreenSize shot = GetParam();
    const fs::path dir = testOutputFolder("output-windows");
    const fs::path png = dir / ("publish-levels-" + shot.name() + ".png");
    fs::remove(png);
    int status = -1;
    const std::string output = runXeloOnScreen(dir.string(), "publish", shot.width, shot.height,
                                               "frames 10\n"
                                               "close \"Control Panel\"\n"
                                               "close \"Device\"\n"
                                               "menu \"Port\" \"Publish Set-up...\"\n"
                                               "frames 6\n"
                                               "click \"Publish Levels\" setLRV\n"
                                               "click \"Publish Levels\" setBS2\n"
                                               "frames 6\n"
                                               "windows\n"
                                               "print \"Publish Levels\" setLRV\n"
                                               "print \"Publish Levels\" setBS2\n"
                                               "print \"Publish Levels\" popupXelochannel\n"
                                               "screenshot \"" +
                                                   png.string() +
                                                   "\"\n"
                                                   "quit\n",
                                               "", status);
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(output.find("GUI: window Publish Levels\n"), std::string::npos);
    EXPECT_NE(output.find("GUI: Publish Levels/setLRV = 1\n"), std::string::npos);
    EXPECT_NE(output.find("GUI: Publish Levels/setBS2 = 1\n"), std::string::npos);
    EXPECT_NE(output.find("GUI: Publish Levels/popupXelochannel = CH 1 (L)\n"), std::string::npos);
    auto image = platform::readPNG(png.string());
    ASSERT_TRUE(image) << "no screenshot at " << png;
    EXPECT_EQ(image->width, shot.width);
    EXPECT_EQ(image->height, shot.height);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LevelWindowScreen, ::testing::ValuesIn(kScreenSizes),
                         [](const auto& info) { return info.param.name(); });
