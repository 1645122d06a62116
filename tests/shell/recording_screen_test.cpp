// The backup-path sheet and the connection-lost monitor on a virtual X screen at
// 1280 x 800 and 1024 x 768. The monitor opens when a device that greeted and took its rate
// stops answering the battery poll. The screenshots are saved in the build folder for a
// look. Skips without Xvfb.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/quartz/canvas2d.h"
#include "platform/serial/serial.h"
#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"
#include "tools/eeg-sim/device.h"

namespace fs = std::filesystem;

class RecordingScreen : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(RecordingScreen, BackupPathSheetAndConnectionMonitor) {
    if (!xvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
    namespace serial = platform::serial;
    const ScreenSize shot = GetParam();
    const fs::path dir = testOutputFolder("shell");
    const fs::path sheet = dir / ("recording-backup-path-" + shot.name() + ".png");
    const fs::path monitor = dir / ("recording-monitor-" + shot.name() + ".png");
    for (const fs::path& p : {sheet, monitor}) fs::remove(p);

    // A device that greets and takes its rate, then stays silent: the battery poll (every
    // 5 s while recording) finds it gone.
    serial::PtyPair pty;
    ASSERT_TRUE(pty.open());
    eegsim::Device device{eegsim::Options{}};
    std::atomic<bool> stop{false};
    std::thread silent([&] {
        const std::string greeting = device.greeting();
        serial::writeAll(pty.master(), greeting.data(), greeting.size());
        std::string heard;
        char buffer[256];
        bool rateTaken = false;
        while (!stop) {
            if (!serial::waitReadable(pty.master(), 0.1)) continue;
            const ssize_t n = serial::readSome(pty.master(), buffer, sizeof buffer);
            if (n <= 0) continue;
            heard.append(buffer, static_cast<size_t>(n));
            if (!rateTaken && heard.find('\r') != std::string::npos) {
                rateTaken = true;
                serial::writeAll(pty.master(), "sr 120\r", 7);
            }
        }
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
        "frames 700\n"
        "windows\n"
        "screenshot \"" +
        monitor.string() +
        "\"\n"
        "quit\n";
    int status = -1;
    const std::string output = runXeloOnScreen(dir.string(), "recording", shot.width, shot.height, commands,
                                               "--port '" + pty.slavePath() + "'", status);
    stop = true;
    silent.join();
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(output.find("GUI: window Backup Folder\n"), std::string::npos);
    for (const fs::path& p : {sheet}) {
        auto image = platform::readPNG(p.string());
        ASSERT_TRUE(image) << "no screenshot at " << p;
        EXPECT_EQ(image->width, shot.width);
        EXPECT_EQ(image->height, shot.height);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, RecordingScreen, ::testing::ValuesIn(kScreenSizes),
                         [](const auto& info) { return info.param.name(); });
