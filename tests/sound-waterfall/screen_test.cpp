// The sound waterfall window on a virtual X screen at 1280 x 800 and 1024 x 768, while the
// input plays an 861.33 Hz tone (bin 10 of the 512-point sound FFT) from a file: two windows
// open from the "Sound Windows" menu, numbered 1 and 2 in their titles; the left peak reads
// the tone and its note (81, "A5"); two screenshots a moment apart differ; the close-all
// command of the sound windows closes both. The PNGs stay in the test's output folder for a look.
// Skips without Xvfb.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/quartz/canvas2d.h"
#include "tests/support/gui_output.h"
#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"
#include "tests/support/tone_file.h"

namespace fs = std::filesystem;

namespace {

int changed(const platform::ImageRGBA& a, const platform::ImageRGBA& b) {
    int n = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) n += a.at(x, y) != b.at(x, y);
    return n;
}

std::string valueAfter(const std::string& output, const std::string& key) {
    const size_t at = output.find(key);
    if (at == std::string::npos) return "<none>";
    const size_t end = output.find('\n', at);
    return output.substr(at + key.size(), end - at - key.size());
}

}  // namespace

class SoundWaterfallScreen : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(SoundWaterfallScreen, TwoNumberedWindowsFromTheMenuShowTheTone) {
    if (auto why = whyNoScreenRun()) GTEST_SKIP() << *why;
    const ScreenSize shot = GetParam();
    const std::string size = shot.name();
    const fs::path dir = testOutputFolder("sound-waterfall");
    const fs::path tone = dir / ("tone-" + size + ".wav");
    writeToneFile(tone, 44100.0 / 512.0 * 10.0, 4, 3000);
    ::setenv("XELO_AUDIO", ("file:" + tone.string()).c_str(), 1);
    const fs::path first = dir / ("sound-waterfall-" + size + ".png");
    const fs::path second = dir / ("sound-waterfall-" + size + "-later.png");
    const fs::path options = dir / ("sound-waterfall-options-" + size + ".png");
    for (const fs::path& p : {first, second, options}) fs::remove(p);
    int status = -1;
    const std::string output = runXeloOnScreen(
        dir.string(), "sound-waterfall", shot.width, shot.height,
        std::string(kStartSoundMonitor) +
        "frames 10\n"
        "menu \"Window\" \"Sound Windows\" \"Sound Waterfall Window\"\n"
        "frames 6\n"
        "menu \"Window\" \"Sound Windows\" \"Sound Waterfall Window\"\n"
        "frames 90\n"
        "windows\n"
        "geometry\n"
        "print \"RerizEreri WaterFall Window : 1\" peakLFField\n"
        "print \"RerizEreri WaterFall Window : 1\" peakLNOTEField\n"
        "print \"RerizEreri WaterFall Window : 1\" peakLCODEField\n"
        "print \"RerizEreri WaterFall Window : 1\" FFTpointField\n"
        "screenshot \"" +
            first.string() +
            "\"\n" +
            waitDrawn("RerizEreri WaterFall Window : 1") +
            "screenshot \"" +
            second.string() +
            "\"\n"
            "click \"RerizEreri WaterFall Window : 2\" Options\n"
            "frames 20\n"
            "screenshot \"" +
            options.string() +
            "\"\n"
            "menu \"Window\" \"Close\" \"Close Sound Windows and Instances\"\n"
            "frames 6\n"
            "windows\n"
            "quit\n",
        "--simulate", status);
    ::unsetenv("XELO_AUDIO");
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(listsWindow(output, "RerizEreri WaterFall Window : 1"));
    EXPECT_TRUE(listsWindow(output, "RerizEreri WaterFall Window : 2"));
    const std::string key = "GUI: RerizEreri WaterFall Window : 1/";
    EXPECT_NEAR(std::strtod(valueAfter(output, key + "peakLFField = ").c_str(), nullptr), 861.33, 1.0);
    EXPECT_EQ(valueAfter(output, key + "peakLNOTEField = "), "81");
    EXPECT_EQ(valueAfter(output, key + "peakLCODEField = "), "A5");
    auto a = platform::readPNG(first.string());
    auto b = platform::readPNG(second.string());
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->width, shot.width);
    ASSERT_EQ(a->height, shot.height);
    EXPECT_GT(changed(*a, *b), 200);
    EXPECT_TRUE(platform::readPNG(options.string())) << "no screenshot at " << options;
    // Closed by the close-all command: not listed after it.
    const size_t closed = output.find("GUI: chose Close Sound Windows and Instances");
    ASSERT_NE(closed, std::string::npos);
    EXPECT_EQ(output.find("GUI: window RerizEreri WaterFall Window", closed), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SoundWaterfallScreen, ::testing::ValuesIn(kScreenSizes),
                         [](const auto& info) { return info.param.name(); });
