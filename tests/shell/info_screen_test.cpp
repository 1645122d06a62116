// The windows that said nothing before, on a virtual X screen at 1280 x 800 and 1024 x 768,
// each opened from its menu: About, Tolva Brain, the dot and drawer windows, a new brain note
// and the Preferences window's External Port tab. None may fail to load; the screenshots are
// saved in the test's output folder for a look. Skips without Xvfb.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "platform/quartz/canvas2d.h"
#include "tests/support/gui_output.h"
#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"

namespace fs = std::filesystem;

class InfoScreen : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(InfoScreen, EachWindowOpensFromItsMenu) {
    if (auto why = whyNoScreenRun()) GTEST_SKIP() << *why;
    const ScreenSize shot = GetParam();
    const fs::path dir = testOutputFolder("shell");
    struct Shot {
        const char* menu;    // the menu path, quoted words
        const char* window;  // the title of the window it opens
        const char* file;
    } shots[] = {
        {"\"Xelo\" \"About Xelo\"", "About Xelo", "about"},
        {"\"Window\" \"Other Windows\" \"Tolva Brain\"", "Tolva Brain", "tolva-brain"},
        {"\"Window\" \"Other Windows\" \"Dot Window\"", "Dot", "dot"},
        {"\"Window\" \"Other Windows\" \"Drawer Window\"", "Drawer", "drawer"},
        {"\"File\" \"New\"", "Untitled", "new-note"},  // the launch note went above
        {"\"Preferences\" \"External Port\"", "External Port", "external-port"},
    };
    // The launch windows go first: this test looks at the windows, not at their stacking.
    std::string commands =
        "frames 10\n"
        "close \"Control Panel\"\n"
        "close \"Device\"\n"
        "close \"Rawwave Window\"\n"
        "close \"Untitled\"\n"
        "frames 4\n";
    for (const Shot& s : shots) {
        const fs::path png = dir / (std::string(s.file) + "-" + shot.name() + ".png");
        fs::remove(png);
        commands += std::string("menu ") + s.menu + "\nframes 10\n";
        if (std::string(s.window) == "Drawer") commands += "click \"Drawer\" toggleDrawer\nframes 20\n";
        commands +=
            "windows\ngeometry\nscreenshot \"" + png.string() + "\"\nclose \"" + s.window + "\"\nframes 4\n";
    }
    commands += "quit\n";
    int status = -1;
    const std::string output =
        runXeloOnScreen(dir.string(), "info", shot.width, shot.height, commands, "--simulate", status);
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(output.find("Failed to load"), std::string::npos);
    EXPECT_EQ(output.find("GUI: no "), std::string::npos);
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.window);
        EXPECT_TRUE(listsWindow(output, s.window));
        auto image = platform::readPNG((dir / (std::string(s.file) + "-" + shot.name() + ".png")).string());
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, shot.width);
    }
    // The drawer opened beside its window.
    EXPECT_NE(output.find("GUI: drawer Drawer "), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Sizes, InfoScreen, ::testing::ValuesIn(kScreenSizes),
                         [](const auto& info) { return info.param.name(); });
