// The glidewave program itself: offscreen frames to a PNG, scripts and levels over its own
// session bus, and its window on virtual screens of both sizes.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/quartz/canvas2d.h"
#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"

namespace {

namespace fs = std::filesystem;

const std::string kGlidewave = std::string(XELO_BINARY_DIR) + "/flight-scene/glidewave";

// The headings of the log's "frame N heading H" lines, in order.
std::vector<double> headings(const std::string& log) {
    std::vector<double> out;
    const std::string mark = " heading ";
    for (size_t at = log.find("Glidewave: frame "); at != std::string::npos;
         at = log.find("Glidewave: frame ", at + 1)) {
        const size_t h = log.find(mark, at);
        if (h == std::string::npos) break;
        out.push_back(std::strtod(log.c_str() + h + mark.size(), nullptr));
    }
    return out;
}

// A folder of the test's own (with a space in its name, as CI's checkout has).
fs::path freshFolder(const std::string& name) { return testFolder("glidewave " + name); }

TEST(GlidewaveProgram, HeadlessFramesGoToAPngAndRepeatFromTheSameSeed) {
    if (!fs::exists(kGlidewave)) GTEST_SKIP() << "glidewave is not built";
    const fs::path dir = freshFolder("png");
    auto run = [&](const std::string& name) {
        int status = -1;
        const std::string out = runCommand(
            "cd " + shellQuoted(dir.string()) + " && XELO_HEADLESS=1 " + lsanOptionsForCommand() +
                " timeout 60 " + shellQuoted(kGlidewave) +
                " --headless --frames 60 --seed 7 --size 320x240 --png " + shellQuoted(name) + " 2>&1",
            status);
        EXPECT_EQ(status, 0) << out;
        return out;
    };
    const std::string out = run("one.png");
    run("two.png");
    EXPECT_NE(out.find("frame 60 written to one.png"), std::string::npos) << out;
    const auto one = platform::readPNG((dir / "one.png").string());
    const auto two = platform::readPNG((dir / "two.png").string());
    ASSERT_TRUE(one && two);
    EXPECT_EQ(one->width, 320);
    EXPECT_EQ(one->height, 240);
    EXPECT_EQ(one->pixels, two->pixels);
    fs::copy_file(dir / "one.png", testOutputPath("flight-scene", "headless-frame60.png"),
                  fs::copy_options::overwrite_existing);

    int status = -1;
    runCommand("XELO_HEADLESS=1 " + shellQuoted(kGlidewave) + " --frames 2x 2>&1", status);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    fs::remove_all(dir);
}

TEST(GlidewaveProgram, AnswersItsScriptsTurnsWithTheLevelsAndQuitsCleanly) {
    const std::string client = std::string(XELO_BINARY_DIR) + "/tools/xelo-script/xelo-script";
    const std::string levels = std::string(XELO_BINARY_DIR) + "/tools/xelo-levels/xelo-levels";
    if (!fs::exists(kGlidewave) || !fs::exists(client) || !fs::exists(levels) ||
        !fs::exists("/usr/bin/dbus-run-session"))
        GTEST_SKIP() << "glidewave, xelo-script, xelo-levels or dbus-run-session is missing";
    const fs::path dir = freshFolder("bus");
    const std::string log = (dir / "glidewave.log").string();
    const auto waitFor = [](const std::string& text) {
        return "for i in $(seq 1 300); do grep -q " + shellQuoted(text) +
               " \"$LOG\" && break; sleep 0.1; done\n";
    };
    {
        std::ofstream script(dir / "run.sh");
        script
            << "GLIDEWAVE=" << shellQuoted(kGlidewave) << " CLIENT=" << shellQuoted(client)
            << " LEVELS=" << shellQuoted(levels) << " LOG=" << shellQuoted(log) << "\n"
            << "\"$GLIDEWAVE\" --headless > \"$LOG\" 2>&1 &\n"
            << "pid=$!\n"
            << waitFor("frame 60 heading")
            << "echo \"activate=$(\"$CLIENT\" --to Glidewave $'tell application "
               "\"Glidewave\"\\ntry\\nactivate\\nend "
               "try\\nend tell')\"\n"
            << "echo \"other=$(\"$CLIENT\" --to Glidewave $'tell application \"Glidewave\"\\ntry\\nclose "
               "document "
               "1\\nend try\\nend tell')\"\n"
            << "cp \"$LOG\" \"$LOG.before\"\n"
            << "n=$(grep -c ' heading ' \"$LOG\")\n"
            << "\"$LEVELS\" --post peakRV 40\n"
            // Two more heading lines (a line every 60 frames), however slow the machine.
            << "for i in $(seq 1 300); do [ \"$(grep -c ' heading ' \"$LOG\")\" -ge $((n + 2)) ] && break; "
               "sleep 0.1; done\n"
            << "echo \"quit=$(\"$CLIENT\" --to Glidewave $'tell application \"Glidewave\"\\ntry\\nquit\\nend "
               "try\\nend tell')\"\n"
            << "wait $pid\n"
            << "echo \"exit=$?\"\n";
    }
    int status = -1;
    const std::string output = runCommand(
        "cd " + shellQuoted(dir.string()) + " && XELO_HEADLESS=1 " + lsanOptionsForCommand() +
            " timeout 90 dbus-run-session -- bash " + shellQuoted((dir / "run.sh").string()) + " 2>/dev/null",
        status);
    const std::string text = readTextFile(log);
    EXPECT_NE(output.find("activate=0 done"), std::string::npos) << output << text;
    EXPECT_NE(output.find("other=-1753 "), std::string::npos) << output;
    EXPECT_NE(output.find("quit=0 done"), std::string::npos) << output;
    EXPECT_NE(output.find("exit=0"), std::string::npos) << output << text;
    EXPECT_NE(text.find("Glidewave: activate"), std::string::npos) << text;

    const std::vector<double> before = headings(readTextFile(log + ".before"));
    const std::vector<double> all = headings(text);
    ASSERT_FALSE(before.empty()) << text;
    ASSERT_GE(all.size(), before.size() + 2) << text;
    const std::vector<double> after(all.begin() + static_cast<long>(before.size()), all.end());
    // Straight on before the level, then turning right (up to 0.05 a frame) once it came.
    EXPECT_NEAR(before.back(), 1.5708, 1e-3) << text;
    EXPECT_GT(after.back(), before.back() + 1.0) << text;
    fs::remove_all(dir);
}

// Named pipes where the terrain and the clouds are read from hold nothing up: the program
// flies over its own resource images, and a termination signal ends it as ever.
TEST(GlidewaveProgram, PipesForItsImagesAreNotWaitedForAndATerminationSignalStillEndsIt) {
    if (!fs::exists(kGlidewave) || !fs::exists("/usr/bin/dbus-run-session"))
        GTEST_SKIP() << "glidewave or dbus-run-session is missing";
    const fs::path dir = freshFolder("pipes");
    for (const char* name : {"roswellCrop", "cydniaClouds"})
        ASSERT_EQ(::mkfifo((dir / name).c_str(), 0600), 0) << name;
    const std::string log = (dir / "glidewave.log").string();
    {
        std::ofstream script(dir / "run.sh");
        script << "\"$GLIDEWAVE\" --headless > \"$LOG\" 2>&1 &\n"
               << "pid=$!\n"
               << "for i in $(seq 1 300); do grep -q 'frame 60 heading' \"$LOG\" && break; sleep 0.1; done\n"
               << "kill -TERM $pid\n"
               << "wait $pid\n"
               << "echo \"exit=$?\"\n";
    }
    int status = -1;
    const std::string output =
        runCommand("cd " + shellQuoted(dir.string()) + " && GLIDEWAVE=" + shellQuoted(kGlidewave) +
                       " LOG=" + shellQuoted(log) + " XELO_HEADLESS=1 " + lsanOptionsForCommand() +
                       " timeout 90 dbus-run-session -- bash " + shellQuoted((dir / "run.sh").string()) +
                       " 2>/dev/null",
                   status);
    const std::string text = readTextFile(log);
    EXPECT_NE(output.find("exit=0"), std::string::npos) << output << text;
    EXPECT_NE(text.find("roswellCrop is not read: a named pipe, not a file"), std::string::npos) << text;
    EXPECT_NE(text.find("cydniaClouds is not read: a named pipe, not a file"), std::string::npos) << text;
    EXPECT_NE(text.find("Glidewave: terrain 256x256"), std::string::npos) << text;
    EXPECT_NE(text.find("Glidewave: ended after"), std::string::npos) << text;
    fs::remove_all(dir);
}

class GlidewaveScreen : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(GlidewaveScreen, TheWindowShowsTheFlightWhollyOnTheScreen) {
    if (!xvfbInstalled() || !fs::exists(kGlidewave)) GTEST_SKIP() << "no Xvfb or no glidewave";
    const ScreenSize size = GetParam();
    const fs::path dir = freshFolder("screen " + size.name());
    const std::string shot = testOutputPath("flight-scene", "glidewave-" + size.name() + ".png");
    fs::remove(shot);
    std::ofstream(dir / "commands") << "frames 90\nwindows\ngeometry\nscreenshot \"" << shot << "\"\nquit\n";
    fs::create_directories(dir / "runtime");
    fs::permissions(dir / "runtime", fs::perms::owner_all);
    int status = -1;
    const std::string output =
        runCommand("cd " + shellQuoted(dir.string()) + " && HOME=" + shellQuoted(dir.string()) +
                       " XDG_RUNTIME_DIR=" + shellQuoted((dir / "runtime").string()) +
                       " XELO_GUI_SCRIPT=" + shellQuoted((dir / "commands").string()) + " XELO_HEADLESS=0 " +
                       lsanOptionsForCommand() + " timeout 120 xvfb-run -a -n " +
                       std::to_string(100 + (::getpid() + size.height) % 800) + " -s '-screen 0 " +
                       size.name() + "x24' " + shellQuoted(kGlidewave) + " 2>&1",
                   status);
    ASSERT_EQ(status, 0) << output;
    EXPECT_NE(output.find("GUI: window Glidewave"), std::string::npos) << output;
    const size_t frameLine = output.find("GUI: frame Glidewave ");
    ASSERT_NE(frameLine, std::string::npos) << output;
    int x = 0, y = 0, w = 0, h = 0;
    ASSERT_EQ(std::sscanf(output.c_str() + frameLine, "GUI: frame Glidewave %d %d %d %d", &x, &y, &w, &h), 4);
    EXPECT_GE(x, 0);
    EXPECT_GE(y, 0);
    EXPECT_LE(x + w, size.width);
    EXPECT_LE(y + h, size.height);

    const auto image = platform::readPNG(shot);
    ASSERT_TRUE(image) << output;
    // Inside the window below its title bar: sky in the upper part, ground in the lower.
    const auto sky = image->at(x + w / 2, y + 22 + (h - 22) / 10);
    const auto ground = image->at(x + w / 2, y + h - (h - 22) / 10);
    EXPECT_GT(sky[2], sky[0] + 20) << output;
    EXPECT_GT(ground[0], ground[2] + 20) << output;
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Sizes, GlidewaveScreen, ::testing::ValuesIn(kScreenSizes),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) { return info.param.name(); });

}  // namespace
