// The backup-path sheet and the connection-lost monitor on a virtual X screen at
// 1280 x 800 and 1024 x 768. The monitor opens when the device is unplugged while the
// program records from it. The screenshots are saved in the test's output folder for a
// look. Skips without Xvfb.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/quartz/canvas2d.h"
#include "tests/support/gui_output.h"
#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"

namespace fs = std::filesystem;

class RecordingScreen : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(RecordingScreen, BackupPathSheetAndConnectionMonitor) {
    if (!xvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
    const ScreenSize shot = GetParam();
    const fs::path dir = testOutputFolder("shell");
    const fs::path sheet = dir / ("recording-backup-path-" + shot.name() + ".png");
    const fs::path monitor = dir / ("recording-monitor-" + shot.name() + ".png");
    for (const fs::path& p : {sheet, monitor}) fs::remove(p);
    const fs::path sim = fs::path(XELO_BINARY_DIR) / "tools" / "eeg-sim" / "eeg-sim";
    if (!fs::exists(sim)) GTEST_SKIP() << "eeg-sim is not built";

    // The simulated device as a program of its own; it is unplugged (ended, its terminal
    // hanging up) once the sheet's screenshot is taken, and the monitor opens.
    const fs::path link = dir / ("recording-device-" + shot.name());
    fs::remove(link);
    int status = -1;
    const std::string started = runCommand(
        shellQuoted(sim.string()) + " --link " + shellQuoted(link.string()) + " > " +
            shellQuoted((dir / ("recording-sim-" + shot.name() + ".out")).string()) + " 2>&1 & echo $!",
        status);
    const pid_t simulator = static_cast<pid_t>(std::strtol(started.c_str(), nullptr, 10));
    ASSERT_GT(simulator, 0) << started;
    for (int i = 0; i < 100 && !fs::exists(link); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::atomic<bool> done{false};
    std::thread unplug([&] {
        for (int i = 0; i < 1200 && !done && !fs::exists(sheet); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ::kill(simulator, SIGTERM);
    });

    const std::string commands =
        "frames 10\n"
        "close \"Control Panel\"\n"
        "close \"Device\"\n"
        "menu \"Recording\" \"Backup Folder...\"\n"
        "frames 10\n"
        "windows\n"
        "screenshot \"" +
        sheet.string() +
        "\"\n"
        "close \"Backup Folder\"\n"
        "frames 400\n"
        "windows\n"
        "screenshot \"" +
        monitor.string() +
        "\"\n"
        "quit\n";
    const std::string output = runXeloOnScreen(dir.string(), "recording", shot.width, shot.height, commands,
                                               "--port " + shellQuoted(link.string()), status);
    done = true;
    unplug.join();
    ::kill(simulator, SIGTERM);
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(listsWindow(output, "Backup Folder"));
    EXPECT_TRUE(listsWindow(output, "Connection Monitor"));
    for (const fs::path& p : {sheet, monitor}) {
        auto image = platform::readPNG(p.string());
        ASSERT_TRUE(image) << "no screenshot at " << p;
        EXPECT_EQ(image->width, shot.width);
        EXPECT_EQ(image->height, shot.height);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, RecordingScreen, ::testing::ValuesIn(kScreenSizes),
                         [](const auto& info) { return info.param.name(); });
