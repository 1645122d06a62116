// The composition graph window's close box under real X events, on a virtual screen beside
// the running program: a click whose move, press and release all come between two frames
// closes the window. Skips without Xvfb.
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

namespace fs = std::filesystem;

namespace {
constexpr const char* kTitle = "Quartz Composer Graph Window";
}  // namespace

TEST(CompositionCloseBox, AClickQuickerThanAFrameClosesTheWindow) {
    const fs::path xelo = fs::path(XELO_BINARY_DIR) / "desktop" / "app" / "xelo";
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
    const ::Window screen = user.findWindow("Xelo");
    ASSERT_NE(screen, 0u);
    int originX = 0, originY = 0;
    user.origin(screen, originX, originY);
    ASSERT_TRUE(program.waitFor("GUI: note placed\n", 90)) << program.output();
    const std::string line = program.lineAfter(std::string("GUI: frame ") + kTitle + " ");
    int x = 0, y = 0, w = 0, h = 0;
    ASSERT_EQ(std::sscanf(line.c_str() + std::string("GUI: frame ").size() + std::string(kTitle).size() + 1,
                          "%d %d %d %d", &x, &y, &w, &h),
              4)
        << program.output();
    // The close box sits at the right end of the title bar.
    const int cx = originX + x + w - static_cast<int>(platform::kTitleBarHeight / 2);
    const int cy = originY + y + static_cast<int>(platform::kTitleBarHeight / 2);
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
