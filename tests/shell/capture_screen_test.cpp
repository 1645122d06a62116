// The capture windows on a virtual X screen at 1280 x 800 and 1024 x 768: a real grab of
// the screen opens the image window and its grab image window, the selection auto-save
// opens the selection frame, and the video mixer command opens the input event monitor.
// The screenshots are saved in the test's output folder for a look. Skips without Xvfb.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>

#include "platform/quartz/canvas2d.h"
#include "tests/support/gui_output.h"
#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"

namespace fs = std::filesystem;

class CaptureScreen : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(CaptureScreen, GrabWindowsSelectionFrameAndEventMonitor) {
    if (!xvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
    const ScreenSize shot = GetParam();
    const fs::path dir = testOutputFolder("shell");
    const fs::path grab = dir / ("capture-grab-" + shot.name() + ".png");
    const fs::path frame = dir / ("capture-frame-" + shot.name() + ".png");
    const fs::path monitor = dir / ("capture-monitor-" + shot.name() + ".png");
    for (const fs::path& p : {grab, frame, monitor}) fs::remove(p);
    const std::string commands =
        "frames 10\n"
        "close \"Control Panel\"\n"
        "close \"Device\"\n"
        "menu \"Capture\" \"Grab Screen\"\n"
        "frames 10\n"
        "windows\n"
        "print \"Imaging and Save\" outputPath\n"
        "screenshot \"" +
        grab.string() +
        "\"\n"
        "menu \"Capture\" \"Auto-Save Selection Images\"\n"
        "frames 10\n"
        "windows\n"
        "screenshot \"" +
        frame.string() +
        "\"\n"
        "click \"Selection Frame\" Close\n"
        "frames 5\n"
        "menu \"Window\" \"Other Windows\" \"Video Mixer\"\n"
        "frames 10\n"
        "print \"Event Monitor\" MOMO\n"
        "windows\n"
        "close \"Video Mixer\"\n"
        "frames 3\n"
        "click \"Event Monitor\" MOMO\n"
        "frames 5\n"
        "print \"Event Monitor\" MOMO\n"
        "windows\n"
        "screenshot \"" +
        monitor.string() +
        "\"\n"
        "quit\n";
    int status = -1;
    const std::string output =
        runXeloOnScreen(dir.string(), "capture", shot.width, shot.height, commands, "--simulate", status);
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(listsWindow(output, "Imaging and Save"));
    EXPECT_TRUE(listsWindow(output, "Grab Image"));
    EXPECT_NE(output.find("GUI: Imaging and Save/outputPath = GrabOutput1.jpg\n"), std::string::npos);
    EXPECT_TRUE(fs::exists(dir / ("home-capture-" + shot.name()) / "Desktop" / "GrabOutput1.jpg"));
    EXPECT_TRUE(listsWindow(output, "Selection Frame"));
    EXPECT_TRUE(listsWindow(output, "Event Monitor"));
    EXPECT_NE(output.find("CmdHandler called - cmd.commandID is MOMO\nok adding event type\n"),
              std::string::npos);
    EXPECT_TRUE(listsWindow(output, "Video Mixer"));
    for (const fs::path& p : {grab, frame, monitor}) {
        auto image = platform::readPNG(p.string());
        ASSERT_TRUE(image) << "no screenshot at " << p;
        EXPECT_EQ(image->width, shot.width);
        EXPECT_EQ(image->height, shot.height);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, CaptureScreen, ::testing::ValuesIn(kScreenSizes),
                         [](const auto& info) { return info.param.name(); });
