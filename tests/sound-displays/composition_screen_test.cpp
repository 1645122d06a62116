// Two sound composition graph windows opened from the menu of the running program on a
// virtual X screen, at 1280 x 800 and 1024 x 768, while the input plays a tone from a file:
// they are titled ": 1" and ": 2", the composition moves between two screenshots, and the
// sound monitor's Close All closes both. The PNGs stay in the test's output folder for a look.
// Skips without Xvfb.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "platform/quartz/canvas2d.h"
#include "tests/support/gui_output.h"
#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"
#include "tests/support/tone_file.h"

namespace fs = std::filesystem;

namespace {

// Pixels that differ inside a screen rectangle (origin top left).
int changedIn(const platform::ImageRGBA& a, const platform::ImageRGBA& b, int x0, int y0, int w, int h) {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(a.height, y0 + h); ++y)
        for (int x = std::max(0, x0); x < std::min(a.width, x0 + w); ++x) n += a.at(x, y) != b.at(x, y);
    return n;
}

const char* kTitle = "Quartz Composer RerizEreri Graph Window";

}  // namespace

class SoundCompositionScreen : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(SoundCompositionScreen, TwoWindowsOpenFromTheMenuShowTheToneAndCloseTogether) {
    if (auto why = whyNoScreenRun()) GTEST_SKIP() << *why;
    const ScreenSize shot = GetParam();
    const std::string size = shot.name();
    const fs::path dir = testOutputFolder("sound-displays");
    // Its level rises over the file: a steady 300 Hz tone repeats every 147 samples, so at the
    // sound analysis's smallest size its windows, and two pictures 1.7 s apart, come out alike.
    const std::string tone = (dir / ("composition-tone-" + size + ".wav")).string();
    writeToneFile(tone, 300, 20, 3277, 13107);  // 0.1 to 0.4 of full scale
    ::setenv("XELO_AUDIO", ("file:" + tone).c_str(), 1);
    const fs::path first = dir / ("sound-composition-" + size + ".png");
    const fs::path second = dir / ("sound-composition-" + size + "-later.png");
    fs::remove(first);
    fs::remove(second);
    const std::string one = std::string(kTitle) + " : 1", two = std::string(kTitle) + " : 2";
    int status = -1;
    const std::string output = runXeloOnScreen(
        dir.string(), "composition", shot.width, shot.height,
        std::string(kStartSoundMonitor) +
        "frames 4\n"
        // The launchers show in the monitor's largest size.
        "click \"RerizEreri Monitor Control\" Size\n"
        "frames 4\n"
        "click \"RerizEreri Monitor Control\" Size\n"
        "frames 4\n"
        "menu \"Window\" \"Sound Windows\" \"Sound Composition Graphs\" \"Rings\"\n"
        "frames 10\n"
        "menu \"Window\" \"Sound Windows\" \"Sound Composition Graphs\" \"With Text: Lines\"\n"
        "frames 90\n"
        "windows\n"
        "geometry\n"
        "print \"" +
            one +
            "\" displayHereFFTpoint\n"
            "print \"" +
            two + "\" displayHerePeakF1\nscreenshot \"" + first.string() +
            "\"\n" +
            waitDrawn(two) +
            "screenshot \"" +
            second.string() +
            "\"\n"
            "click \"RerizEreri Monitor Control\" setCloseAllRerizEreriWindows\n"
            "frames 20\n"
            "note closed\n"
            "windows\n"
            "quit\n",
        "--simulate", status);
    ::unsetenv("XELO_AUDIO");
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const size_t closed = output.find("GUI: note closed\n");
    ASSERT_NE(closed, std::string::npos);
    const std::string before = output.substr(0, closed), after = output.substr(closed);
    EXPECT_NE(before.find("GUI: window " + one + "\n"), std::string::npos);
    EXPECT_NE(before.find("GUI: window " + two + "\n"), std::string::npos);
    EXPECT_EQ(after.find("GUI: window " + std::string(kTitle)), std::string::npos);
    EXPECT_NE(before.find("GUI: " + one + "/displayHereFFTpoint = "), std::string::npos);
    EXPECT_EQ(output.find("GUI: no "), std::string::npos);
    // The two frames, as the screen shows them; the composition of the second window moves.
    const std::string frame = "GUI: frame " + two + " ";
    const size_t at = before.find(frame);
    ASSERT_NE(at, std::string::npos);
    int x = 0, y = 0, w = 0, h = 0;
    ASSERT_EQ(std::sscanf(before.c_str() + at + frame.size(), "%d %d %d %d", &x, &y, &w, &h), 4);
    EXPECT_GE(x, 0);
    EXPECT_GE(y, 0);
    EXPECT_LE(x + w, shot.width);
    EXPECT_LE(y + h, shot.height);
    auto a = platform::readPNG(first.string());
    auto b = platform::readPNG(second.string());
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->width, shot.width);
    ASSERT_EQ(a->height, shot.height);
    EXPECT_GT(changedIn(*a, *b, x, y, w, h), 200);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SoundCompositionScreen, ::testing::ValuesIn(kScreenSizes),
                         [](const auto& info) { return info.param.name(); });
