// The free speech window on a virtual X screen at 1280 x 800 and 1024 x 768, speaking;
// the screenshots are saved in the test's output folder for a look. Skips without Xvfb.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/quartz/canvas2d.h"
#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"

namespace fs = std::filesystem;

class SpeechScreen : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(SpeechScreen, FreeSpeechWindowSpeaksAndShowsItsLog) {
    if (auto why = whyNoScreenRun()) GTEST_SKIP() << *why;
    const fs::path xelo = builtProgram();
    const ScreenSize shot = GetParam();
    const std::string size = shot.name();
    const fs::path dir = testOutputFolder("speech");
    const fs::path png = dir / ("free-speech-" + size + ".png");
    const fs::path commands = dir / ("free-speech-" + size + ".commands");
    const fs::path options = dir / ("speech-options-" + size + ".png");
    fs::remove(png);
    fs::remove(options);
    std::ofstream(commands) << "frames 10\n"
                               "close \"Control Panel\"\n"
                               "close \"Device\"\n"
                               "load MainMenuSpeech\n"
                               "frames 10\n"
                               "windows\n"
                               "click \"Speech Synthesizer\" \"Start Speaking\"\n"
                               // While it speaks (a loaded machine may take long to start).
                               "waittitle \"Speech Synthesizer\" \"Start Speaking\" \"Stop Speaking\" 3000\n"
                               "title \"Speech Synthesizer\" \"Start Speaking\"\n"
                               "screenshot \"" +
                                   png.string() +
                                   "\"\n"
                                   "click \"Speech Synthesizer\" \"Options...\"\n"
                                   "frames 10\n"
                                   "windows\n"
                                   "screenshot \"" +
                                   options.string() +
                                   "\"\n"
                                   "quit\n";
    const fs::path home = dir / ("home-" + size);
    fs::remove_all(home);
    fs::create_directories(home);
    const std::string command = "cd " + shellQuoted(dir.string()) + " && HOME=" + shellQuoted(home.string()) +
                                " XDG_CONFIG_HOME=" + shellQuoted((home / "config").string()) +
                                " XDG_DATA_HOME=" + shellQuoted((home / "data").string()) +
                                " XELO_AUDIO=null XELO_GUI_SCRIPT=" + shellQuoted(commands.string()) +
                                " XELO_HEADLESS=0 timeout 120 xvfb-run -a -n " +
                                std::to_string(100 + (::getpid() + shot.height) % 800) + " -s '-screen 0 " +
                                size + "x24' " + shellQuoted(xelo.string()) + " --simulate 2>&1";
    int status = -1;
    const std::string output = runCommand(command, status);
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(output.find("GUI: window Speech Synthesizer\n"), std::string::npos);
    // Speaking after the click: the start button offers to stop.
    EXPECT_NE(output.find("GUI: Speech Synthesizer/Start Speaking title = Stop Speaking\n"),
              std::string::npos);
    auto image = platform::readPNG(png.string());
    ASSERT_TRUE(image) << "no screenshot at " << png;
    EXPECT_EQ(image->width, shot.width);
    EXPECT_EQ(image->height, shot.height);
    EXPECT_NE(output.find("GUI: window Speech Options\n"), std::string::npos);
    EXPECT_TRUE(platform::readPNG(options.string())) << "no screenshot at " << options;
}

INSTANTIATE_TEST_SUITE_P(Sizes, SpeechScreen, ::testing::ValuesIn(kScreenSizes),
                         [](const auto& info) { return info.param.name(); });

// The triggered speech windows: the text window, the three neurofeedback ones and the
// brain-switch column (beside a panel never shown: below the screen's bottom edge).
TEST_P(SpeechScreen, TriggeredSpeechWindowsShowTheirTextsAndCharacters) {
    if (!xvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
    const ScreenSize shot = GetParam();
    const fs::path dir = testOutputFolder("speech");
    const fs::path png = dir / ("triggered-speech-" + shot.name() + ".png");
    fs::remove(png);
    const std::string commands =
        "frames 10\n"
        "close \"Control Panel\"\n"
        "close \"Device\"\n"
        "load MainMenuSpeechBS0eeg\n"
        "load MainMenuSpeechBS1eeg\n"
        "load MainMenuSpeechBS2eeg\n"
        "load MainMenuSpeechText\n"
        "load MainMenuSpeechBS4\n"
        "frames 10\n"
        "windows\n"
        "screenshot \"" +
        png.string() + "\"\nquit\n";
    int status = -1;
    const std::string output =
        runXeloOnScreen(dir.string(), "triggered", shot.width, shot.height, commands, "--simulate", status);
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (const char* title :
         {"EEG neurofeedback Speech Window 0", "EEG neurofeedback Speech Window 2",
          "Text Speech Synthesizer Window", "Brain Switch Mixer Speech Synthesizer Window 4"})
        EXPECT_NE(output.find("GUI: window " + std::string(title) + "\n"), std::string::npos) << title;
    auto image = platform::readPNG(png.string());
    ASSERT_TRUE(image) << "no screenshot at " << png;
    EXPECT_EQ(image->width, shot.width);
}
