// The protocol windows of the running program on a virtual X screen at 1280 x 800 and
// 1024 x 768 over the simulated device: the set-up window opened from its menu item (the
// session graph's controls shown), then each graph mode started from it in turn, one
// screenshot each. The PNGs stay in the test's output folder for a look. Skips without Xvfb.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/quartz/canvas2d.h"
#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"

namespace fs = std::filesystem;

namespace {

struct GraphMode {
    int mode;
    const char* title;
    const char* shot;
};
constexpr GraphMode kModes[] = {
    {0, "Protocol Mirror Graph", "mirror"},      {1, "Protocol Session Graph", "session"},
    {2, "Coherence Step Animation", "steps"},    {3, "Two Person Animation", "two-person"},
    {4, "Coherence Composition", "composition"},
};

}  // namespace

class ProtocolScreen : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(ProtocolScreen, EachGraphModeOpensFromTheSetUpWindow) {
    if (auto why = whyNoScreenRun()) GTEST_SKIP() << *why;
    const ScreenSize shot = GetParam();
    const fs::path dir = testOutputFolder("neurofeedback");
    auto png = [&](const std::string& what) {
        return dir / ("protocol-" + what + "-" + shot.name() + ".png");
    };
    const std::string setup = "\"Training Protocol Set-up\"";
    const std::string open = "menu \"Window\" \"Other Windows\" \"Training Protocol Set-up\"\nframes 4\n";
    std::string commands =
        "frames 10\nclose \"Control Panel\"\nclose \"Device\"\nclose \"Rawwave Window\"\n" + open +
        "choose " + setup + " selectXGraph 3\nframes 4\nprint " + setup +
        " displayHereprotocolName\nscreenshot \"" + png("setup").string() + "\"\nclose " + setup + "\n";
    for (const GraphMode& m : kModes) {
        fs::remove(png(m.shot));
        commands += open + "choose " + setup + " selectXGraph " + std::to_string(m.mode) + "\nclick " +
                    setup + " EEGSpectrumX\nwaitdrawn \"" + m.title + "\" 3\n";
        if (m.mode == 4) commands += "print \"" + std::string(m.title) + "\" displayHeremodeTime\n";
        commands += "screenshot \"" + png(m.shot).string() + "\"\nclose \"" + m.title + "\"\nframes 2\n";
    }
    commands += "windows\nquit\n";
    leaveOutFontconfigLeaks(dir.string());
    int status = -1;
    const std::string output =
        runXeloOnScreen(dir.string(), "protocol", shot.width, shot.height, commands, "--simulate", status);
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(output.find("GUI: Training Protocol Set-up/displayHereprotocolName = Beta\n"),
              std::string::npos);
    EXPECT_NE(
        output.find("GUI: Coherence Composition/displayHeremodeTime = Beta coherence step animation: 15 min"),
        std::string::npos);
    for (const GraphMode& m : kModes) {
        SCOPED_TRACE(m.title);
        EXPECT_NE(output.find("selectGraphMode =" + std::to_string(m.mode) + "\n"), std::string::npos);
        auto image = platform::readPNG(png(m.shot).string());
        ASSERT_TRUE(image) << "no screenshot at " << png(m.shot);
        EXPECT_EQ(image->width, shot.width);
        EXPECT_EQ(image->height, shot.height);
    }
    EXPECT_EQ(output.find("Composition loading failed"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ProtocolScreen, ::testing::ValuesIn(kScreenSizes),
                         [](const auto& info) { return info.param.name(); });
