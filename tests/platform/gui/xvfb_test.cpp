// Starts the program on a virtual X screen, clicks a control through the GUI and
// saves a screenshot in the build folder. Skips when Xvfb is not installed.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/quartz/canvas2d.h"
#include "tests/support/screen_run.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// What the screen run does: the launch windows first (the transport panel's Pause clicked
// through the GUI), then, with them closed, the check window of every kind of view.
std::string script(const std::string& panesShot, const std::string& checkShot) {
    return "frames 10\n"
           "windows\n"
           "title \"Control Panel\" setPause\n"
           "print \"Device\" displayINPortHere\n"
           "click \"Control Panel\" setPause\n"
           "frames 3\n"
           "title \"Control Panel\" setPause\n"
           "print \"Control Panel\" setPause\n"
           "screenshot \"" +
           panesShot +
           "\"\n"
           "close \"Control Panel\"\n"
           "close \"Device\"\n"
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
           "quit\n";
}

// One run of `xelo --simulate` on a virtual screen, shared by the tests below.
class XvfbScreen : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (!xvfbInstalled()) return;
        available = true;
        fs::path dir = fs::path(XELO_BINARY_DIR) / "test-output" / "gui";
        fs::create_directories(dir);
        panesShot = dir / "xelo-screen.png";
        checkShot = dir / "xelo-gui-check.png";
        fs::path commands = dir / "xelo-screen.commands";
        fs::remove(panesShot);
        fs::remove(checkShot);
        std::ofstream(commands) << script(panesShot.string(), checkShot.string());
        fs::path xelo = fs::path(XELO_BINARY_DIR) / "desktop" / "app" / "xelo";
        if (!fs::exists(xelo)) return;
        // A private configuration and data folder, so the run reads no saved settings.
        fs::path home = dir / "home";
        fs::remove_all(home);
        fs::create_directories(home);
        std::string command = "cd '" + dir.string() + "' && HOME='" + home.string() + "' XDG_CONFIG_HOME='" +
                              (home / "config").string() + "' XDG_DATA_HOME='" + (home / "data").string() +
                              "' XELO_GUI_SCRIPT='" + commands.string() +
                              "' XELO_HEADLESS=0 timeout 120 xvfb-run -a -n " +
                              std::to_string(100 + ::getpid() % 800) + " -s '-screen 0 1920x1080x24' '" +
                              xelo.string() + "' --verbose --simulate 2>&1";
        output = runCommand(command, status);
    }

    void SetUp() override {
        if (!available) GTEST_SKIP() << "Xvfb is not installed";
    }

    static inline bool available = false;
    static inline int status = -1;
    static inline std::string output;
    static inline fs::path panesShot, checkShot;
};

}  // namespace

// One test, one run of the program: parallel test processes would share the screenshots.
TEST_F(XvfbScreen, XeloShowsItsWindowsTakesClicksAndSavesScreenshots) {
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(output.find("No display"), std::string::npos);
    EXPECT_EQ(output.find("GUI: no "), std::string::npos);
    EXPECT_NE(output.find("Xelo ended"), std::string::npos);

    // The launch windows.
    EXPECT_NE(output.find("GUI: window Control Panel\n"), std::string::npos);
    EXPECT_NE(output.find("GUI: window Device\n"), std::string::npos);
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
    EXPECT_EQ(image->width, 1920);
    EXPECT_EQ(image->height, 1080);
    // Both windows' light backgrounds where they were placed, not the dark screen.
    auto light = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; y += 4)
            for (int x = x0; x < x1; x += 4) {
                auto p = image->at(x, y);
                if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++n;
            }
        return n;
    };
    EXPECT_GT(light(40, 100, 640, 600), 5000);     // the Control Panel
    EXPECT_GT(light(700, 100, 1700, 640), 10000);  // the Device pane

    // The check window, with every kind of view, once the launch windows are closed.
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
}
