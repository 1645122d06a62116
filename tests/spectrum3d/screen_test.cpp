// The 3D waterfall windows on a virtual X screen at 1280 x 800 and 1024 x 768. The "WaterfallBS Window": the program
// reads the simulated device as four channels, the window opens from the "Window" menu on the pair display
// (selection 0), moves over three seconds, switches to both pairs (selection 13), and opens
// again in stereo; the frame-rate readout shows a rate. The screenshots are saved in the
// test's output folder for a look. Skips without Xvfb.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "platform/quartz/canvas2d.h"
#include "tests/support/gui_output.h"
#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"

namespace fs = std::filesystem;

namespace {

// Pixels of a 3D window's normal view (its upper left part) that differ between two
// screenshots of the whole screen.
int normalViewChanges(const fs::path& pa, const fs::path& pb, const WindowFrame& frame, const ScreenSize& shot) {
    auto a = platform::readPNG(pa.string());
    auto b = platform::readPNG(pb.string());
    EXPECT_TRUE(a && b) << "no screenshots at " << pa << " and " << pb;
    if (!a || !b) return 0;
    EXPECT_EQ(a->width, shot.width);
    EXPECT_EQ(a->height, shot.height);
    return changedPixels(*a, *b, frame.x + 20, frame.y + 40, frame.x + 640, frame.y + frame.height - 180);
}

}  // namespace

class WaterfallBSScreen : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(WaterfallBSScreen, OpensFromTheMenuAndMovesInBothLayoutsMonoAndStereo) {
    if (auto why = whyNoScreenRun()) GTEST_SKIP() << *why;
    const ScreenSize shot = GetParam();
    const std::string size = shot.name();
    const fs::path dir = testOutputFolder("spectrum3d");
    const fs::path first = dir / ("waterfallbs-" + size + ".png");
    const fs::path later = dir / ("waterfallbs-" + size + "-later.png");
    const fs::path both = dir / ("waterfallbs-13-" + size + ".png");
    const fs::path stereo = dir / ("waterfallbs-stereo-" + size + ".png");
    for (const fs::path& p : {first, later, both, stereo}) fs::remove(p);
    const std::string commands =
        "frames 10\n"
        "choose \"Device\" setDeviceConfigSelect 3\n"
        "close \"Control Panel\"\n"
        "close \"Device\"\n"
        "menu \"Window\" \"3D Waterfall\" \"3D Waterfall Window\"\n"
        "frames 60\n"
        "windows\n"
        "geometry\n"
        "print \"WaterfallBS Window\" FPSField\n"
        "screenshot \"" +
        first.string() +
        "\"\n"
        "frames 90\n"
        "screenshot \"" +
        later.string() +
        "\"\n"
        "choose \"WaterfallBS Window\" source 13\n"
        "frames 60\n"
        "screenshot \"" +
        both.string() +
        "\"\n"
        "close \"WaterfallBS Window\"\n"
        "frames 5\n"
        "menu \"Window\" \"3D Waterfall\" \"3D Waterfall Window in Stereo\"\n"
        "frames 60\n"
        "windows\n"
        "screenshot \"" +
        stereo.string() +
        "\"\n"
        "quit\n";
    int status = -1;
    const std::string output =
        runXeloOnScreen(dir.string(), "waterfallbs", shot.width, shot.height, commands, "--simulate", status);
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(listsWindow(output, "WaterfallBS Window"));
    EXPECT_EQ(output.find("GUI: no item"), std::string::npos);

    const auto fps = printedNumber(output, "WaterfallBS Window/FPSField");
    ASSERT_TRUE(fps);
    EXPECT_GT(*fps, 0.0);

    // The normal view (the window's upper left part) changed between the shots.
    const auto frame = frameOf(output, "WaterfallBS Window");
    ASSERT_TRUE(frame) << output;
    EXPECT_GT(normalViewChanges(first, later, *frame, shot), 100);
    EXPECT_GT(normalViewChanges(later, both, *frame, shot), 100);
    EXPECT_TRUE(platform::readPNG(stereo.string())) << "no screenshot at " << stereo;
}

INSTANTIATE_TEST_SUITE_P(Sizes, WaterfallBSScreen, ::testing::ValuesIn(kScreenSizes),
                         [](const auto& info) { return info.param.name(); });

// The sound 3D waterfall at both sizes: opened from Window > Sound Windows (its first
// opening brings a 2D waterfall along and closes any EEG 3D window), it shows a flat surface
// while the sound input is silent, the tone of Test Signal > Sound Tone when it plays, and
// moves when the tone changes; a second opening gives a second window; closing them leaves
// none.
class SoundWaterfallBSScreen : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(SoundWaterfallBSScreen, OpensFromTheMenuAndShowsTheToneLive) {
    if (auto why = whyNoScreenRun()) GTEST_SKIP() << *why;
    const ScreenSize shot = GetParam();
    const std::string size = shot.name();
    const fs::path dir = testOutputFolder("spectrum3d");
    const fs::path silent = dir / ("sound-waterfallbs-silent-" + size + ".png");
    const fs::path tone = dir / ("sound-waterfallbs-tone-" + size + ".png");
    const fs::path later = dir / ("sound-waterfallbs-later-" + size + ".png");
    for (const fs::path& p : {silent, tone, later}) fs::remove(p);
    constexpr const char* kTitle = "RerizEreri WaterFallBS Window";
    const std::string window = std::string("\"") + kTitle + "\"";
    const std::string commands =
        "frames 10\n"
        "close \"Control Panel\"\n"
        "close \"Device\"\n"
        "close \"Rawwave Window\"\n"
        "frames 4\n"
        "menu \"Window\" \"Sound Windows\" \"Sound 3D Waterfall Window\"\n"
        "waitdrawn " + window + " 40\n"
        "windows\n"
        "geometry\n"
        "print " + window + " SampleSpeedField\n"
        "screenshot \"" + silent.string() + "\"\n"
        "menu \"Test Signal\" \"Sound Amplitude\" \"300 mV\"\n"
        "menu \"Test Signal\" \"Sound Tone\" \"3520 Hz\"\n"
        "waitdrawn " + window + " 70\n"
        "screenshot \"" + tone.string() + "\"\n"
        "menu \"Test Signal\" \"Sound Tone\" \"880 Hz\"\n"
        "waitdrawn " + window + " 20\n"
        "screenshot \"" + later.string() + "\"\n"
        "menu \"Window\" \"Sound Windows\" \"Sound 3D Waterfall Window\"\n"
        "frames 6\n"
        "note \"two windows\"\n"
        "windows\n"
        "menu \"Window\" \"Close\" \"Close Sound Windows and Instances\"\n"
        "frames 6\n"
        "note \"closed\"\n"
        "windows\n"
        "quit\n";
    int status = -1;
    const std::string output = runXeloOnScreen(dir.string(), "sound-waterfallbs", shot.width, shot.height,
                                               commands, "--simulate", status);
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(output.find("Failed to load"), std::string::npos);
    EXPECT_EQ(output.find("GUI: no item"), std::string::npos);
    EXPECT_TRUE(listsWindow(output, kTitle));
    EXPECT_TRUE(listsWindow(output, "Waterfall Window"));  // the first opening's companion
    // The readouts are the sound input's.
    const auto rate = printedNumber(output, std::string(kTitle) + "/SampleSpeedField");
    ASSERT_TRUE(rate);
    EXPECT_EQ(*rate, 44100.0);

    // The normal view (the window's upper left part): the tone raises the flat surface,
    // and another tone moves it.
    const auto frame = frameOf(output, kTitle);
    ASSERT_TRUE(frame) << output;
    EXPECT_GT(normalViewChanges(silent, tone, *frame, shot), 500);
    EXPECT_GT(normalViewChanges(tone, later, *frame, shot), 100);

    // Two windows of that title after the second opening, none after the menu closed the
    // sound windows.
    const size_t two = output.find("GUI: note two windows");
    const size_t closed = output.find("GUI: note closed");
    ASSERT_NE(two, std::string::npos);
    ASSERT_NE(closed, std::string::npos);
    const std::string listing = output.substr(two, closed - two);
    const std::string line = std::string("GUI: window ") + kTitle;
    const size_t firstAt = listing.find(line);
    ASSERT_NE(firstAt, std::string::npos);
    EXPECT_NE(listing.find(line, firstAt + 1), std::string::npos);
    EXPECT_EQ(output.find(line, closed), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SoundWaterfallBSScreen, ::testing::ValuesIn(kScreenSizes),
                         [](const auto& info) { return info.param.name(); });
