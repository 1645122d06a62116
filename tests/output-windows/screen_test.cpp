// The output windows of the running program on a virtual X screen at 1280 x 800 and
// 1024 x 768: each opened as a user opens it, a few of its boxes clicked, and what the
// controls then show; the PNGs stay in the test's output folder for a look. Skips without Xvfb.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <vector>

#include "platform/quartz/canvas2d.h"
#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"

namespace fs = std::filesystem;

namespace {

struct WindowShot {
    const char* name;  // of the PNG and the run's home
    const char* title;
    std::vector<const char*> steps;     // how the window is opened and used
    std::vector<const char*> expected;  // lines the run prints
};

const WindowShot kShots[] = {
    {"publish-levels",
     "Publish Levels",
     {"menu \"Port\" \"Publish Set-up...\"", "frames 6", "click \"Publish Levels\" setLRV",
      "click \"Publish Levels\" setBS2", "frames 6", "print \"Publish Levels\" setLRV",
      "print \"Publish Levels\" setBS2", "print \"Publish Levels\" popupXelochannel"},
     {"GUI: Publish Levels/setLRV = 1", "GUI: Publish Levels/setBS2 = 1",
      "GUI: Publish Levels/popupXelochannel = CH 1 (L)"}},
    {"output-port",
     "Output Port",
     {"load OptionPortWindow", "frames 6", "click \"Output Port\" setOptionOutputData7bit",
      "click \"Output Port\" setOptionOutputOddParity", "frames 6",
      "print \"Output Port\" setOptionOutputData7bit", "print \"Output Port\" setOptionOutputData8bit",
      "print \"Output Port\" popupOutportBPS"},
     {"GUI: Output Port/setOptionOutputData7bit = 1", "GUI: Output Port/setOptionOutputData8bit = 0",
      "GUI: Output Port/popupOutportBPS = 9600"}},
    {"output-mode",
     "Serial Output Mode",
     {"load OptionOutPutWindow", "frames 6", "click \"Serial Output Mode\" setOptionOutputSendBS2",
      "click \"Serial Output Mode\" setOptionOutputSendRawdata", "frames 6",
      "print \"Serial Output Mode\" setOptionOutputSendBS2",
      "print \"Serial Output Mode\" OptionOutputSendBS2Str", "print \"Serial Output Mode\" popupBS2Condition",
      "print \"Serial Output Mode\" setOptionOutputSendRawdata"},
     {"GUI: Serial Output Mode/setOptionOutputSendBS2 = 1",
      "GUI: Serial Output Mode/OptionOutputSendBS2Str = string2",
      "GUI: Serial Output Mode/popupBS2Condition = v > N",
      "GUI: Serial Output Mode/setOptionOutputSendRawdata = 1"}},
    {"motion-rules",
     "Motion Command Rules",
     {"load VUdedadazeve", "frames 6", "click \"Motion Command Rules\" setOptionOutputElse2",
      "click \"Motion Command Rules\" setFlyButton", "frames 12",
      "print \"Motion Command Rules\" setOptionOutputElse2",
      "print \"Motion Command Rules\" OptionOutputSendBS4Str",
      "print \"Motion Command Rules\" popupBS8Condition",
      "print \"Motion Command Rules\" popupSerialOutputTiming"},
     {"GUI: Motion Command Rules/setOptionOutputElse2 = 1",
      "GUI: Motion Command Rules/OptionOutputSendBS4Str = AHF50000",
      "GUI: Motion Command Rules/popupBS8Condition = steady 3 / other >",
      "GUI: Motion Command Rules/popupSerialOutputTiming = 0.333 s"}},
};

}  // namespace

class OutputWindowScreen : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(OutputWindowScreen, EachWindowOpensAndTakesClicks) {
    if (auto why = whyNoScreenRun()) GTEST_SKIP() << *why;
    const ScreenSize shot = GetParam();
    const fs::path dir = testOutputFolder("output-windows");
    for (const WindowShot& w : kShots) {
        SCOPED_TRACE(w.name);
        const fs::path png = dir / (std::string(w.name) + "-" + shot.name() + ".png");
        fs::remove(png);
        std::string commands = "frames 10\nclose \"Control Panel\"\nclose \"Device\"\n";
        for (const char* step : w.steps) commands += std::string(step) + "\n";
        commands += "windows\nscreenshot \"" + png.string() + "\"\nquit\n";
        int status = -1;
        const std::string output =
            runXeloOnScreen(dir.string(), w.name, shot.width, shot.height, commands, "", status);
        SCOPED_TRACE(output);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_NE(output.find(std::string("GUI: window ") + w.title + "\n"), std::string::npos);
        for (const char* line : w.expected)
            EXPECT_NE(output.find(std::string(line) + "\n"), std::string::npos) << line;
        auto image = platform::readPNG(png.string());
        ASSERT_TRUE(image) << "no screenshot at " << png;
        EXPECT_EQ(image->width, shot.width);
        EXPECT_EQ(image->height, shot.height);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, OutputWindowScreen, ::testing::ValuesIn(kScreenSizes),
                         [](const auto& info) { return info.param.name(); });
