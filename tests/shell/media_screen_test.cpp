// The clipboard viewer and the media browser on a virtual X screen at 1280 x 800 and
// 1024 x 768, each opened from the Window menu: the viewer with a type of the brain note
// the editor copied shown as its dump, the browser with a folder and a file chosen by
// clicks in its columns. The screenshots are saved in the test's output folder for a look.
// Skips without Xvfb.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>

#include "platform/quartz/canvas2d.h"
#include "tests/support/gui_output.h"
#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"

namespace fs = std::filesystem;

class MediaScreen : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(MediaScreen, ClipboardViewerAndMediaBrowser) {
    if (!xvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
    const ScreenSize shot = GetParam();
    const fs::path dir = testOutputFolder("shell");
    const fs::path viewer = dir / ("clipboard-viewer-" + shot.name() + ".png");
    const fs::path browser = dir / ("media-browser-" + shot.name() + ".png");
    for (const fs::path& p : {viewer, browser}) fs::remove(p);
    const std::string commands =
        "frames 10\n"
        "close \"Control Panel\"\n"
        "close \"Device\"\n"
        "menu \"Window\" \"Other Windows\" \"Clipboard Viewer\"\n"
        "frames 10\n"
        "choose \"Clipboard Viewer\" types 0\n"
        "frames 5\n"
        "print \"Clipboard Viewer\" status\n"
        "windows\n"
        "screenshot \"" +
        viewer.string() +
        "\"\n"
        "close \"Clipboard Viewer\"\n"
        "menu \"Window\" \"Other Windows\" \"Media Browser\"\n"
        "frames 10\n"
        "clickin \"Media Browser\" browser 40 98\n"
        "frames 5\n"
        "clickin \"Media Browser\" browser 220 18\n"
        "frames 5\n"
        "windows\n"
        "print \"Media Browser\" inspector\n"
        "screenshot \"" +
        browser.string() +
        "\"\n"
        "quit\n";
    int status = -1;
    const std::string output =
        runXeloOnScreen(dir.string(), "media", shot.width, shot.height, commands, "--simulate", status);
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(listsWindow(output, "Clipboard Viewer"));
    EXPECT_NE(output.find(" bytes: Xelo Brain Note\n"), std::string::npos);
    EXPECT_TRUE(listsWindow(output, "Media Browser"));
    EXPECT_NE(output.find("GUI: Media Browser/inspector = Name: "), std::string::npos);
    for (const fs::path& p : {viewer, browser}) {
        auto image = platform::readPNG(p.string());
        ASSERT_TRUE(image) << "no screenshot at " << p;
        EXPECT_EQ(image->width, shot.width);
        EXPECT_EQ(image->height, shot.height);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, MediaScreen, ::testing::ValuesIn(kScreenSizes),
                         [](const auto& info) { return info.param.name(); });
