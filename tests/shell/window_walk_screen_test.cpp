// A walk through the program as a new user takes it, on a virtual X screen at 1280 x 800 and
// 1024 x 768: the launch windows, every menu of the menu bar opened, windows of the Window menu
// and Preferences tabs opened from their items, an alert, a save panel and an
// open panel answered by key and by pointer. It fails on a failed load, a menu item that
// cannot be chosen, a window opening with its title bar under another window or off the
// screen, and a question not drawn within half a second. Screenshots stay in the test's
// output folder for a look. Skips without Xvfb.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "platform/quartz/canvas2d.h"
#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"

namespace fs = std::filesystem;

namespace {

const char* const kMenus[] = {"Xelo",        "File",    "Transport", "Recording", "Buffer",
                              "Port",        "Brain Note", "Test Signal", "Preferences", "Window",
                              "Capture",     "Layout",  "MIDI",      "Sound",     "Help"};

// Menu paths (quoted words) of the windows a user opens, each checked where it opens.
const char* const kWindowItems[] = {
    R"("Window" "Bargraph Window")",
    R"("Window" "Waterfall Window")",
    R"("Window" "3D Waterfall" "3D Waterfall Window")",
    R"("Window" "Other Windows" "Media Browser")",
    R"("Window" "Other Windows" "Brain-State Switch Panel")",
    R"("Window" "Other Windows" "Threshold Training Set-up")",
    R"("Window" "Other Windows" "Training Protocol Set-up")",
    R"("Window" "Other Windows" "About Window")",
    R"("Preferences" "Device")",
    R"("Preferences" "Analyze")",
    R"("Preferences" "External Port")",
};

std::string walkScript(const fs::path& dir, const ScreenSize& screen) {
    const std::string size = screen.name();
    auto shot = [&](const std::string& name) {
        return "screenshot \"" + (dir / ("walk-" + name + "-" + size + ".png")).string() + "\"\n";
    };
    std::string s = "frames 40\nnote \"step launch\"\nwindows\ngeometry\n" + shot("launch");
    for (const char* menu : kMenus) {
        s += std::string("openmenu \"") + menu + "\"\nframes 2\n";
        if (std::string(menu) == "Window" || std::string(menu) == "File") s += shot(std::string("menu-") + menu);
        s += "clickat 2 " + std::to_string(screen.height - 4) + "\nframes 3\n";  // on no window or menu: it closes
    }
    int step = 0;
    for (const char* item : kWindowItems) {
        s += std::string("menu ") + item + "\nframes 6\nnote \"step " + std::to_string(++step) + "\"\nwindows\ngeometry\n";
        if (step % 4 == 0) s += shot("window-" + std::to_string(step));
    }
    // An alert (Help > Download... with no update server) answered by Return; the open panel
    // cancelled with the pointer; the save panel of an untitled note cancelled by Escape.
    s += "menu \"Help\" \"Download...\"\nframes 6\n" + shot("alert") +
         "key Return\nframes 4\nnote \"answered alert\"\n"
         "menu \"File\" \"Open...\"\nframes 6\n" +
         shot("open-panel") +
         "clickanswer 0\nframes 4\nnote \"answered open\"\n"
         "menu \"File\" \"New\"\nframes 10\n"
         "menu \"File\" \"Save As...\"\nframes 6\n" +
         shot("save-panel") + "key Escape\nframes 4\nnote \"answered save\"\n" + shot("end") + "quit\n";
    return s;
}

struct Frame {
    std::string title;
    double x, y, width, height;  // top-left origin, title bar included
};

// The "GUI: frame" lines of each "note step" block, front to back.
std::vector<std::vector<Frame>> geometryBlocks(const std::string& output) {
    std::vector<std::vector<Frame>> blocks;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (line.find("GUI: note step ") != std::string::npos) {
            blocks.emplace_back();
            continue;
        }
        static const std::string kPrefix = "GUI: frame ";
        if (blocks.empty() || line.rfind(kPrefix, 0) != 0) continue;
        std::string rest = line.substr(kPrefix.size());
        Frame f{};
        double* values[4] = {&f.height, &f.width, &f.y, &f.x};
        size_t end = rest.size();
        for (double* v : values) {
            const size_t space = rest.rfind(' ', end - 1);
            *v = std::atof(rest.substr(space + 1, end - space - 1).c_str());
            end = space;
        }
        f.title = rest.substr(0, end);
        blocks.back().push_back(f);
    }
    return blocks;
}

bool overlaps(const Frame& a, double ax, double ay, double aw, double ah) {
    return a.x < ax + aw && ax < a.x + a.width && a.y < ay + ah && ay < a.y + a.height;
}

}  // namespace

class WindowWalk : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(WindowWalk, EveryMenuWindowAndQuestionIsReachedAndPlacedClear) {
    if (!xvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
    if (!fs::exists(fs::path(XELO_BINARY_DIR) / "desktop" / "app" / "xelo"))
        GTEST_SKIP() << "the program is not built";
    const ScreenSize size = GetParam();
    const fs::path dir = testOutputFolder("shell");
    int status = -1;
    const std::string output =
        runXeloOnScreen(dir.string(), "walk", size.width, size.height, walkScript(dir, size), "--simulate", status,
                        400);  // some 60-110 s under the sanitizers on a quiet machine
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(output.find("Failed to load"), std::string::npos);
    EXPECT_EQ(output.find("GUI: no "), std::string::npos);  // a menu, item, key or window not found

    // Each window that opened: its title bar on the screen and clear of
    // every window in front of it.
    const auto blocks = geometryBlocks(output);
    ASSERT_EQ(blocks.size(), 1 + std::size(kWindowItems));
    std::map<std::string, bool> seen;
    for (size_t b = 0; b < blocks.size(); ++b) {
        const std::vector<Frame>& windows = blocks[b];
        for (size_t i = 0; i < windows.size(); ++i) {
            const Frame& w = windows[i];
            if (seen[w.title]) continue;  // checked where it opened
            seen[w.title] = true;
            SCOPED_TRACE("step " + std::to_string(b) + ": " + w.title);
            EXPECT_GE(w.x, 0);
            EXPECT_GE(w.y, 0);
            EXPECT_LE(w.x + w.width, size.width);
            EXPECT_LE(w.y + 22, size.height);
            for (size_t j = 0; j < i; ++j) {
                // A window too tall for the room below a window in front, and too wide for
                // the room beside it, is kept wholly on the screen rather than clear of it.
                const Frame& o = windows[j];
                const bool fitsBelow = o.y + o.height + w.height <= size.height;
                const bool fitsBeside = o.x + o.width + w.width <= size.width || w.width <= o.x;
                if (!fitsBelow && !fitsBeside) continue;
                EXPECT_FALSE(overlaps(o, w.x, w.y, w.width, 22)) << "under " << o.title;
            }
        }
    }
    EXPECT_TRUE(seen["Bargraph Window"]);
    EXPECT_TRUE(seen["Media Browser"]);

    // The three questions, each drawn within half a second and answered.
    size_t at = 0;
    int questions = 0;
    while ((at = output.find("GUI: question ", at)) != std::string::npos) {
        const size_t after = output.find(" drawn after ", at);
        ASSERT_NE(after, std::string::npos);
        EXPECT_LT(std::atof(output.c_str() + after + 13), 500) << output.substr(at, 80);
        ++questions;
        ++at;
    }
    EXPECT_GE(questions, 3);
    for (const char* answered : {"GUI: note answered alert", "GUI: note answered open", "GUI: note answered save"})
        EXPECT_NE(output.find(answered), std::string::npos) << answered;
    for (const char* name : {"launch", "menu-Window", "alert", "open-panel", "save-panel"}) {
        auto image = platform::readPNG((dir / ("walk-" + std::string(name) + "-" + size.name() + ".png")).string());
        ASSERT_TRUE(image) << name;
        EXPECT_EQ(image->width, size.width);
    }
}

// The windows that opened past the bottom of the screen or exactly over another one: each
// opens wholly on the screen (moved up or shrunk where it does not fit), and none on another
// open window's very frame.
const char* const kCrowdedItems[] = {
    R"("Window" "Waterfall Window")",
    R"("Window" "3D Waterfall" "3D Waterfall Window")",
    R"("Window" "Sound Windows" "Sound Bargraph Window")",
    R"("Window" "Sound Windows" "Sound Waterfall Window")",
    R"("Window" "Sound Windows" "Sound Brain-State Editor")",
    R"("Window" "Sound Windows" "Sound Composition Graphs" "Butterfly")",
    R"("Window" "Sound Windows" "Sound Composition Graphs" "Rings")",
    R"("Window" "Sound Windows" "Sound Composition Graphs" "Lines")",
    R"("Window" "Sound Windows" "Sound Composition Graphs" "Radar")",
    R"("Window" "Other Windows" "Wave Mesh Scene")",
    R"("Window" "Other Windows" "Video Capture")",
};

TEST_P(WindowWalk, CrowdedWindowsOpenWhollyOnTheScreenAndNoneOnAnothersFrame) {
    if (!fs::exists(fs::path(XELO_BINARY_DIR) / "desktop" / "app" / "xelo"))
        GTEST_SKIP() << "the program is not built";
    const ScreenSize size = GetParam();
    const fs::path dir = testOutputFolder("shell");
    std::string script = "frames 20\n";
    int step = 0;
    for (const char* item : kCrowdedItems)
        script += std::string("menu ") + item + "\nframes 6\nnote \"step " + std::to_string(++step) +
                  "\"\ngeometry\n";
    script += "screenshot \"" + (dir / ("crowded-" + size.name() + ".png")).string() + "\"\nquit\n";
    int status = -1;
    const std::string output =
        runXeloOnScreen(dir.string(), "crowded", size.width, size.height, script, "--simulate", status, 400);
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(output.find("Failed to load"), std::string::npos);
    EXPECT_EQ(output.find("GUI: no "), std::string::npos);
    const auto blocks = geometryBlocks(output);
    ASSERT_EQ(blocks.size(), std::size(kCrowdedItems));
    std::map<std::string, bool> seen;
    for (size_t b = 0; b < blocks.size(); ++b) {
        const std::vector<Frame>& windows = blocks[b];
        for (size_t i = 0; i < windows.size(); ++i) {
            const Frame& w = windows[i];
            if (seen[w.title]) continue;
            seen[w.title] = true;
            SCOPED_TRACE("step " + std::to_string(b + 1) + ": " + w.title);
            EXPECT_GE(w.x, 0);
            EXPECT_GE(w.y, 0);
            EXPECT_LE(w.x + w.width, size.width);
            EXPECT_LE(w.y + w.height, size.height);
            for (size_t j = 0; j < windows.size(); ++j) {
                if (j == i) continue;
                EXPECT_FALSE(windows[j].x == w.x && windows[j].y == w.y) << "on " << windows[j].title;
            }
        }
    }
    EXPECT_GE(seen.size(), std::size(kCrowdedItems));
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowWalk, ::testing::ValuesIn(kScreenSizes),
                         [](const auto& info) { return info.param.name(); });
