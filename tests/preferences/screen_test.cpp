// The Preferences window on a virtual X screen at 1280 x 800 and 1024 x 768, on its
// analysis, display and preset tabs; the screenshots are saved in the test's output folder for a
// look. Skips without Xvfb.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/quartz/canvas2d.h"
#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"

namespace fs = std::filesystem;

namespace {
// The tabs chosen in turn, each with the title the window takes.
struct Tab {
    const char* identifier;
    const char* title;
};
constexpr Tab kTabs[] = {{"4", "Analyze"}, {"5", "Display"}, {"2", "PreSet"}};
}  // namespace

class PreferencesScreen : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(PreferencesScreen, AnalysisDisplayAndPresetTabsShowTheirPanes) {
    if (auto why = whyNoScreenRun()) GTEST_SKIP() << *why;
    const fs::path xelo = builtProgram();
    const ScreenSize shot = GetParam();
    const std::string size = shot.name();
    const fs::path dir = testOutputFolder("preferences");
    const fs::path commands = dir / ("preferences-" + size + ".commands");
    // The launch windows go; a Preferences window of its own opens on tab 1 and moves
    // from tab to tab, as clicks on the tabs do.
    std::string script =
        "frames 10\n"
        "close \"Control Panel\"\n"
        "close \"Device\"\n"
        "close \"Preferences\"\n"
        "frames 5\n"
        "load Preferences\n"
        "frames 10\n";
    std::string title = "Preferences";
    for (const Tab& tab : kTabs) {
        const fs::path png = dir / ("preferences-tab" + std::string(tab.identifier) + "-" + size + ".png");
        fs::remove(png);
        script +=
            "tab \"" + title + "\" " + tab.identifier + "\nframes 20\nscreenshot \"" + png.string() + "\"\n";
        title = tab.title;
    }
    script +=
        "print \"PreSet\" displayHereFrequencyResolution\n"
        "print \"PreSet\" displayHerepColorGain\n"
        "windows\n"
        "quit\n";
    std::ofstream(commands) << script;
    const fs::path home = dir / ("home-" + size);
    fs::remove_all(home);
    fs::create_directories(home / "runtime");
    fs::permissions(home / "runtime", fs::perms::owner_all);
    const std::string command = "cd " + shellQuoted(dir.string()) + " && HOME=" + shellQuoted(home.string()) +
                                " XDG_CONFIG_HOME=" + shellQuoted((home / "config").string()) +
                                " XDG_DATA_HOME=" + shellQuoted((home / "data").string()) +
                                " XDG_RUNTIME_DIR=" + shellQuoted((home / "runtime").string()) +
                                " XELO_GUI_SCRIPT=" + shellQuoted(commands.string()) +
                                " XELO_HEADLESS=0 timeout 120 xvfb-run -a -n " +
                                std::to_string(100 + (::getpid() + shot.height) % 800) + " -s '-screen 0 " +
                                size + "x24' " + shellQuoted(xelo.string()) + " --simulate 2>&1";
    int status = -1;
    const std::string output = runCommand(command, status);
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(output.find("GUI: window PreSet\n"), std::string::npos) << "the title follows the tab";
    EXPECT_NE(output.find("GUI: PreSet/displayHereFrequencyResolution = 0.46875\n"), std::string::npos);
    EXPECT_NE(output.find("GUI: PreSet/displayHerepColorGain = 1.88\n"), std::string::npos);
    for (const Tab& tab : kTabs) {
        const fs::path png = dir / ("preferences-tab" + std::string(tab.identifier) + "-" + size + ".png");
        auto image = platform::readPNG(png.string());
        ASSERT_TRUE(image) << "no screenshot at " << png;
        EXPECT_EQ(image->width, shot.width);
        EXPECT_EQ(image->height, shot.height);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, PreferencesScreen, ::testing::ValuesIn(kScreenSizes),
                         [](const auto& info) { return info.param.name(); });
