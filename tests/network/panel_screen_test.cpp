// The phone link panel and the phone server composition window on a virtual X screen at
// 1280 x 800 and 1024 x 768; the screenshots are saved in the test's output folder for a look.
// Closing the composition window ends the program as the Quit command does. Skips without
// Xvfb.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>

#include "platform/quartz/canvas2d.h"
#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"

namespace fs = std::filesystem;

class PanelScreen : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(PanelScreen, PanelAndCompositionWindowShowTheirStateAndClosingTheCompositionQuits) {
    if (auto why = whyNoScreenRun()) GTEST_SKIP() << *why;
    const ScreenSize shot = GetParam();
    const fs::path dir = testOutputFolder("network");
    const fs::path panelPng = dir / ("phone-panel-" + shot.name() + ".png");
    const fs::path serverPng = dir / ("phone-server-" + shot.name() + ".png");
    fs::remove(panelPng);
    fs::remove(serverPng);
    const std::string commands =
        "frames 10\n"
        "close \"Control Panel\"\n"
        "close \"Device\"\n"
        "load AMDrawerSoundXA\n"
        "frames 20\n"
        "click \"iPhone Server\" stopButton\n"
        "click \"iPhone Server\" setFrameThetaBS\n"
        "frames 10\n"
        "print \"iPhone Server\" SpeedPFC\n"
        "print \"iPhone Server\" SoundPFC\n"
        "print \"iPhone Server\" goToEndButton\n"
        "screenshot \"" +
        panelPng.string() +
        "\"\n"
        "close \"iPhone Server\"\n"
        "frames 5\n"
        "load PhoneServer\n"
        "frames 20\n"
        "windows\n"
        // The phone link window came forward over it: put it away.
        "close \"iPhone Server\"\n"
        "frames 20\n"
        "screenshot \"" +
        serverPng.string() +
        "\"\n"
        "closebox \"Phone Server Composition\"\n"
        "frames 100\n";
    int status = -1;
    const std::string output = runXeloOnScreen(dir.string(), "phone-panel", shot.width, shot.height, commands,
                                               "--verbose --simulate", status);
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(output.find("GUI: iPhone Server/SpeedPFC = Stop\n"), std::string::npos);
    EXPECT_NE(output.find("GUI: iPhone Server/SoundPFC = RO zIvedi : X, Y, Z Rotation\n"), std::string::npos);
    EXPECT_NE(output.find("GUI: window Phone Server Composition\n"), std::string::npos);
    EXPECT_NE(output.find("windowDidBecomeKey: "), std::string::npos);
    EXPECT_NE(output.find("showServerWindow"), std::string::npos);
    EXPECT_NE(output.find("Xelo ended"), std::string::npos) << "the close box quits";
    for (const fs::path& file : {panelPng, serverPng}) {
        auto image = platform::readPNG(file.string());
        ASSERT_TRUE(image) << "no screenshot at " << file;
        EXPECT_EQ(image->width, shot.width);
        EXPECT_EQ(image->height, shot.height);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, PanelScreen, ::testing::ValuesIn(kScreenSizes),
                         [](const auto& info) { return info.param.name(); });
