// The menus as a user reaches them through real X events, with the launch windows in place
// (the floating control panel under the left menus): on a virtual screen at 1280 x 800 and
// 1024 x 768 beside the program, the pointer clicks each menu's title and one item of it
// (submenus opened under the pointer on the way); the item's action runs. Help > Download...
// with no update server then shows its alert, drawn at once, and the Return key answers it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"
#include "tests/support/virtual_display.h"
#include "tests/support/x_user.h"

namespace fs = std::filesystem;

namespace {

// One item of each menu whose action leaves the screen as it is for the next (the
// edit menus only open: without a selection their items are off).
const std::vector<std::vector<std::string>> kChoices = {
    {"Xelo", "About Xelo"},
    {"File", "New"},
    {"Edit"},
    {"Arrange"},
    {"Transport", "Pause"},
    {"Recording", "Pause Movie and Brain wave"},
    {"Buffer", "1 Hour"},
    {"Port", "Distribute OFF"},
    {"Brain Note", "Arrow Tool"},
    {"Test Signal", "EEG Rhythm", "Alpha 10 Hz"},
    {"Preferences", "Analyze"},
    {"Window", "Bargraph Window"},
    {"Capture", "Pause Auto-Save"},
    {"MIDI", "Time Stamps"},
    {"Sound", "Reset Sound Bank"},
    {"Layout", "All Windows 1024"},
    {"Help", "Download..."},
};

std::string quoted(const std::vector<std::string>& path, size_t count) {
    std::string out;
    for (size_t i = 0; i < count; ++i) out += " \"" + path[i] + "\"";
    return out;
}

class MenuPointer : public ::testing::TestWithParam<ScreenSize> {
  protected:
    void SetUp() override {
        shot = GetParam();
        server = std::make_unique<VirtualDisplay>(shot.width, shot.height);
        if (!server->running()) GTEST_SKIP() << "Xvfb is not available";
        dir = testOutputFolder("shell") / "menu-pointer" / shot.name();
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    std::string flag(int n) const { return (dir / ("step" + std::to_string(n))).string(); }
    static void raise(const std::string& path) { std::ofstream(path).close(); }

    ScreenSize shot{};
    std::unique_ptr<VirtualDisplay> server;
    fs::path dir;
};

}  // namespace

TEST_P(MenuPointer, EveryMenuOpensOverTheLaunchWindowsAndAnItemOfEachIsChosen) {
    // The script says where each title and item is once it is drawn, and waits for the test's
    // click before going on.
    std::string commands = "frames 40\n";
    int n = 0;
    for (size_t m = 0; m < kChoices.size(); ++m) {
        const auto& path = kChoices[m];
        commands += "note \"menu " + std::to_string(m) + "\"\n";
        for (size_t depth = 1; depth <= path.size(); ++depth) {
            commands += "where" + quoted(path, depth) + "\nwaitfile \"" + flag(++n) + "\"\n";
            // A title a narrow window folds under its last title is then pointed at in that menu.
            if (depth == 1) commands += "whereentry" + quoted(path, 1) + "\nwaitfile \"" + flag(++n) + "\"\n";
        }
        // A menu only opened is closed by a click on no window (the test's).
        if (path.size() == 1) commands += "waitfile \"" + flag(++n) + "\"\n";
        commands += "frames 6\n";
    }
    commands += "asked\nwaitfile \"" + flag(++n) + "\"\nframes 6\nnote \"answered\"\nscreenshot \"" +
                (dir / "end.png").string() + "\"\nquit\n";
    XeloBeside xelo(dir.string(), "menus", server->name(), commands, "--simulate");
    XUser user(server->name());
    ASSERT_TRUE(user.connected());
    // Every window is one of its own, placed in the screen's coordinates.
    ASSERT_NE(user.findWindow("Device", 60), 0u);
    const int originX = 0, originY = 0;

    n = 0;
    for (size_t m = 0; m < kChoices.size(); ++m) {
        const auto& path = kChoices[m];
        const std::string marker = "GUI: note menu " + std::to_string(m) + "\n";
        SCOPED_TRACE(path.back());
        ASSERT_TRUE(xelo.waitFor(marker, 60)) << xelo.output();
        // The point a submenu was opened from by hovering; a loaded program may miss a single
        // move there, as a user's hand would not: the pointer moves on it again while waiting.
        std::optional<std::pair<int, int>> hovered;
        auto waitWhere = [&](const std::string& prefix, double& x, double& y) {
            for (double waited = 0; waited < 30; waited += 0.1) {
                const std::string line = xelo.lineAfter(prefix, marker);
                if (!line.empty() && std::sscanf(line.c_str() + prefix.size(), "%lf %lf", &x, &y) == 2) return;
                if (hovered && static_cast<int>(waited * 10) % 20 == 19) {
                    user.moveTo(hovered->first + 2, hovered->second);
                    user.moveTo(hovered->first, hovered->second);
                }
                XUser::pause(0.1);
            }
        };
        for (size_t depth = 1; depth <= path.size(); ++depth) {
            const std::string prefix = "GUI: where " + path[depth - 1] + " ";
            double x = 0, y = 0;
            waitWhere(prefix, x, y);
            ASSERT_GT(x, 0) << xelo.output();
            const int rx = static_cast<int>(x) + originX, ry = static_cast<int>(y) + originY;
            // Titles and the last item are clicked; a submenu on the way opens under the pointer.
            if (depth == 1) {
                // A title opens its menu (a title folded under "»" the folded titles' menu),
                // once the menu chosen from before has gone.
                user.waitPopup(false, 8);
                ASSERT_TRUE(user.clickUntilPopup(rx, ry, true)) << "no menu opened\n" << xelo.output();
                hovered.reset();
            } else if (depth == path.size()) {
                user.click(rx, ry);
                hovered.reset();
            } else {
                user.moveTo(rx, ry);
                hovered = std::make_pair(rx, ry);
            }
            raise(flag(++n));
            if (depth == 1) {
                const std::string entry = "GUI: where entry " + path[0] + " ";
                double ex = 0, ey = 0;
                waitWhere(entry, ex, ey);
                ASSERT_GT(ex, 0) << xelo.output();
                if (!xelo.lineAfter("GUI: folded " + path[0], marker).empty()) {
                    user.moveTo(static_cast<int>(ex) + originX, static_cast<int>(ey) + originY);
                    hovered = std::make_pair(static_cast<int>(ex) + originX, static_cast<int>(ey) + originY);
                }
                raise(flag(++n));
            }
        }
        if (path.size() == 1) {
            ASSERT_TRUE(user.clickUntilPopup(originX + 2, originY + shot.height - 4, false))
                << "the menu stayed open\n" << xelo.output();
            raise(flag(++n));
        }
    }
    ASSERT_TRUE(xelo.waitFor("GUI: asked ", 120)) << xelo.output();
    XUser::pause(0.3);
    user.key(XK_Return);
    raise(flag(++n));
    const int status = xelo.finish(60);
    const std::string output = xelo.output();
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(output.find("GUI: no "), std::string::npos);
    for (const auto& path : kChoices) {
        if (path.size() > 1) {
            EXPECT_NE(output.find("GUI: chose " + path.back() + "\n"), std::string::npos) << path.back();
        }
    }
    // The alert with no update server set: it says so (nothing was entered that could be
    // invalid), drawn at once, answered by Return.
    const std::string question = "GUI: question No update address is set drawn after ";
    const size_t asked = output.find(question);
    ASSERT_NE(asked, std::string::npos);
    EXPECT_EQ(output.find("GUI: question Invalid or unsupported URL"), std::string::npos);
    EXPECT_LT(std::atof(output.c_str() + asked + question.size()), 500);
    EXPECT_NE(output.find("GUI: note answered"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Sizes, MenuPointer, ::testing::ValuesIn(kScreenSizes),
                         [](const auto& info) { return info.param.name(); });
