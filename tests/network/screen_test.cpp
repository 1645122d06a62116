// The phone link window, the service browser and the URL loader on a virtual X screen, at 1280 x 800 and
// 1024 x 768; the screenshots are saved in the test's output folder for a look. Skips without Xvfb.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/quartz/canvas2d.h"
#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"

namespace fs = std::filesystem;

class LinkScreen : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(LinkScreen, PhoneLinkWindowAndBrowserShowTheirState) {
    if (auto why = whyNoScreenRun()) GTEST_SKIP() << *why;
    const fs::path xelo = builtProgram();
    const ScreenSize shot = GetParam();
    const std::string size = shot.name();
    const fs::path dir = testOutputFolder("network");
    const fs::path png = dir / ("phone-link-" + size + ".png");
    const fs::path loaderPng = dir / ("url-loader-" + size + ".png");
    const fs::path commands = dir / ("phone-link-" + size + ".commands");
    fs::remove(png);
    fs::remove(loaderPng);
    std::ofstream(commands) << "frames 10\n"
                               "close \"Control Panel\"\n"
                               "close \"Device\"\n"
                               "load AMDrawerSoundXA\n"
                               "frames 20\n"
                               "print \"iPhone Server\" displayHeresoundName\n"
                               "print \"iPhone Server\" displayHereConnectionName\n"
                               "load BrowserView\n"
                               "frames 90\n"
                               "windows\n"
                               "screenshot \"" +
                                   png.string() +
                                   "\"\n"
                                   "close \"iPhone Server\"\n"
                                   "close \"Phone Link Services\"\n"
                                   "load URLLoader\n"
                                   "frames 20\n"
                                   "print \"URL Loader\" method\n"
                                   "screenshot \"" +
                                   loaderPng.string() +
                                   "\"\n"
                                   "quit\n";
    const fs::path home = dir / ("home-" + size);
    fs::remove_all(home);
    fs::create_directories(home / "runtime");
    fs::permissions(home / "runtime", fs::perms::owner_all);
    const std::string command =
        "cd " + shellQuoted(dir.string()) + " && HOME=" + shellQuoted(home.string()) +
        " XDG_CONFIG_HOME=" + shellQuoted((home / "config").string()) +
        " XDG_DATA_HOME=" + shellQuoted((home / "data").string()) +
        " XDG_RUNTIME_DIR=" + shellQuoted((home / "runtime").string()) +
        " XELO_SERVICE_DIRECTORY=loopback XELO_GUI_SCRIPT=" + shellQuoted(commands.string()) +
        " XELO_HEADLESS=0 timeout 120 xvfb-run -a -n " +
        std::to_string(100 + (::getpid() + shot.height) % 800) + " -s '-screen 0 " + size + "x24' " +
        shellQuoted(xelo.string()) + " --verbose --simulate 2>&1";
    int status = -1;
    const std::string output = runCommand(command, status);
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(output.find("GUI: window iPhone Server\n"), std::string::npos);
    EXPECT_NE(output.find("GUI: window Phone Link Services\n"), std::string::npos);
    EXPECT_NE(output.find("GUI: iPhone Server/displayHeresoundName = ON iPhone Auto Connection\n"),
              std::string::npos);
    EXPECT_NE(output.find("netServiceDidPublish"), std::string::npos);
    EXPECT_NE(output.find("GUI: URL Loader/method = "), std::string::npos);
    for (const fs::path& file : {png, loaderPng}) {
        auto image = platform::readPNG(file.string());
        ASSERT_TRUE(image) << "no screenshot at " << file;
        EXPECT_EQ(image->width, shot.width);
        EXPECT_EQ(image->height, shot.height);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, LinkScreen, ::testing::ValuesIn(kScreenSizes),
                         [](const auto& info) { return info.param.name(); });
