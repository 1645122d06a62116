// The Internet pane of the Preferences window and the download window on a virtual X
// screen at 1280 x 800 and 1024 x 768, the window's version check answered by a local web
// server of the test's own; the screenshots are saved in the test's output folder for a look.
// Skips without Xvfb.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/quartz/canvas2d.h"
#include "tests/support/http_test_server.h"
#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"

namespace fs = std::filesystem;

class WebScreen : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(WebScreen, InternetPaneAndDownloadWindowShowTheirState) {
    if (auto why = whyNoScreenRun()) GTEST_SKIP() << *why;
    HttpTestServer server([](const HttpTestServer::Request& r) {
        HttpTestServer::Response out;
        out.pause = 0;
        if (r.requestLine.rfind("GET /PublicX/Xeloversion.txt ", 0) == 0)
            out.pieces = {"5.1.2 2.0.3 1.0.4"};
        else
            out.status = "404 Not Found";
        return out;
    });
    const ScreenSize shot = GetParam();
    const std::string size = shot.name();
    const fs::path dir = testOutputFolder("network");
    const fs::path panePng = dir / ("internet-pane-" + size + ".png");
    const fs::path windowPng = dir / ("download-window-" + size + ".png");
    fs::remove(panePng);
    fs::remove(windowPng);
    const std::string commands =
        "frames 10\n"
        "close \"Control Panel\"\n"
        "close \"Device\"\n"
        "close \"Preferences\"\n"
        "frames 5\n"
        "load Preferences\n"
        "frames 10\n"
        "tab \"Preferences\" 6\n"
        "frames 20\n"
        "print \"Internet\" upStreamName\n"
        "screenshot \"" +
        panePng.string() +
        "\"\n"
        "close \"Internet\"\n"
        "load AMDownload\n"
        "frames 60\n"
        "print \"Download\" newXelo4versionField\n"
        "print \"Download\" newAUversionField\n"
        "windows\n"
        "screenshot \"" +
        windowPng.string() +
        "\"\n"
        "quit\n";
    // The program asks the test's server for the version file.
    ::setenv("XELO_UPDATE_SERVER", ("http://127.0.0.1:" + std::to_string(server.port())).c_str(), 1);
    int status = -1;
    const std::string output =
        runXeloOnScreen(dir.string(), "web", shot.width, shot.height, commands, "--simulate", status);
    ::unsetenv("XELO_UPDATE_SERVER");
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(output.find("GUI: Internet/upStreamName = Xelo4up.txt\n"), std::string::npos);
    EXPECT_NE(output.find("GUI: window Download\n"), std::string::npos);
    EXPECT_NE(output.find("GUI: Download/newXelo4versionField = 5.1.2\n"), std::string::npos);
    EXPECT_NE(output.find("GUI: Download/newAUversionField = 1.0.4\n"), std::string::npos);
    for (const fs::path& file : {panePng, windowPng}) {
        auto image = platform::readPNG(file.string());
        ASSERT_TRUE(image) << "no screenshot at " << file;
        EXPECT_EQ(image->width, shot.width);
        EXPECT_EQ(image->height, shot.height);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, WebScreen, ::testing::ValuesIn(kScreenSizes),
                         [](const auto& info) { return info.param.name(); });
