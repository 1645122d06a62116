// Starts the program on a virtual X screen of each size it is tried on, clicks through the
// GUI as a user would and saves screenshots in the test's output folder. Skips without Xvfb.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/quartz/canvas2d.h"
#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// What the screen run does: the launch windows first (the transport panel's Pause clicked
// through the GUI) and the new brain note; then every window closed with its close box and one
// opened again from the menu bar, which has a window of its own while no other window shows it;
// the check window of every kind of view; and Quit from the menu bar.
std::string script(const std::string& panesShot, const std::string& checkShot) {
    return "frames 10\n"
           "windows\n"
           "geometry\n"
           "title \"Control Panel\" setPause\n"
           "print \"Device\" displayINPortHere\n"
           "click \"Control Panel\" setPause\n"
           "frames 3\n"
           "title \"Control Panel\" setPause\n"
           "print \"Control Panel\" setPause\n"
           "screenshot \"" +
           panesShot +
           "\"\n"
           "closebox \"Rawwave Window\"\n"
           "frames 3\n"
           "closebox \"Untitled\"\n"
           "frames 3\n"
           "closebox \"Control Panel\"\n"
           "frames 3\n"
           "closebox \"Device\"\n"
           "frames 3\n"
           "note closed\n"
           "windows\n"
           "menu \"Preferences\" \"Device\"\n"
           "frames 3\n"
           "note reopened\n"
           "windows\n"
           "closebox \"Device\"\n"
           "frames 3\n"
           "load XeloGuiCheck\n"
           "frames 10\n"
           "click \"GUI Check\" press\n"
           "frames 3\n"
           "click \"GUI Check\" loop\n"
           "frames 3\n"
           "print \"GUI Check\" status\n"
           "print \"GUI Check\" loop\n"
           "screenshot \"" +
           checkShot +
           "\"\n"
           "closebox \"GUI Check\"\n"
           "frames 3\n"
           "menu \"Xelo\" \"Quit Xelo\"\n"
           "frames 120\n"
           "note the quit item did not end the program\n"
           "quit\n";
}

struct Frame {
    double x, y, width, height;  // top-left origin
};

// "GUI: frame TITLE X Y W H" lines.
std::map<std::string, Frame> frames(const std::string& output) {
    std::map<std::string, Frame> out;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        static const std::string kPrefix = "GUI: frame ";
        if (line.compare(0, kPrefix.size(), kPrefix) != 0) continue;
        std::string rest = line.substr(kPrefix.size());
        Frame f{};
        // The title may hold spaces: the four numbers are the last words.
        size_t end = rest.size();
        double* values[4] = {&f.height, &f.width, &f.y, &f.x};
        for (double* v : values) {
            const size_t space = rest.rfind(' ', end - 1);
            *v = std::atof(rest.substr(space + 1, end - space - 1).c_str());
            end = space;
        }
        out[rest.substr(0, end)] = f;
    }
    return out;
}

// Output between two markers of the run.
std::string between(const std::string& output, const std::string& from, const std::string& to) {
    const size_t a = output.find(from);
    if (a == std::string::npos) return {};
    const size_t b = to.empty() ? std::string::npos : output.find(to, a);
    return output.substr(a, b == std::string::npos ? std::string::npos : b - a);
}

class XvfbScreen : public ::testing::TestWithParam<ScreenSize> {
  protected:
    void SetUp() override {
        if (!xvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
        const ScreenSize size = GetParam();
        const fs::path dir = testOutputFolder("gui");
        panesShot = dir / ("xelo-screen-" + size.name() + ".png");
        checkShot = dir / ("xelo-gui-check-" + size.name() + ".png");
        fs::path commands = dir / ("xelo-screen-" + size.name() + ".commands");
        fs::remove(panesShot);
        fs::remove(checkShot);
        std::ofstream(commands) << script(panesShot.string(), checkShot.string());
        fs::path xelo = builtProgram();
        if (!fs::exists(xelo)) GTEST_SKIP() << "xelo is not built";
        // A private configuration and data folder, so the run reads no saved settings.
        fs::path home = dir / ("home-" + size.name());
        fs::remove_all(home);
        fs::create_directories(home);
        std::string command = "cd " + shellQuoted(dir.string()) + " && HOME=" + shellQuoted(home.string()) +
                              " XDG_CONFIG_HOME=" + shellQuoted((home / "config").string()) +
                              " XDG_DATA_HOME=" + shellQuoted((home / "data").string()) +
                              " XELO_GUI_SCRIPT=" + shellQuoted(commands.string()) +
                              " XELO_HEADLESS=0 timeout 120 xvfb-run -a -n " +
                              std::to_string(100 + (::getpid() + size.height) % 800) + " -s '-screen 0 " +
                              size.name() + "x24' sh " + shellQuoted(windowManagerScript()) + " " +
                              shellQuoted(xelo.string()) + " --verbose --simulate 2>&1";
        output = runCommand(command, status);
    }

    int status = -1;
    std::string output;
    fs::path panesShot, checkShot;
};

}  // namespace

TEST_P(XvfbScreen, XeloShowsItsWindowsSideBySideTakesClicksReopensAndQuitsFromTheMenu) {
    const ScreenSize size = GetParam();
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(output.find("No display"), std::string::npos);
    EXPECT_EQ(output.find("GUI: no "), std::string::npos);
    EXPECT_NE(output.find("Xelo ended"), std::string::npos);

    // The launch windows: whole on the screen, the window manager's title bars included, not
    // covering each other.
    EXPECT_NE(output.find("GUI: window Control Panel\n"), std::string::npos);
    EXPECT_NE(output.find("GUI: window Device\n"), std::string::npos);
    const auto placed = frames(output);
    ASSERT_EQ(placed.count("Control Panel"), 1u);
    ASSERT_EQ(placed.count("Device"), 1u);
    const Frame panel = placed.at("Control Panel"), device = placed.at("Device");
    for (const Frame& f : {panel, device}) {
        EXPECT_GE(f.x, 0);
        EXPECT_GE(f.y, 0);
        EXPECT_LE(f.x + f.width, size.width);
        EXPECT_LE(f.y + f.height, size.height);
    }
    // Side by side, or one below the other where the screen is too narrow for both.
    EXPECT_TRUE(panel.x + panel.width <= device.x || device.x + device.width <= panel.x ||
                panel.y + panel.height <= device.y || device.y + device.height <= panel.y);
    // The port pane set itself up: its status field shows the port count.
    EXPECT_NE(output.find("GUI: Device/displayINPortHere = total Port number"), std::string::npos);
    // Running before the click, paused after it: the title comes from the transport state.
    const size_t before = output.find("GUI: Control Panel/setPause title = ?\n");
    const size_t after = output.find("GUI: Control Panel/setPause title = :\n");
    EXPECT_NE(before, std::string::npos);
    EXPECT_NE(after, std::string::npos);
    EXPECT_LT(before, after);
    EXPECT_NE(output.find("GUI: Control Panel/setPause = 1\n"), std::string::npos);

    auto image = readPNG(panesShot.string());
    ASSERT_TRUE(image) << "no screenshot at " << panesShot;
    EXPECT_EQ(image->width, size.width);
    EXPECT_EQ(image->height, size.height);
    // Each window's light background where it was placed, not the dark screen.
    auto light = [&](const Frame& f) {
        int n = 0, all = 0;
        for (int y = static_cast<int>(f.y) + 30; y < f.y + f.height - 4; y += 4)
            for (int x = static_cast<int>(f.x) + 4; x < f.x + f.width - 4; x += 4, ++all) {
                auto p = image->at(x, y);
                if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++n;
            }
        return all > 0 ? static_cast<double>(n) / all : 0.0;
    };
    EXPECT_GT(light(panel), 0.5);
    EXPECT_GT(light(device), 0.5);

    // Closed with their close boxes, both can be opened again from the menu bar.
    const std::string closed = between(output, "GUI: note closed", "GUI: note reopened");
    EXPECT_EQ(closed.find("GUI: window "), std::string::npos) << closed;
    const std::string reopened = between(output, "GUI: note reopened", "GUI check");
    EXPECT_NE(reopened.find("GUI: window Device\n"), std::string::npos) << reopened;

    // The check window, with every kind of view.
    EXPECT_NE(output.find("GUI check: pressed 1\n"), std::string::npos);
    EXPECT_NE(output.find("GUI: GUI Check/status = Pressed 1\n"), std::string::npos);
    EXPECT_NE(output.find("GUI: GUI Check/loop = 1\n"), std::string::npos);
    image = readPNG(checkShot.string());
    ASSERT_TRUE(image) << "no screenshot at " << checkShot;
    // The OpenGL view's red torus, where the check window puts its view.
    int red = 0;
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) {
            auto p = image->at(x, y);
            if (p[0] > 120 && p[1] < 60 && p[2] < 60) ++red;
        }
    EXPECT_GT(red, 2000);

    // Every window closed, Quit from the menu bar ended the program.
    EXPECT_EQ(output.find("GUI: note the quit item did not end the program"), std::string::npos);
    EXPECT_NE(output.find("applicationWillTerminate"), std::string::npos);
}

// One run of the program per screen size; each saves its own screenshots.
INSTANTIATE_TEST_SUITE_P(Sizes, XvfbScreen, ::testing::ValuesIn(kScreenSizes),
                         [](const auto& info) { return info.param.name(); });
