// The EEG copy's four drawers open on a virtual X screen, saved as PNGs at two screen
// sizes. Skips when Xvfb is not installed.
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

TEST(DrawerScreen, FourDrawersOpenAtTwoScreenSizes) {
    if (!xvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
    for (auto [width, height] : {std::pair{1280, 800}, std::pair{1024, 768}}) {
        std::string size = std::to_string(width) + "x" + std::to_string(height);
        SCOPED_TRACE(size);
        fs::path shot = testOutputPath("display-kit", "drawers-" + size + ".png");
        fs::path commands = testOutputPath("display-kit", "drawers-" + size + ".commands");
        fs::remove(shot);
        std::ofstream(commands) << "frames 10\nscreenshot \"" << shot.string() << "\"\nquit\n";
        int status = -1;
        std::string output =
            runCommand("XELO_GUI_SCRIPT=" + shellQuoted(commands.string()) +
                           " XELO_HEADLESS=0 timeout 60 xvfb-run -a -n " +
                           std::to_string(100 + (::getpid() + width) % 800) + " -s '-screen 0 " + size +
                           "x24' " + shellQuoted(XELO_DISPLAY_KIT_SCREEN) + " 2>&1",
                       status);
        SCOPED_TRACE(output);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        auto image = platform::readPNG(shot.string());
        ASSERT_TRUE(image) << "no screenshot at " << shot;
        EXPECT_EQ(image->width, width);
        EXPECT_EQ(image->height, height);
        // The four light drawers around the dark ramps: left 230 x 360, bottom 220 x 100,
        // two right ones of 150 wide.
        int light = 0;
        for (int y = 0; y < image->height; ++y)
            for (int x = 0; x < image->width; ++x) {
                auto p = image->at(x, y);
                if (p[0] > 220 && p[1] > 220 && p[2] > 220) ++light;
            }
        EXPECT_GT(light, 230 * 330 + 220 * 90 + 2 * 150 * 110);
    }
}
