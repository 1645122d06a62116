// The letter logo on a virtual X screen at 1280 x 800 and 1024 x 768: two windows opened
// from the "Window" menu, the red button restarting the fly-in, screenshots about half a
// second and three seconds later that differ, and a third window opened afterwards showing
// the assembled logo at once. The screenshots are saved in the test's output folder for a look.
// Skips without Xvfb.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/quartz/canvas2d.h"
#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"

namespace fs = std::filesystem;

namespace {

struct Frame {
    int x, y, w, h;  // top-left origin, title bar included
};

// The "GUI: frame Letter Logo" lines after the note `after`, in the order given.
std::vector<Frame> logoFrames(const std::string& output, const std::string& after) {
    std::vector<Frame> frames;
    const std::string key = "GUI: frame Letter Logo ";
    const size_t start = output.find("GUI: note " + after);
    const size_t end = output.find("GUI: note ", start + 1);
    for (size_t at = output.find(key, start); at != std::string::npos && at < end; at = output.find(key, at + 1)) {
        Frame f{};
        if (std::sscanf(output.c_str() + at + key.size(), "%d %d %d %d", &f.x, &f.y, &f.w, &f.h) == 4)
            frames.push_back(f);
    }
    return frames;
}

// Pixels of the window's view area (below the title bar, above the buttons) that match.
template <class Match>
int count(const platform::ImageRGBA& image, const Frame& f, Match match) {
    int n = 0;
    for (int y = std::max(0, f.y + 30); y < std::min(image.height, f.y + f.h - 50); y += 2)
        for (int x = std::max(0, f.x + 4); x < std::min(image.width, f.x + f.w - 4); x += 2) n += match(image.at(x, y));
    return n;
}
bool red(const std::array<uint8_t, 4>& p) { return p[0] > 240 && p[1] < 15 && p[2] < 15; }
bool logoBlue(const std::array<uint8_t, 4>& p) { return p[2] > 90 && p[2] > p[0] + 30 && p[1] > p[0]; }

}  // namespace

class LogoScreen : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(LogoScreen, OpensFromTheMenuFliesInAndRestarts) {
    if (auto why = whyNoScreenRun()) GTEST_SKIP() << *why;
    const ScreenSize screen = GetParam();
    const std::string size = screen.name();
    const fs::path dir = testOutputFolder("scenes");
    const fs::path early = dir / ("logo-screen-" + size + "-early.png");
    const fs::path late = dir / ("logo-screen-" + size + "-late.png");
    const fs::path third = dir / ("logo-screen-" + size + "-third.png");
    for (const fs::path& p : {early, late, third}) fs::remove(p);
    const std::string open = "menu \"Window\" \"Other Windows\" \"Letter Logo\"\nframes 6\n";
    // Two windows draw two steps a frame: at about 60 frames a second the restarted fly-in
    // is under way after 30 frames and over long before 180.
    const std::string commands = "frames 10\nclose \"Control Panel\"\nclose \"Device\"\n" + open + open +
                                 "click \"Letter Logo\" Red\n"
                                 "frames 30\nnote \"early\"\nwindows\ngeometry\n"
                                 "screenshot \"" + early.string() + "\"\n"
                                 "frames 150\nnote \"late\"\ngeometry\n"
                                 "screenshot \"" + late.string() + "\"\n" + open +
                                 "frames 2\nnote \"third\"\ngeometry\n"
                                 "screenshot \"" + third.string() + "\"\nnote \"end\"\nquit\n";
    int status = -1;
    const std::string output = runXeloOnScreen(dir.string(), "logo", screen.width, screen.height, commands, "", status);
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(output.find("Failed to load AMPirowlogo.nib"), std::string::npos);
    EXPECT_NE(output.find("Button 1!"), std::string::npos);

    const std::vector<Frame> two = logoFrames(output, "late"), three = logoFrames(output, "third");
    ASSERT_EQ(two.size(), 2u);
    ASSERT_EQ(three.size(), 3u);
    // Each window's title bar is on the screen and clear of the others'.
    for (size_t i = 0; i < three.size(); ++i) {
        EXPECT_GE(three[i].x, 0);
        EXPECT_GE(three[i].y, 0);
        EXPECT_LE(three[i].x + three[i].w, screen.width);
        for (size_t k = 0; k < i; ++k)
            EXPECT_FALSE(three[i].x == three[k].x && three[i].y == three[k].y) << "windows " << i << " and " << k;
    }
    auto a = platform::readPNG(early.string());
    auto b = platform::readPNG(late.string());
    auto c = platform::readPNG(third.string());
    ASSERT_TRUE(a && b && c) << "no screenshots at " << early;
    EXPECT_EQ(a->width, screen.width);
    EXPECT_EQ(a->height, screen.height);
    // The front window (the latest) on red, the logo flying early and assembled late.
    const Frame front = two.front();
    EXPECT_GT(count(*a, front, red), 1000);
    EXPECT_GT(count(*b, front, red), 1000);
    EXPECT_GT(count(*b, front, logoBlue), 400) << "the assembled logo";
    int differing = 0;
    for (int y = front.y + 30; y < front.y + front.h - 50; y += 2)
        for (int x = front.x + 4; x < front.x + front.w - 4; x += 2) differing += a->at(x, y) != b->at(x, y);
    EXPECT_GT(differing, 300) << "the logo moved between the shots";
    // The third window shows the assembled logo at once, as the one before it does.
    const Frame newest = three.front();
    EXPECT_GT(count(*c, newest, logoBlue), 400);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LogoScreen, ::testing::ValuesIn(kScreenSizes),
                         [](const auto& info) { return info.param.name(); });
