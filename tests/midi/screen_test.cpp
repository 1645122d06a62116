// The MIDI panes of the Preferences window on a virtual X screen at 1280 x 800 and
// 1024 x 768: the window opens, its MIDI tab shows the pane, and a field of the pane
// reads what loading it wrote. The screenshots are saved in the test's output folder for a look.
// Skips without Xvfb.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "platform/quartz/canvas2d.h"
#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"

namespace fs = std::filesystem;

namespace {
// One row per MIDI pane: the tab, the title the window takes on it, a display field and what
// it shows once loaded.
struct MidiPane {
    const char* tab;
    const char* title;
    const char* name;
    const char* field;
    const char* shows;
};
constexpr MidiPane kPanes[] = {
    {"7", "Brain peak MIDI", "peak", "displayHereSetupNstring", "1"},
    {"8", "Brain rhythm MIDI", "band", "displayHereSetupNstring", "1"},
};

struct PaneShot {
    MidiPane pane;
    ScreenSize size;
    std::string name() const { return std::string(pane.name) + "_" + size.name(); }
};
void PrintTo(const PaneShot& s, std::ostream* out) { *out << s.name(); }

std::vector<PaneShot> shots() {
    std::vector<PaneShot> all;
    for (const MidiPane& p : kPanes)
        for (const ScreenSize& s : kScreenSizes) all.push_back({p, s});
    return all;
}
}  // namespace

class MidiPaneScreen : public ::testing::TestWithParam<PaneShot> {};

TEST_P(MidiPaneScreen, TheTabShowsThePane) {
#if defined(__SANITIZE_THREAD__)
    // The whole program draws through Mesa's software renderer, whose worker threads the
    // thread sanitizer cannot follow; the address-sanitizer run covers this test.
    GTEST_SKIP() << "not under the thread sanitizer";
#endif
    if (!xvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
    if (!fs::exists(builtProgram())) GTEST_SKIP() << "no program";
    const PaneShot shot = GetParam();
    const fs::path dir = testOutputFolder("midi");
    const fs::path png = dir / ("midi-" + shot.name() + ".png");
    fs::remove(png);
    const std::string commands = std::string(
                                     "frames 10\n"
                                     "close \"Control Panel\"\n"
                                     "close \"Device\"\n"
                                     "close \"Preferences\"\n"
                                     "frames 5\n"
                                     "load Preferences\n"
                                     "frames 20\n"
                                     "tab \"Preferences\" ") +
                                 shot.pane.tab +
                                 "\n"
                                 "frames 40\n"
                                 "screenshot \"" +
                                 png.string() + "\"\nprint \"" + shot.pane.title + "\" " + shot.pane.field +
                                 "\nquit\n";
    int status = -1;
    const std::string output =
        runXeloOnScreen(dir.string(), "midi-" + std::string(shot.pane.name), shot.size.width,
                        shot.size.height, commands, "--simulate", status);
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(output.find("GUI: " + std::string(shot.pane.title) + "/" + shot.pane.field + " = " +
                          shot.pane.shows + "\n"),
              std::string::npos);
    auto image = platform::readPNG(png.string());
    ASSERT_TRUE(image) << "no screenshot at " << png;
    EXPECT_EQ(image->width, shot.size.width);
    EXPECT_EQ(image->height, shot.size.height);
}

INSTANTIATE_TEST_SUITE_P(Panes, MidiPaneScreen, ::testing::ValuesIn(shots()),
                         [](const auto& info) { return info.param.name(); });
