// The sound bar-graph and raw-wave windows opened from the sound monitor of the running
// program on a virtual X screen, at 1280 x 800 and 1024 x 768, while the input plays a 1 kHz
// tone from a file: two screenshots a moment apart differ, and the L peak reads 1 kHz within
// a bin. The PNGs stay in the test's output folder for a look. Skips without Xvfb.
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

}  // namespace

class SoundScreen : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(SoundScreen, BothWindowsOpenFromTheSoundMonitorAndShowTheTone) {
    if (auto why = whyNoScreenRun()) GTEST_SKIP() << *why;
    const ScreenSize shot = GetParam();
    const std::string size = shot.name();
    const fs::path dir = testOutputFolder("sound-displays");
    const fs::path tone = dir / ("tone-" + size + ".wav");
    writeToneFile(tone, 1000, 20, 150, 600);  // twenty seconds of 1 kHz, rising
    ::setenv("XELO_AUDIO", ("file:" + tone.string()).c_str(), 1);
    const fs::path first = dir / ("sound-windows-" + size + ".png");
    const fs::path second = dir / ("sound-windows-" + size + "-later.png");
    fs::remove(first);
    fs::remove(second);
    int status = -1;
    const std::string output = runXeloOnScreen(
        dir.string(), "sound", shot.width, shot.height,
        std::string(kStartSoundMonitor) +
        "frames 4\n"
        "click \"RerizEreri Monitor Control\" Size\n"
        "frames 4\n"
        "click \"RerizEreri Monitor Control\" Size\n"
        "frames 10\n"
        "click \"RerizEreri Monitor Control\" startAudioBargraphMonitor\n"
        "frames 6\n"
        "click \"RerizEreri Monitor Control\" startAudioRawwaveMonitor\n"
        "frames 120\n"
        "windows\n"
        "geometry\n"
        "print \"RerizEreri BarGraph Window : 1\" displayHerePeakF1\n"
        "print \"RerizEreri BarGraph Window : 1\" displayHereFFTpoint\n"
        "screenshot \"" +
            first.string() +
            "\"\n" +
            waitDrawn("RerizEreri BarGraph Window : 1") +
            "screenshot \"" +
            second.string() +
            "\"\n"
            "quit\n",
        "--simulate", status);
    ::unsetenv("XELO_AUDIO");
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(listsWindow(output, "RerizEreri BarGraph Window : 1"));
    EXPECT_TRUE(listsWindow(output, "RerizEreri Rawwave Window : 1"));
    EXPECT_NE(output.find("GUI: RerizEreri BarGraph Window : 1/displayHereFFTpoint = "), std::string::npos);
    const std::string peak = "GUI: RerizEreri BarGraph Window : 1/displayHerePeakF1 = ";
    const size_t at = output.find(peak);
    ASSERT_NE(at, std::string::npos);
    // Within a bin of the sound FFT size the window shows.
    const std::string fft = "GUI: RerizEreri BarGraph Window : 1/displayHereFFTpoint = ";
    const size_t fftAt = output.find(fft);
    ASSERT_NE(fftAt, std::string::npos);
    const double points = std::strtod(output.c_str() + fftAt + fft.size(), nullptr);
    ASSERT_GT(points, 0);
    EXPECT_NEAR(std::strtod(output.c_str() + at + peak.size(), nullptr), 1000, 44100.0 / points);
    auto a = platform::readPNG(first.string());
    auto b = platform::readPNG(second.string());
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->width, shot.width);
    ASSERT_EQ(a->height, shot.height);
    EXPECT_GT(changed(*a, *b), 200);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SoundScreen, ::testing::ValuesIn(kScreenSizes),
                         [](const auto& info) { return info.param.name(); });
