// Starts the program on a virtual X screen, clicks a control through the GUI and
// saves a screenshot in the build folder. Skips when Xvfb is not installed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/quartz/canvas2d.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {
bool onPath(const char* program) {
    for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"})
        if (fs::exists(fs::path(dir) / program)) return true;
    return false;
}

std::string run(const std::string& command, int& status) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
    status = ::pclose(pipe);
    return out;
}

// The screen steps; later windows (port pane, transport panel) add their own lines.
std::string script(const std::string& screenshot) {
    return "frames 5\n"
           "load XeloGuiCheck\n"
           "frames 10\n"
           "click \"GUI Check\" press\n"
           "frames 3\n"
           "click \"GUI Check\" loop\n"
           "frames 3\n"
           "print \"GUI Check\" status\n"
           "print \"GUI Check\" loop\n"
           "screenshot \"" + screenshot + "\"\n"
           "quit\n";
}
}  // namespace

TEST(XvfbScreen, XeloShowsWindowsTakesClicksAndSavesAScreenshot) {
    if (!onPath("xvfb-run") || !onPath("Xvfb") || !onPath("xauth")) GTEST_SKIP() << "Xvfb is not installed";
    fs::path dir = fs::path(XELO_BINARY_DIR) / "test-output" / "gui";
    fs::create_directories(dir);
    fs::path shot = dir / "xelo-screen.png";
    fs::path commands = dir / "xelo-screen.commands";
    fs::remove(shot);
    std::ofstream(commands) << script(shot.string());
    fs::path xelo = fs::path(XELO_BINARY_DIR) / "desktop" / "app" / "xelo";
    ASSERT_TRUE(fs::exists(xelo));
    std::string command = "XELO_GUI_SCRIPT='" + commands.string() + "' XELO_HEADLESS=0 timeout 120 xvfb-run -a -s '-screen 0 1280x800x24' '" +
                          xelo.string() + "' 2>&1";
    int status = -1;
    std::string out = run(command, status);
    SCOPED_TRACE(out);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(out.find("GUI check: pressed 1\n"), std::string::npos);
    EXPECT_NE(out.find("GUI: GUI Check/status = Pressed 1\n"), std::string::npos);
    EXPECT_NE(out.find("GUI: GUI Check/loop = 1\n"), std::string::npos);
    EXPECT_EQ(out.find("No display"), std::string::npos);

    auto image = readPNG(shot.string());
    ASSERT_TRUE(image) << "no screenshot at " << shot;
    EXPECT_EQ(image->width, 1280);
    EXPECT_EQ(image->height, 800);
    // The OpenGL view's red torus, where the check window puts its view.
    int red = 0;
    for (int y = 280; y < 480; ++y)
        for (int x = 300; x < 600; ++x) {
            auto p = image->at(x, y);
            if (p[0] > 120 && p[1] < 60 && p[2] < 60) ++red;
        }
    EXPECT_GT(red, 2000);
}
