// The wave-mesh window on a virtual X screen at 1280 x 800 and 1024 x 768: opened from the
// "Window" menu while the program reads the simulated device, a start shape set waving by
// its button, the sheet moving between two screenshots, and the brain link lighting the Alpha
// band for the simulator's 10 Hz rhythm. The
// screenshots are saved in the test's output folder for a look. Skips without Xvfb.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/quartz/canvas2d.h"
#include "tests/support/gui_output.h"
#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"

namespace fs = std::filesystem;

class NewaveScreen : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(NewaveScreen, OpensFromTheMenuAndTheSheetWaves) {
    if (auto why = whyNoScreenRun()) GTEST_SKIP() << *why;
    const ScreenSize screen = GetParam();
    const std::string size = screen.name();
    const fs::path dir = testOutputFolder("scenes");
    const fs::path first = dir / ("newave-screen-" + size + ".png");
    const fs::path later = dir / ("newave-screen-" + size + "-later.png");
    for (const fs::path& p : {first, later}) fs::remove(p);
    const std::string commands =
        "frames 10\nclose \"Control Panel\"\nclose \"Device\"\n"
        "menu \"Window\" \"Other Windows\" \"Wave Mesh Scene\"\nframes 10\n"
        "choose \"Wave Mesh\" drawMode 3\n"
        "choose \"Wave Mesh\" source 0\nchoose \"Wave Mesh\" brainState 4\n"
        "click \"Wave Mesh\" 2\nclick \"Wave Mesh\" \"Brain Link\"\nframes 60\n"
        "print \"Wave Mesh\" Alpha\nprint \"Wave Mesh\" Eye\nprint \"Wave Mesh\" Beta\n"
        "note \"shots\"\nwindows\ngeometry\nscreenshot \"" + first.string() + "\"\n" + waitDrawn("Wave Mesh") +
        "screenshot \"" + later.string() + "\"\nnote \"end\"\nquit\n";
    int status = -1;
    const std::string output =
        runXeloOnScreen(dir.string(), "newave", screen.width, screen.height, commands, "--simulate", status);
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(output.find("Failed to load AMnewave"), std::string::npos);
    EXPECT_NE(output.find("GUI: window Wave Mesh\n"), std::string::npos);
    EXPECT_NE(output.find("Button 2!"), std::string::npos);
    // The simulated CH 1 carries a 10 Hz rhythm: with the link on, brain state 4's best band
    // lies in Alpha, whose button lights.
    EXPECT_NE(output.find("GUI: Wave Mesh/Alpha = 1"), std::string::npos);
    EXPECT_NE(output.find("GUI: Wave Mesh/Eye = 0"), std::string::npos);
    EXPECT_NE(output.find("GUI: Wave Mesh/Beta = 0"), std::string::npos);
    const auto frame = frameOf(output, "Wave Mesh");
    ASSERT_TRUE(frame);
    const int x = frame->x, y = frame->y, w = frame->width, h = frame->height;
    EXPECT_GE(x, 0);
    EXPECT_GE(y, 0);
    EXPECT_LE(x + w, screen.width);
    EXPECT_LE(y + h, screen.height);
    auto a = platform::readPNG(first.string());
    auto b = platform::readPNG(later.string());
    ASSERT_TRUE(a && b) << "no screenshots at " << first;
    // The view: the window's upper left 620 x 440 below the title bar.
    int differing = 0, drawn = 0;
    for (int py = y + 32; py < std::min(screen.height, y + 22 + 440); py += 2)
        for (int px = x + 12; px < std::min(screen.width, x + 628); px += 2) {
            differing += a->at(px, py) != b->at(px, py);
            const auto p = b->at(px, py);
            drawn += p[0] + p[1] + p[2] > 60;
        }
    EXPECT_GT(drawn, 1000) << "the tube is drawn";
    EXPECT_GT(differing, 300) << "the sheet moved between the shots";
}

// The simulator's CH 1 carries a 25 Hz sine: brain state 7's best band lies in Beta, whose
// button lights, and the change of band applies Beta's effect (start shape 7, waving): the
// sheet, stopped before the link, moves again.
TEST_P(NewaveScreen, A25HzSignalLightsBetaAndItsEffectSetsTheSheetWaving) {
    if (auto why = whyNoScreenRun()) GTEST_SKIP() << *why;
    const ScreenSize screen = GetParam();
    const std::string size = screen.name();
    const fs::path dir = testOutputFolder("scenes");
    const fs::path shots[4] = {dir / ("newave-beta-" + size + "-stopped.png"),
                               dir / ("newave-beta-" + size + "-stopped-later.png"),
                               dir / ("newave-beta-" + size + ".png"), dir / ("newave-beta-" + size + "-later.png")};
    for (const fs::path& p : shots) fs::remove(p);
    const std::string commands =
        "frames 10\nclose \"Control Panel\"\nclose \"Device\"\n"
        "menu \"Window\" \"Other Windows\" \"Wave Mesh Scene\"\nframes 10\n"
        "choose \"Wave Mesh\" drawMode 3\n"
        "choose \"Wave Mesh\" source 0\nchoose \"Wave Mesh\" brainState 7\n"
        "click \"Wave Mesh\" 2\nframes 20\nclick \"Wave Mesh\" Stop\nframes 5\ngeometry\n"
        "screenshot \"" + shots[0].string() + "\"\nframes 20\nscreenshot \"" + shots[1].string() + "\"\n"
        "click \"Wave Mesh\" \"Brain Link\"\nframes 60\n"
        "print \"Wave Mesh\" Beta\nprint \"Wave Mesh\" Alpha\nprint \"Wave Mesh\" Gamma\n"
        "screenshot \"" + shots[2].string() + "\"\n" + waitDrawn("Wave Mesh") + "screenshot \"" + shots[3].string() +
        "\"\nquit\n";
    int status = -1;
    const std::string output = runXeloOnScreen(dir.string(), "newave-beta", screen.width, screen.height, commands,
                                               "--simulate --signal 25", status);
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(output.find("GUI: Wave Mesh/Beta = 1"), std::string::npos);
    EXPECT_NE(output.find("GUI: Wave Mesh/Alpha = 0"), std::string::npos);
    EXPECT_NE(output.find("GUI: Wave Mesh/Gamma = 0"), std::string::npos);
    const auto frame = frameOf(output, "Wave Mesh");
    ASSERT_TRUE(frame);
    std::optional<platform::ImageRGBA> images[4];
    for (int i = 0; i < 4; ++i) {
        images[i] = platform::readPNG(shots[i].string());
        ASSERT_TRUE(images[i]) << "no screenshot at " << shots[i];
    }
    // The view: the window's upper left 620 x 440 below the title bar.
    auto differing = [&](const platform::ImageRGBA& a, const platform::ImageRGBA& b) {
        return changedPixels(a, b, frame->x + 12, frame->y + 32, frame->x + 628, frame->y + 22 + 440);
    };
    EXPECT_LT(differing(*images[0], *images[1]), 50) << "stopped, the sheet stands still";
    EXPECT_GT(differing(*images[2], *images[3]), 300) << "Beta's effect set it waving";
}

INSTANTIATE_TEST_SUITE_P(Sizes, NewaveScreen, ::testing::ValuesIn(kScreenSizes),
                         [](const auto& info) { return info.param.name(); });
