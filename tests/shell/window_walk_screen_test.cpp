// A walk through the program as a new user takes it, on a virtual X screen at 1280 x 800 and
// 1024 x 768: the launch windows, every menu of the menu bar opened, windows of the Window menu
// and Preferences tabs opened from their items, an alert, a save panel and an
// open panel answered by key and by pointer. It fails on a failed load, a menu item that
// cannot be chosen, a window opening with its title bar under another window or off the
// screen, and a question not drawn within half a second. Screenshots stay in the test's
// output folder for a look. Skips without Xvfb.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/quartz/canvas2d.h"
#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"
#include "tests/support/virtual_display.h"
#include "tests/support/x_windows.h"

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
    R"("Window" "Sound Windows" "Sound 3D Waterfall Window")",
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
        s += shot("window-" + std::to_string(step));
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

// Windows whose content is one colour by design, with the reason.
const std::map<std::string, const char*> kBlankByDesign = {};

// The colours of a window's content (below its menu bar) that no window in front of it
// covers (a window's title bar, above its frame, included), from a screenshot; at most 3,
// and -1 when all of it is covered.
int contentColours(const platform::ImageRGBA& shot, const Frame& w, const std::vector<Frame>& inFront) {
    constexpr int kMenuBar = 24, kTitleBar = 22;
    std::set<uint32_t> colours;
    for (int y = static_cast<int>(w.y) + kMenuBar; y < static_cast<int>(w.y + w.height) - 2; y += 2)
        for (int x = static_cast<int>(w.x) + 2; x < static_cast<int>(w.x + w.width) - 2; x += 2) {
            if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) continue;
            const bool covered = std::any_of(inFront.begin(), inFront.end(), [&](const Frame& o) {
                return x >= o.x && x < o.x + o.width && y >= o.y - kTitleBar && y < o.y + o.height;
            });
            if (covered) continue;
            const auto p = shot.at(x, y);
            colours.insert(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
            if (colours.size() >= 3) return 3;
        }
    return colours.empty() ? -1 : static_cast<int>(colours.size());
}

}  // namespace

class WindowWalk : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(WindowWalk, EveryMenuWindowAndQuestionIsReachedAndPlacedClear) {
    if (auto why = whyNoScreenRun()) GTEST_SKIP() << *why;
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

    // Each window as it opened shows something: more than one colour in its content where
    // no window in front covers it.
    std::set<std::string> looked;
    for (size_t b = 0; b < blocks.size(); ++b) {
        const std::string name = b == 0 ? "launch" : "window-" + std::to_string(b);
        const auto shot = platform::readPNG((dir / ("walk-" + name + "-" + size.name() + ".png")).string());
        ASSERT_TRUE(shot) << "step " << b;
        const std::vector<Frame>& windows = blocks[b];
        for (size_t i = 0; i < windows.size(); ++i) {
            const Frame& w = windows[i];
            if (looked.count(w.title) || kBlankByDesign.count(w.title)) continue;
            SCOPED_TRACE("step " + std::to_string(b) + ": " + w.title);
            const std::vector<Frame> inFront(windows.begin(), windows.begin() + static_cast<long>(i));
            const int colours = contentColours(*shot, w, inFront);
            if (colours < 0) continue;  // hidden where it opened: looked at where it shows
            looked.insert(w.title);
            EXPECT_GT(colours, 1) << "an empty content view";
        }
    }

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
    R"("Window" "Sound Windows" "Sound 3D Waterfall Window")",
    R"("Window" "Sound Windows" "Sound Brain-State Editor")",
    R"("Window" "Sound Windows" "Sound Composition Graphs" "Butterfly")",
    R"("Window" "Sound Windows" "Sound Composition Graphs" "Rings")",
    R"("Window" "Sound Windows" "Sound Composition Graphs" "Lines")",
    R"("Window" "Sound Windows" "Sound Composition Graphs" "Radar")",
    R"("Window" "Other Windows" "Wave Mesh Scene")",
    R"("Window" "Other Windows" "Video Capture")",
};

TEST_P(WindowWalk, CrowdedWindowsOpenWhollyOnTheScreenAndNoneOnAnothersFrame) {
    if (!fs::exists(builtProgram())) GTEST_SKIP() << "the program is not built";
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

// The questions of the walk, each with windows open behind it: while it is on the screen its
// X window is transient for a window of the program and stands above that window in the
// stacking order (else the window it blocks could cover it).
TEST_P(WindowWalk, EveryQuestionStandsAboveTheWindowItBlocks) {
    if (!fs::exists(builtProgram())) GTEST_SKIP() << "the program is not built";
    const ScreenSize size = GetParam();
    VirtualDisplay server(size.width, size.height);
    if (!server.running()) GTEST_SKIP() << "Xvfb is not available";
    const fs::path dir = testOutputFolder("shell") / ("walk-questions-" + size.name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    struct Question {
        const char* name;
        const char* ask;     // the commands that bring it up
        const char* answer;  // and those that answer it
    };
    const Question questions[] = {
        {"alert", "menu \"Help\" \"Download...\"\n", "key Return\n"},
        {"open panel", "menu \"File\" \"Open...\"\n", "clickanswer 0\n"},
        {"save panel", "menu \"File\" \"New\"\nframes 10\nmenu \"File\" \"Save As...\"\n", "key Escape\n"},
    };
    auto flag = [&](size_t i) { return (dir / ("looked-" + std::to_string(i))).string(); };
    std::string script =
        "frames 20\nmenu \"Window\" \"Bargraph Window\"\nframes 6\nmenu \"Window\" \"Waterfall Window\"\n"
        "frames 6\nnote \"before\"\nwaitfile \"" + flag(99) + "\"\n";
    for (size_t i = 0; i < std::size(questions); ++i)
        script += std::string(questions[i].ask) + "asked\nframes 4\nnote \"asked " + questions[i].name +
                  "\"\nwaitfile \"" + flag(i) + "\"\n" + questions[i].answer + "frames 6\n";
    script += "quit\n";
    XeloBeside xelo(dir.string(), "questions", server.name(), script, "--simulate");
    XWindows x(server.name());
    ASSERT_TRUE(x.connected());

    ASSERT_TRUE(xelo.waitFor("GUI: note before\n", 120)) << xelo.output();
    std::set<::Window> before;
    for (const XClient& c : x.clients()) before.insert(c.client);
    std::ofstream(flag(99)).close();
    for (size_t i = 0; i < std::size(questions); ++i) {
        SCOPED_TRACE(questions[i].name);
        ASSERT_TRUE(xelo.waitFor(std::string("GUI: note asked ") + questions[i].name + "\n", 120)) << xelo.output();
        const std::vector<XClient> clients = x.clients();
        int found = 0;
        for (const XClient& c : clients) {
            ::Window owner = 0;
            if (before.count(c.client) || c.overrideRedirect) continue;
            if (!XGetTransientForHint(x.display(), c.client, &owner)) continue;
            ++found;
            // Transient for the root: for every window of its program (its group).
            if (owner == DefaultRootWindow(x.display())) {
                for (const XClient& o : clients) {
                    if (o.pid != c.pid || o.client == c.client || o.transient) continue;
                    EXPECT_GT(c.stack, o.stack) << c.title << " below " << o.title;
                }
                continue;
            }
            const auto blocked = std::find_if(clients.begin(), clients.end(),
                                              [&](const XClient& o) { return o.client == owner; });
            if (blocked == clients.end()) {
                ADD_FAILURE() << c.title << " is transient for a window not on the screen";
                continue;
            }
            EXPECT_GT(c.stack, blocked->stack) << c.title << " below " << blocked->title;
        }
        EXPECT_GE(found, 1) << "no window of the question is transient for the window it blocks";
        for (const XClient& c : clients) before.insert(c.client);
        std::ofstream(flag(i)).close();
    }
    const int status = xelo.finish(120);
    SCOPED_TRACE(xelo.output());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowWalk, ::testing::ValuesIn(kScreenSizes),
                         [](const auto& info) { return info.param.name(); });
