// The main menu on a virtual X screen at 1280 x 800 and 1024 x 768: a buffer length and a
// test rhythm (two submenus deep) chosen from the menu bar, the go-to-time dialog opened and
// cancelled, and screenshots with the "Buffer" menu and the test rhythms open. The PNGs stay
// in the test's output folder for a look. Skips without Xvfb.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>

#include "platform/quartz/canvas2d.h"
#include "tests/support/gui_output.h"
#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"

namespace fs = std::filesystem;

class MenuScreen : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(MenuScreen, ItemsAreChosenFromTheMenuBarAndTheirTicksShow) {
    if (auto why = whyNoScreenRun()) GTEST_SKIP() << *why;
    const ScreenSize shot = GetParam();
    const fs::path dir = testOutputFolder("shell");
    const fs::path buffer = dir / ("menu-buffer-" + shot.name() + ".png");
    const fs::path rhythm = dir / ("menu-test-signal-" + shot.name() + ".png");
    const fs::path windows = dir / ("menu-window-" + shot.name() + ".png");
    for (const fs::path& p : {buffer, rhythm, windows}) fs::remove(p);
    int status = -1;
    // The launch windows float over the menus' popups: they go first.
    const std::string output = runXeloOnScreen(dir.string(), "menu", shot.width, shot.height,
                                               "frames 10\n"
                                               "close \"Control Panel\"\n"
                                               "close \"Device\"\n"
                                               "frames 4\n"
                                               "menu \"Buffer\" \"24 Hours\"\n"
                                               "frames 4\n"
                                               "menu \"Test Signal\" \"EEG Rhythm\" \"Alpha 10 Hz\"\n"
                                               "frames 4\n"
                                               "menu \"Transport\" \"Go to Time Point...\"\n"
                                               "frames 6\n"
                                               "windows\n"
                                               "click \"Go to Time Point\" cancel\n"
                                               "frames 4\n"
                                               "note cancelled\n"
                                               "windows\n"
                                               "openmenu \"Buffer\"\n"
                                               "frames 6\n"
                                               "screenshot \"" +
                                                   buffer.string() +
                                                   "\"\n"
                                                   "openmenu \"Test Signal\" \"EEG Rhythm\"\n"
                                                   "frames 6\n"
                                                   "screenshot \"" +
                                                   rhythm.string() +
                                                   "\"\n"
                                                   "openmenu \"Window\" \"Speech\"\n"
                                                   "frames 6\n"
                                                   "screenshot \"" +
                                                   windows.string() +
                                                   "\"\n"
                                                   "quit\n",
                                               "", status);
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(output.find("GUI: no menu"), std::string::npos);
    // The dialog came from its menu item and went with its Cancel button.
    const size_t shown = output.find("GUI: window Go to Time Point\n");
    const size_t cancelled = output.find("GUI: note cancelled");
    ASSERT_NE(shown, std::string::npos);
    ASSERT_NE(cancelled, std::string::npos);
    EXPECT_LT(shown, cancelled);
    EXPECT_EQ(output.find("GUI: window Go to Time Point\n", cancelled), std::string::npos);
    for (const fs::path& p : {buffer, rhythm, windows}) {
        auto image = platform::readPNG(p.string());
        ASSERT_TRUE(image) << p;
        EXPECT_EQ(image->width, shot.width);
        EXPECT_EQ(image->height, shot.height);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, MenuScreen, ::testing::ValuesIn(kScreenSizes),
                         [](const auto& info) { return info.param.name(); });

// The layout preset for a 1280-wide screen, chosen from the "Layout" menu: the windows that
// exist so far (Preferences, raw wave, bar graph, 2D waterfall) at the preset's frames.
TEST_P(MenuScreen, TheLayoutPresetPlacesTheWindowsThatExist) {
    if (auto why = whyNoScreenRun()) GTEST_SKIP() << *why;
    const ScreenSize shot = GetParam();
    const fs::path dir = testOutputFolder("shell");
    const fs::path png = dir / ("layout-1280-" + shot.name() + ".png");
    fs::remove(png);
    int status = -1;
    const std::string output = runXeloOnScreen(dir.string(), "layout", shot.width, shot.height,
                                               "frames 10\n"
                                               "close \"Control Panel\"\n"
                                               "close \"Device\"\n"
                                               "frames 4\n"
                                               "menu \"Layout\" \"All Windows 1280\"\n"
                                               "frames 90\n"
                                               "windows\n"
                                               "geometry\n"
                                               "screenshot \"" +
                                                   png.string() +
                                                   "\"\n"
                                                   "quit\n",
                                               "--simulate", status);
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (const char* window : {"Rawwave Window", "Bargraph Window", "Waterfall Window"})
        EXPECT_TRUE(listsWindow(output, window)) << window;
    // The raw wave's preset frame, (0, 600) and 640 x 400 from the bottom left, reaches above
    // these screens: it opens moved down the least that shows it whole, the window manager's
    // title bar on the screen above it.
    const size_t at = output.find("GUI: frame Rawwave Window ");
    ASSERT_NE(at, std::string::npos);
    double x = -1, y = -1, w = 0, h = 0;
    ASSERT_EQ(std::sscanf(output.c_str() + at, "GUI: frame Rawwave Window %lf %lf %lf %lf", &x, &y, &w, &h), 4);
    EXPECT_LE(x, 1);
    EXPECT_GE(y, 0);
    EXPECT_LE(y, 22);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 400);
    auto image = platform::readPNG(png.string());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, shot.width);
}

// The two time dialogs of the main menu, each opened from its menu item and shown.
TEST_P(MenuScreen, TheTimeDialogsOpenFromTheirItems) {
    if (auto why = whyNoScreenRun()) GTEST_SKIP() << *why;
    const ScreenSize shot = GetParam();
    const fs::path dir = testOutputFolder("shell");
    const fs::path goTo = dir / ("dialog-go-to-time-" + shot.name() + ".png");
    const fs::path length = dir / ("dialog-buffer-length-" + shot.name() + ".png");
    for (const fs::path& p : {goTo, length}) fs::remove(p);
    int status = -1;
    const std::string output = runXeloOnScreen(dir.string(), "dialogs", shot.width, shot.height,
                                               "frames 10\n"
                                               "close \"Control Panel\"\n"
                                               "close \"Device\"\n"
                                               "frames 4\n"
                                               "menu \"Transport\" \"Go to Time Point...\"\n"
                                               "frames 6\n"
                                               "screenshot \"" +
                                                   goTo.string() +
                                                   "\"\n"
                                                   "click \"Go to Time Point\" cancel\n"
                                                   "frames 4\n"
                                                   "menu \"Buffer\" \"Other Length...\"\n"
                                                   "frames 6\n"
                                                   "windows\n"
                                                   "screenshot \"" +
                                                   length.string() +
                                                   "\"\n"
                                                   "click \"Buffer Length\" cancel\n"
                                                   "frames 4\n"
                                                   "quit\n",
                                               "", status);
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(listsWindow(output, "Buffer Length"));
    for (const fs::path& p : {goTo, length}) {
        auto image = platform::readPNG(p.string());
        ASSERT_TRUE(image) << p;
        EXPECT_EQ(image->width, shot.width);
    }
}
