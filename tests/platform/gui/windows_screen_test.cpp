// Every window of the program its own top-level window on the screen, as a window manager
// and the user's other programs see it: the program on a virtual screen with openbox, looked
// at through the X server from the test. Skips without Xvfb.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/appkit/image.h"
#include "platform/quartz/canvas2d.h"
#include "tests/support/private_bus.h"
#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"
#include "tests/support/virtual_display.h"
#include "tests/support/x_user.h"
#include "tests/support/x_windows.h"

namespace fs = std::filesystem;

namespace {

const char* const kLaunchWindows[] = {"Control Panel", "Device", "Rawwave Window", "Untitled"};

// "GUI: drawn TITLE N" lines, in order.
std::vector<unsigned long> drawnCounts(const std::string& output, const std::string& title) {
    std::vector<unsigned long> out;
    std::istringstream in(output);
    const std::string prefix = "GUI: drawn " + title + " ";
    for (std::string line; std::getline(in, line);)
        if (line.compare(0, prefix.size(), prefix) == 0)
            out.push_back(std::stoul(line.substr(prefix.size())));
    return out;
}

class WindowsScreen : public ::testing::TestWithParam<ScreenSize> {};

}  // namespace

TEST_P(WindowsScreen, TheLaunchWindowsAreWindowsOfTheirOwnAndAnUnchangedOneIsNotDrawnAgain) {
    const ScreenSize size = GetParam();
    const fs::path xelo = builtProgram();
    if (!fs::exists(xelo)) GTEST_SKIP() << "the program is not built";
    VirtualDisplay server(size.width, size.height);
    if (!server.running()) GTEST_SKIP() << "Xvfb is not available";
    const fs::path dir = testOutputFolder("platform-gui") / ("windows-" + size.name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string looked = (dir / "looked").string();
    XeloBeside program(dir.string(), "windows", server.name(),
                       "waitdrawn \"Rawwave Window\" 5\n"
                       "note launched\n"
                       "waitfile \"" +
                           looked +
                           "\"\n"
                           "drawn \"Device\"\n"
                           "waitdrawn \"Rawwave Window\" 30\n"
                           "drawn \"Device\"\n"
                           "drawn \"Rawwave Window\"\n"
                           "screenshot \"" +
                           (dir / "screen.png").string() +
                           "\"\n"
                           "quit\n",
                       "--simulate");
    ASSERT_TRUE(program.waitFor("GUI: note launched\n", 120)) << program.output();
    XWindows x(server.name());
    ASSERT_TRUE(x.connected());
    const std::vector<XClient> clients = x.clients();
    std::map<std::string, XClient> byTitle;
    for (const XClient& c : clients) byTitle[c.title] = c;
    for (const char* title : kLaunchWindows) {
        SCOPED_TRACE(title);
        auto it = byTitle.find(title);
        ASSERT_NE(it, byTitle.end()) << "no top-level window titled " << title;
        const XClient& c = it->second;
        // Named after the running program, so a task bar says whose it is.
        EXPECT_EQ(c.instance, "xelo");
        EXPECT_EQ(c.className, "xelo");
        EXPECT_EQ(c.pid, program.pid());
        EXPECT_TRUE(c.decorated()) << "the window manager decorates it";
        EXPECT_FALSE(c.frameWidth >= size.width && c.frameHeight >= size.height)
            << "it is not the whole screen";
        // Wholly on the screen, its title bar clear of every window above it.
        EXPECT_GE(c.frameX, 0);
        EXPECT_GE(c.frameY, 0);
        EXPECT_LE(c.frameX + c.frameWidth, size.width);
        EXPECT_LE(c.frameY + c.frameHeight, size.height);
        EXPECT_FALSE(XWindows::titleBarCovered(c, clients));
    }
    std::ofstream(looked).close();
    const int status = program.finish(120);
    const std::string output = program.output();
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // While the raw wave drew thirty frames, the device window, which showed nothing new,
    // was not drawn once.
    const std::vector<unsigned long> device = drawnCounts(output, "Device");
    ASSERT_EQ(device.size(), 2u);
    EXPECT_EQ(device[0], device[1]);
    const std::vector<unsigned long> wave = drawnCounts(output, "Rawwave Window");
    ASSERT_EQ(wave.size(), 1u);
    EXPECT_GE(wave[0], 35u);
}

// A sound instance started from the menu opens windows of its own, named after it, and
// Xelo's stay on the screen and keep drawing beside them.
TEST_P(WindowsScreen, AnInstanceStartedFromTheMenuOpensItsOwnWindowsBesideXelos) {
    const ScreenSize size = GetParam();
    const fs::path app = fs::path(XELO_BINARY_DIR) / "desktop" / "app";
    if (!fs::exists(app / "xelo") || !fs::exists(app / "xelosoundC"))
        GTEST_SKIP() << "the programs are not built";
    VirtualDisplay server(size.width, size.height);
    if (!server.running()) GTEST_SKIP() << "Xvfb is not available";
    PrivateBus bus;
    ASSERT_TRUE(bus.start()) << "no session bus for the programs";
    const fs::path dir = testOutputFolder("platform-gui") / ("instance-" + size.name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string seen = (dir / "seen").string();
    XeloBeside program(dir.string(), "instance", server.name(),
                       "waitdrawn \"Rawwave Window\" 5\n"
                       "menu \"Sound\" \"Start Xelosound C\"\n"
                       "note started\n"
                       "waitfile \"" +
                           seen +
                           "\"\n"
                           "drawn \"Rawwave Window\"\n"
                           "waitdrawn \"Rawwave Window\" 10\n"
                           "drawn \"Rawwave Window\"\n"
                           "screenshot \"" +
                           (dir / "beside.png").string() +
                           "\"\n"
                           "menu \"Sound\" \"Quit Xelosound C\"\n"
                           "quit\n",
                       "--simulate");
    ASSERT_TRUE(program.waitFor("GUI: note started\n", 120)) << program.output();
    XWindows x(server.name());
    ASSERT_TRUE(x.connected());
    std::vector<XClient> clients;
    // The instance's windows, once it shows them (its control panel last of its launch windows).
    auto instanceUp = [&] {
        clients = x.clients();
        return std::any_of(clients.begin(), clients.end(), [](const XClient& c) {
            return c.className == "xelosoundC" && c.instance == "xelosoundC" &&
                   c.title.rfind("Device", 0) == 0;
        });
    };
    bool up = false;
    for (int i = 0; i < 2400 && !(up = instanceUp()); ++i) XUser::pause(0.05);
    ASSERT_TRUE(up) << "no window of xelosoundC on the screen\n" << program.output();
    std::ofstream(seen).close();
    for (const XClient& c : clients) {
        if (c.className != "xelosoundC") continue;
        SCOPED_TRACE(c.title);
        EXPECT_NE(c.pid, program.pid());
        EXPECT_FALSE(c.frameWidth >= size.width && c.frameHeight >= size.height) << "it fills the screen";
        // Never exactly over one of Xelo's, which would hide it.
        for (const XClient& o : clients) {
            if (o.className != "xelo") continue;
            EXPECT_FALSE(o.frameX == c.frameX && o.frameY == c.frameY) << o.title;
        }
    }
    // Xelo's windows are still there.
    for (const char* title : {"Control Panel", "Rawwave Window"}) {
        const bool there = std::any_of(clients.begin(), clients.end(), [&](const XClient& c) {
            return c.title == title && c.className == "xelo";
        });
        EXPECT_TRUE(there) << title;
    }
    const int status = program.finish(120);
    const std::string output = program.output();
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::vector<unsigned long> wave = drawnCounts(output, "Rawwave Window");
    ASSERT_EQ(wave.size(), 2u);
    EXPECT_GE(wave[1], wave[0] + 10);
}

// A window the user moves and resizes with the window manager is saved there in a brain note,
// and opens there again from it.
TEST_P(WindowsScreen, AWindowMovedWithTheWindowManagerReopensThereFromASavedNote) {
    const ScreenSize size = GetParam();
    const fs::path xelo = builtProgram();
    if (!fs::exists(xelo)) GTEST_SKIP() << "the program is not built";
    if (!programInstalled("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    VirtualDisplay server(size.width, size.height);
    if (!server.running()) GTEST_SKIP() << "Xvfb is not available";
    const fs::path dir = testOutputFolder("platform-gui") / ("moved-" + size.name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string moved = (dir / "moved").string(), note = (dir / "moved.brainnote").string();
    // Low on the left, clear of the windows that open at launch.
    const int left = 20, top = size.height - 230, width = 200, height = 150;
    XeloBeside first(dir.string(), "first", server.name(),
                     "waitdrawn \"Rawwave Window\" 5\n"
                     "close \"Device\"\n"
                     "note launched\n"
                     "waitfile \"" +
                         moved +
                         "\"\n"
                         // The window manager's news came before the flag: the next frame
                         // takes it into the model.
                         "frames 2\n"
                         "geometry\n"
                         "note saving\n"
                         "menu \"File\" \"Save As...\"\n"
                         "answer 1 \"" +
                         note +
                         "\"\n"
                         "waitfile \"" +
                         note +
                         "\"\n"
                         "quit\n",
                     "--simulate");
    ASSERT_TRUE(first.waitFor("GUI: note launched\n", 120)) << first.output();
    int status = 0;
    const std::string command = "DISPLAY='" + server.name() +
                                "' xdotool search --name '^Rawwave Window$' windowmove " +
                                std::to_string(left) + " " + std::to_string(top) + " windowsize " +
                                std::to_string(width) + " " + std::to_string(height);
    runCommand(command, status);
    ASSERT_EQ(status, 0) << command;
    // The window manager's move and resize reach the screen, then the program's model.
    XWindows x(server.name());
    XClient wave;
    bool there = false;
    for (double waited = 0; waited < 120 && !there; waited += 0.05) {
        there = x.find("Rawwave Window", wave) && wave.x == left && wave.y == top && wave.width == width;
        if (!there) XUser::pause(0.05);
    }
    std::ofstream(moved).close();
    EXPECT_TRUE(there) << "the window manager did not move the window";
    status = first.finish(120);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << first.output();
    const std::string expected = "GUI: frame Rawwave Window " + std::to_string(left) + " " +
                                 std::to_string(top) + " " + std::to_string(width) + " " +
                                 std::to_string(height);
    EXPECT_NE(first.output().find(expected + "\n"), std::string::npos) << first.output();
    ASSERT_TRUE(fs::exists(note)) << first.output();

    XeloBeside second(dir.string(), "second", server.name(),
                      "waitdrawn \"Rawwave Window\" 5\ngeometry\nquit\n", "--simulate " + shellQuoted(note));
    status = second.finish(120);
    const std::string output = second.output();
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(output.find(expected + "\n"), std::string::npos);
}

// On a screen of twice the density (Xft.dpi 192) the windows' text is drawn twice as high,
// from a font drawn for that screen.
TEST(WindowsScreenDensity, TextIsTwiceAsHighOnAScreenOfTwiceTheDensity) {
    const fs::path xelo = builtProgram();
    if (!fs::exists(xelo)) GTEST_SKIP() << "the program is not built";
    if (!programInstalled("xrdb")) GTEST_SKIP() << "xrdb is not installed";
    const fs::path dir = testOutputFolder("platform-gui") / "density";
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The height in pixels of the ink of the control panel's first tab label.
    auto inkHeight = [&](int dpi) {
        VirtualDisplay server(1280, 800);
        if (!server.running()) return -1;
        int status = 0;
        runCommand(
            "echo 'Xft.dpi: " + std::to_string(dpi) + "' | DISPLAY='" + server.name() + "' xrdb -merge",
            status);
        const std::string shot = (dir / ("screen-" + std::to_string(dpi) + ".png")).string();
        const std::string done = (dir / ("done-" + std::to_string(dpi))).string();
        XeloBeside program(dir.string(), "dpi-" + std::to_string(dpi), server.name(),
                           "waitdrawn \"Control Panel\" 2\nscreenshot \"" + shot +
                               "\"\nnote shot\nwaitfile \"" + done + "\"\nquit\n",
                           "--simulate");
        if (!program.waitFor("GUI: note shot\n", 120)) return -2;
        XWindows x(server.name());
        XClient panel;
        const bool found = x.find("Control Panel", panel);
        std::ofstream(done).close();
        program.finish(60);
        auto image = platform::readPNG(shot);
        if (!found || !image) return -3;
        const double scale = dpi / 96.0;
        // The first tab's label: within the client's top 22 points and its first 60.
        int first = -1, last = -1;
        for (int y = panel.y; y < panel.y + static_cast<int>(22 * scale) && y < image->height; ++y)
            for (int xx = panel.x; xx < panel.x + static_cast<int>(60 * scale) && xx < image->width; ++xx) {
                const uint8_t* p = image->row(y) + 4 * xx;
                if (p[0] + p[1] + p[2] < 3 * 90) {
                    if (first < 0) first = y;
                    last = y;
                }
            }
        return first < 0 ? -4 : last - first + 1;
    };
    const int normal = inkHeight(96), dense = inkHeight(192);
    ASSERT_GT(normal, 0) << "no text found on the normal screen";
    ASSERT_GT(dense, 0) << "no text found on the dense screen";
    EXPECT_NEAR(static_cast<double>(dense) / normal, 2.0, 0.3) << normal << " and " << dense << " pixels";
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowsScreen, ::testing::ValuesIn(kScreenSizes),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) { return info.param.name(); });
