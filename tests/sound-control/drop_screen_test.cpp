// Sound files dropped on the audio-unit host's file list through the X server: a
// drag-and-drop source beside the program (XdndEnter, XdndPosition, XdndDrop and a
// text/uri-list selection, as a file manager sends them), at both screen sizes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/quartz/canvas2d.h"
#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"
#include "tests/support/test_sounds.h"
#include "tests/support/virtual_display.h"
#include "tests/support/x_user.h"

namespace fs = std::filesystem;

namespace {

// "GUI: drawer TITLE X Y W H" (or "GUI: frame ...") read back.
bool parseFrame(const std::string& line, const std::string& title, double& x, double& y, double& w, double& h) {
    const size_t at = line.find(title);
    return at != std::string::npos &&
           std::sscanf(line.c_str() + at + title.size(), " %lf %lf %lf %lf", &x, &y, &w, &h) == 4;
}

class HostDropScreen : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(HostDropScreen, AFileDroppedOnTheListIsListed) {
    const ScreenSize shot = GetParam();
    VirtualDisplay server(shot.width, shot.height);
    if (!server.running()) GTEST_SKIP() << "Xvfb is not available";
    ASSERT_TRUE(useTestPlugins());
    const fs::path dir = testOutputFolder("sound-control");
    const std::string name = "au-drop-" + shot.name();
    const fs::path png = dir / (name + ".png"), flag = dir / (name + ".dropped");
    fs::remove(png);
    fs::remove(flag);
    const std::string sound = writeToneFile("sound-control", "dropped tone.wav", 0.2);
    // The launch windows go; the host opens as its menu command opens it, is put where its
    // drawer fits the smaller screen, and its audio-file button opens the drawer.
    const std::string commands = "frames 10\nclose \"Control Panel\"\nclose \"Device\"\nclose \"Rawwave Window\"\n"
                                 "load MainMenuAUHost\nframes 5\nplace \"Audio Unit Host\" 40 28\nframes 5\n"
                                 "click \"Audio Unit Host\" files\nframes 10\ngeometry\nnote ready\nwaitfile \"" +
                                 flag.string() + "\"\nframes 20\nprint \"Audio Unit Host\" \"audio files\"\n"
                                 "screenshot \"" + png.string() + "\"\nquit\n";
    XeloBeside xelo(dir.string(), name, server.name(), commands, "--simulate");
    ASSERT_TRUE(xelo.waitFor("GUI: note ready", 60)) << xelo.output();
    double x = 0, y = 0, w = 0, h = 0;
    const std::string drawer = xelo.lineAfter("GUI: drawer Audio Unit Host");
    ASSERT_TRUE(parseFrame(drawer, "Audio Unit Host", x, y, w, h)) << xelo.output();

    XUser user(server.name());
    ASSERT_TRUE(user.connected());
    // Into the list, below the now-playing line at the drawer's top: the drawer's own window.
    const int px = static_cast<int>(x + w / 2), py = static_cast<int>(y + h / 2);
    ASSERT_LT(px, shot.width);
    ASSERT_LT(py, shot.height);
    const ::Window target = user.windowAt(px, py);
    ASSERT_NE(target, 0u) << "no window takes drops there";
    const XUser::DropResult result = user.drop(target, px, py, {"file://" + sound});
    EXPECT_TRUE(result.accepted);
    EXPECT_TRUE(result.sentData);
    EXPECT_TRUE(result.finished);
    std::ofstream(flag).close();
    const int status = xelo.finish(60);
    const std::string output = xelo.output();
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(output.find("GUI: drop of 1 file(s) at"), std::string::npos);
    EXPECT_NE(output.find(" taken\n"), std::string::npos);
    // The list shows the file by its name in place of "< drag audio files here >".
    EXPECT_NE(output.find("GUI: Audio Unit Host/audio files = dropped tone.wav\n"), std::string::npos);
    auto image = platform::readPNG(png.string());
    ASSERT_TRUE(image) << "no screenshot at " << png;
    EXPECT_EQ(image->width, shot.width);
}

INSTANTIATE_TEST_SUITE_P(Sizes, HostDropScreen, ::testing::ValuesIn(kScreenSizes),
                         [](const auto& info) { return info.param.name(); });

}  // namespace
