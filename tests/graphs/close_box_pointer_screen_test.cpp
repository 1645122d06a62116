// The composition graph window's close box under real X events, on a virtual screen beside
// the running program under a window manager: a click on the close button the window manager
// draws, whose move, press and release all come between two frames, closes the window.
// Skips without Xvfb.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/appkit/window.h"
#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"
#include "tests/support/virtual_display.h"
#include "tests/support/x_user.h"
#include "tests/support/x_windows.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* kTitle = "Quartz Composer Graph Window";
}  // namespace

TEST(CompositionCloseBox, AClickQuickerThanAFrameClosesTheWindow) {
    const fs::path xelo = builtProgram();
    if (!fs::exists(xelo)) GTEST_SKIP() << "the program is not built";
    VirtualDisplay server(1280, 800);
    if (!server.running()) GTEST_SKIP() << "Xvfb is not available";
    const fs::path dir = testOutputFolder("graphs") / "close-box";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string clicked = (dir / "clicked").string();
    // The window comes from its interface, not through the menus: once the script has moved
    // its own pointer it keeps it, and the real one would reach nothing.
    XeloBeside program(dir.string(), "close-box", server.name(),
                       "frames 10\n"
                       "close \"Control Panel\"\n"
                       "close \"Device\"\n"
                       "close \"Rawwave Window\"\n"
                       "frames 4\n"
                       "load AMGraphBMainMenu\n"
                       "frames 30\n"
                       "geometry\n"
                       "note placed\n"
                       "waitfile \"" +
                           clicked +
                           "\"\n"
                           "frames 30\n"
                           "note after\n"
                           "windows\n"
                           "quit\n",
                       "--simulate");
    XUser user(server.name());
    ASSERT_TRUE(user.connected());
    ASSERT_TRUE(program.waitFor("GUI: note placed\n", 90)) << program.output();
    // The window manager draws the close button at the right end of the window's title bar.
    XWindows x(server.name());
    XClient graph;
    ASSERT_TRUE(x.find(kTitle, graph)) << program.output();
    ASSERT_TRUE(graph.decorated());
    const int cx = graph.frameX + graph.frameWidth - 11;
    const int cy = graph.frameY + (graph.y - graph.frameY) / 2;
    user.quickClick(cx, cy);
    XUser::pause(0.5);
    std::ofstream(clicked).close();
    const int status = program.finish(60);
    const std::string output = program.output();
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const size_t after = output.find("GUI: note after\n");
    ASSERT_NE(after, std::string::npos);
    EXPECT_NE(output.substr(0, after).find(std::string("GUI: frame ") + kTitle), std::string::npos);
    EXPECT_EQ(output.find(std::string("GUI: window ") + kTitle, after), std::string::npos);
}
