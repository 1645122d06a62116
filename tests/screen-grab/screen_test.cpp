// The grab windows in the running program on a virtual X screen at 1280 x 800 and
// 1024 x 768: Grab Screen opens "Grab Image" and "Imaging and Save" and writes
// GrabOutput1.jpg into the desktop folder; the tabs change with their transition; a 5 s
// auto-save started from the menu keeps writing numbered grabs. The PNGs stay in the test's
// output folder for a look. Skips without Xvfb.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <X11/extensions/XTest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/quartz/canvas2d.h"
#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"
#include "tests/support/virtual_display.h"
#include "tests/support/x_windows.h"

namespace fs = std::filesystem;

class GrabScreen : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(GrabScreen, GrabWindowsFromTheCaptureMenu) {
    if (auto why = whyNoScreenRun()) GTEST_SKIP() << *why;
    const ScreenSize shot = GetParam();
    const fs::path dir = testOutputFolder("video");
    const fs::path grab = dir / ("grab-" + shot.name() + ".png");
    const fs::path frame = dir / ("grab-frame-tab-" + shot.name() + ".png");
    const fs::path save = dir / ("grab-save-tab-" + shot.name() + ".png");
    const fs::path folded = dir / ("grab-save-folded-" + shot.name() + ".png");
    const fs::path help = dir / ("grab-help-" + shot.name() + ".png");
    for (const fs::path& p : {grab, frame, save, folded, help}) fs::remove(p);
    const fs::path desktop = dir / ("home-grab-" + shot.name()) / "Desktop";
    const std::string commands =
        "frames 10\n"
        "close \"Control Panel\"\n"
        "close \"Device\"\n"
        "menu \"Capture\" \"Grab Screen\"\n"
        "waitfile \"" + (desktop / "GrabOutput1.jpg").string() + "\"\n"
        "frames 10\n"
        "windows\n"
        "print \"Imaging and Save\" outputPath\n"
        "print \"Imaging and Save\" outputSize\n"
        "screenshot \"" + grab.string() + "\"\n"
        "tab \"Imaging and Save\" frame\n"
        "frames 40\n"
        "screenshot \"" + frame.string() + "\"\n"
        "tab \"Imaging and Save\" save\n"
        "frames 40\n"
        "print \"Imaging and Save\" captureTo\n"
        "screenshot \"" + save.string() + "\"\n"
        "click \"Imaging and Save\" fold\n"
        "frames 30\n"
        "screenshot \"" + folded.string() + "\"\n"
        "click \"Imaging and Save\" help\n"
        "frames 10\n"
        "screenshot \"" + help.string() + "\"\n"
        "close \"Grab Help\"\n"
        "menu \"Capture\" \"Auto-Save Period\" \"5 s\"\n"
        "frames 5\n"
        "menu \"Capture\" \"Auto-Save Screen Images\"\n"
        "waitfile \"" + (desktop / "GrabOutput2.jpg").string() + "\"\n"
        "menu \"Capture\" \"Stop Auto-Save\"\n"
        "frames 5\n"
        "windows\n"
        "quit\n";
    int status = -1;
    const std::string output =
        runXeloOnScreen(dir.string(), "grab", shot.width, shot.height, commands, "--simulate", status);
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(output.find("GUI: window Imaging and Save\n"), std::string::npos);
    EXPECT_NE(output.find("GUI: window Grab Image\n"), std::string::npos);
    EXPECT_NE(output.find("GUI: Imaging and Save/outputPath = GrabOutput1.jpg\n"), std::string::npos);
    EXPECT_NE(output.find("GUI: Imaging and Save/captureTo = ~/Desktop/\n"), std::string::npos);
    // The screen reduced to 400 wide, with the shadow's margins.
    EXPECT_NE(output.find("GUI: Imaging and Save/outputSize = 415 x "), std::string::npos);
    EXPECT_TRUE(fs::exists(desktop / "GrabOutput1.jpg"));
    EXPECT_TRUE(fs::exists(desktop / "GrabOutput2.jpg"));
    for (const fs::path& p : {grab, frame, save, folded, help}) {
        auto image = platform::readPNG(p.string());
        ASSERT_TRUE(image) << "no screenshot at " << p;
        EXPECT_EQ(image->width, shot.width);
        EXPECT_EQ(image->height, shot.height);
    }
}

// A folder chosen in Browse... that cannot be written: the save names the file and the
// reason in the reducer window, which keeps them in sight.
TEST_P(GrabScreen, AFailedSaveIsNamedInTheWindow) {
    if (auto why = whyNoScreenRun()) GTEST_SKIP() << *why;
    const ScreenSize shot = GetParam();
    const fs::path dir = testOutputFolder("video");
    const fs::path failed = dir / ("grab-save-failed-" + shot.name() + ".png");
    fs::remove(failed);
    const fs::path desktop = dir / ("home-grab-failed-" + shot.name()) / "Desktop";
    const std::string commands =
        "frames 10\n"
        "close \"Control Panel\"\n"
        "close \"Device\"\n"
        "menu \"Capture\" \"Grab Screen\"\n"
        "waitfile \"" + (desktop / "GrabOutput1.jpg").string() + "\"\n"
        "frames 10\n"
        "tab \"Imaging and Save\" save\n"
        "frames 40\n"
        "click \"Imaging and Save\" browse\n"
        "answer 1 \"/proc/no such folder/GrabOutput1.jpg\"\n"
        "frames 20\n"
        "print \"Imaging and Save\" saveStatus\n"
        "screenshot \"" + failed.string() + "\"\n"
        "quit\n";
    int status = -1;
    const std::string output =
        runXeloOnScreen(dir.string(), "grab-failed", shot.width, shot.height, commands, "--simulate", status);
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(output.find("GUI: Imaging and Save/saveStatus = Could not write GrabOutput1.jpg\nin /proc/no such folder/: "),
              std::string::npos);
    auto image = platform::readPNG(failed.string());
    ASSERT_TRUE(image) << "no screenshot at " << failed;
    EXPECT_EQ(image->width, shot.width);
}

// Grab Window takes the one window clicked, not the screen: each window of the program is a
// window of its own on the X server, and the click picks it. The reduced output keeps that
// window's shape and stays within the largest width.
TEST_P(GrabScreen, GrabWindowTakesTheWindowClicked) {
    const fs::path xelo = builtProgram();
    if (!fs::exists(xelo)) GTEST_SKIP() << "the program is not built";
    const ScreenSize shot = GetParam();
    VirtualDisplay server(shot.width, shot.height);
    if (!server.running()) GTEST_SKIP() << "Xvfb is not available";
    const fs::path dir = testOutputFolder("video") / ("grab-window-" + shot.name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path clicked = dir / "clicked";
    XeloBeside program(dir.string(), "grab-window", server.name(),
                       "waitdrawn \"Rawwave Window\" 3\n"
                       "note launched\n"
                       "waitfile \"" + clicked.string() + "\"\n"
                       "menu \"Capture\" \"Grab Window\"\n"
                       "frames 10\n"
                       "print \"Imaging and Save\" outputSize\n"
                       "screenshot \"" + (dir / "grabbed.png").string() + "\"\n"
                       "quit\n",
                       "--simulate");
    ASSERT_TRUE(program.waitFor("GUI: note launched\n", 120)) << program.output();
    XWindows x(server.name());
    ASSERT_TRUE(x.connected());
    // The launch window shaped least like the screen, so that its picture tells itself apart.
    const double screenShape = double(shot.height) / shot.width;
    XClient wave;
    double waveShape = screenShape;
    for (const char* title : {"Control Panel", "Device", "Rawwave Window"}) {
        XClient c;
        if (!x.find(title, c) || c.frameWidth <= 0) continue;
        const double shape = double(c.frameHeight) / c.frameWidth;
        if (std::abs(shape - screenShape) > std::abs(waveShape - screenShape)) {
            wave = c;
            waveShape = shape;
        }
    }
    ASSERT_GT(std::abs(waveShape - screenShape), 0.1) << "a window shaped unlike the screen";
    std::ofstream(clicked).close();
    // Once the capture says it waits for a click it holds the pointer: the click is its.
    ASSERT_TRUE(program.waitFor("Screen capture: click the window to take", 120)) << program.output();
    Display* d = x.display();
    XTestFakeMotionEvent(d, -1, wave.x + wave.width / 2, wave.y + wave.height / 2, CurrentTime);
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XSync(d, False);
    const int status = program.finish(120);
    const std::string output = program.output();
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::string size = program.lineAfter("GUI: Imaging and Save/outputSize = ");
    int width = 0, height = 0;
    ASSERT_EQ(std::sscanf(size.c_str(), "GUI: Imaging and Save/outputSize = %d x %d", &width, &height), 2) << size;
    // The shadow adds a margin of 15 each way to the reduced picture.
    EXPECT_LE(width, 415);
    EXPECT_NEAR(double(height - 15) / (width - 15), waveShape, 0.03) << size;
}

INSTANTIATE_TEST_SUITE_P(Sizes, GrabScreen, ::testing::ValuesIn(kScreenSizes),
                         [](const auto& info) { return info.param.name(); });
