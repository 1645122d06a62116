// The threshold-training windows on a virtual X screen at 1280 x 800 and 1024 x 768: the
// set-up window from the "Window" menu, its Start button, then the two-bar training window
// over the simulated device, whose bars move while the signal comes in and
// whose status fields count the samples and show a frame rate, then its display drawer
// opened whole on the screen. The screenshots are saved in the test's output folder for a look.
// Skips without Xvfb.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/quartz/canvas2d.h"
#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"

namespace fs = std::filesystem;

namespace {

class TrainingScreen : public ::testing::TestWithParam<ScreenSize> {};

constexpr int kLaterShots = 8;

// The frame of a window as the GUI logged it (screen points, origin top left).
struct Frame {
    int x = 0, y = 0, w = 0, h = 0;
};
// Every "frame" (window) or "drawer" line logged for the window, in order; one empty frame
// when there is none.
std::vector<Frame> framesOf(const std::string& output, const std::string& title,
                            const std::string& what = "frame") {
    // Read without std::regex, whose inlined code makes GCC 12 warn here.
    std::vector<Frame> out;
    const std::string head = "GUI: " + what + " " + title + " ";
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        Frame f;
        if (line.rfind(head, 0) == 0 &&
            std::sscanf(line.c_str() + head.size(), "%d %d %d %d", &f.x, &f.y, &f.w, &f.h) == 4)
            out.push_back(f);
    }
    if (out.empty()) out.emplace_back();
    return out;
}

TEST_P(TrainingScreen, SetUpFromTheMenuThenTheTrainingBarsMove) {
    if (auto why = whyNoScreenRun()) GTEST_SKIP() << *why;
    const ScreenSize shot = GetParam();
    const std::string size = shot.name();
    const fs::path dir = testOutputFolder("neurofeedback");
    const fs::path setup = dir / ("training-setup-" + size + ".png");
    const fs::path first = dir / ("training-" + size + ".png");
    const fs::path drawer = dir / ("training-" + size + "-drawer.png");
    std::vector<fs::path> later;
    std::string laterShots;
    for (int i = 1; i <= kLaterShots; ++i) {
        later.push_back(dir / ("training-" + size + "-later-" + std::to_string(i) + ".png"));
        laterShots += waitDrawn("Threshold Training", 45) + "screenshot \"" + later.back().string() + "\"\n";
    }
    for (const fs::path& p : {setup, first, drawer}) fs::remove(p);
    for (const fs::path& p : later) fs::remove(p);
    const std::string commands =
        "frames 2\n"
        "close \"Control Panel\"\n"
        "close \"Device\"\n"
        "menu \"Window\" \"Other Windows\" \"Threshold Training Set-up\"\n"
        "frames 3\n"
        "windows\n"
        "print \"Threshold Training Set-up\" displayHereprotocolName\n"
        "screenshot \"" +
        setup.string() +
        "\"\n"
        "click \"Threshold Training Set-up\" Start\n"
        "frames 3\n"
        "windows\n"
        "geometry\n"
        "screenshot \"" +
        first.string() +
        "\"\n"
        // The bars follow the signal, but a bar moves one step at a time and can stand at the
        // same step for seconds: shots forty-five redraws apart (a window is drawn only when its
        // picture changed, which its counting fields do every frame), enough of them that the
        // bars are seen to move.
        + laterShots +
        "print \"Threshold Training\" displayHereFPS\n"
        "print \"Threshold Training\" displayHereploop\n"
        "click \"Threshold Training\" Display\n"
        "frames 3\n"
        "geometry\n"
        "screenshot \"" +
        drawer.string() +
        "\"\n"
        "quit\n";
    int status = -1;
    const std::string output =
        runXeloOnScreen(dir.string(), "training", shot.width, shot.height, commands, "--simulate", status);
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(output.find("GUI: window Threshold Training Set-up\n"), std::string::npos);
    EXPECT_NE(output.find("GUI: Threshold Training Set-up/displayHereprotocolName = Beta"),
              std::string::npos);
    EXPECT_NE(output.find("GUI: window Threshold Training\n"), std::string::npos);
    const std::string fps = "GUI: Threshold Training/displayHereFPS = ";
    const std::string samples = "GUI: Threshold Training/displayHereploop = ";
    ASSERT_NE(output.find(fps), std::string::npos);
    EXPECT_GT(std::strtod(output.c_str() + output.find(fps) + fps.size(), nullptr), 0.0);
    ASSERT_NE(output.find(samples), std::string::npos);
    EXPECT_GT(std::strtol(output.c_str() + output.find(samples) + samples.size(), nullptr, 10), 0);
    EXPECT_TRUE(platform::readPNG(setup.string())) << "no screenshot at " << setup;

    // The bars (the view: the window's upper part) moved from shot to shot: their levels
    // follow the signal.
    EXPECT_EQ(output.find("not drawn again"), std::string::npos);
    const Frame f = framesOf(output, "Threshold Training").front();
    auto a = platform::readPNG(first.string());
    ASSERT_TRUE(a) << "no screenshot at " << first;
    EXPECT_EQ(a->width, shot.width);
    EXPECT_EQ(a->height, shot.height);
    // The most pixels of the bars that any later shot shows moved from the first.
    int differing = 0;
    for (const fs::path& p : later) {
        auto b = platform::readPNG(p.string());
        ASSERT_TRUE(b) << "no screenshot at " << p;
        int moved = 0;
        for (int py = std::max(0, f.y + 40); py < std::min(shot.height, f.y + 470); py += 2)
            for (int px = std::max(0, f.x + 20); px < std::min(shot.width, f.x + f.w - 20); px += 2)
                moved += a->at(px, py) != b->at(px, py);
        differing = std::max(differing, moved);
    }
    EXPECT_GT(differing, 50);

    // The Display button opens the display drawer whole on the screen beside the window (at
    // 1024 points the window moves over to make room).
    const Frame w = framesOf(output, "Threshold Training").back();
    const Frame d = framesOf(output, "Threshold Training", "drawer").back();
    EXPECT_GT(d.w, 0) << "no open drawer logged";
    EXPECT_GE(d.x, 0);
    EXPECT_LE(d.x + d.w, shot.width);
    EXPECT_TRUE(d.x + d.w <= w.x || d.x >= w.x + w.w) << "the drawer covers the window";
    EXPECT_TRUE(platform::readPNG(drawer.string())) << "no screenshot at " << drawer;
}

INSTANTIATE_TEST_SUITE_P(Sizes, TrainingScreen, ::testing::ValuesIn(kScreenSizes),
                         [](const auto& info) { return info.param.name(); });

}  // namespace
