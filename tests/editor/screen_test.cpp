// The brain-note window on a virtual X screen at 1280 x 800 and 1024 x 768: the program
// opens a new note at launch; a rectangle is drawn with the mouse through the GUI with the
// palette's rectangle tool, moved with the arrow and the move undone from the Edit menu; the
// grid panel and the palette are shown. Screenshots are saved in the test's output folder for a look.
// Skips without Xvfb.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>

#include "platform/quartz/canvas2d.h"
#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"

namespace fs = std::filesystem;

class NoteScreen : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(NoteScreen, ARectangleIsDrawnMovedAndTheMoveUndone) {
    if (auto why = whyNoScreenRun()) GTEST_SKIP() << *why;
    const ScreenSize shot = GetParam();
    const std::string size = shot.name();
    const fs::path dir = testOutputFolder("editor");
    const fs::path drawn = dir / ("note-drawn-" + size + ".png");
    const fs::path moved = dir / ("note-moved-" + size + ".png");
    const fs::path undone = dir / ("note-undone-" + size + ".png");
    const fs::path panels = dir / ("note-panels-" + size + ".png");
    for (const fs::path& p : {drawn, moved, undone, panels}) fs::remove(p);
    const std::string commands =
        "frames 10\n"
        "close \"Control Panel\"\n"
        "close \"Device\"\n"
        "close \"Rawwave Window\"\n"
        "menu \"Arrange\" \"Tool Palette\"\n"
        "frames 10\n"
        "clickin \"Tools\" toolButtons 21 60\n"
        "frames 5\n"
        "dragin \"Untitled\" graphicView 60 60 200 160\n"
        "frames 10\n"
        "screenshot \"" +
        drawn.string() +
        "\"\n"
        "clickin \"Tools\" toolButtons 21 20\n"
        "frames 5\n"
        "dragin \"Untitled\" graphicView 100 100 160 140\n"
        "frames 10\n"
        "screenshot \"" +
        moved.string() +
        "\"\n"
        "menu \"Edit\" \"Undo Move\"\n"
        "frames 10\n"
        "screenshot \"" +
        undone.string() +
        "\"\n"
        "print \"Untitled\" displayHereploop\n"
        "print \"Untitled\" displayHereFFTpoint\n"
        "menu \"Arrange\" \"Grid Panel\"\n"
        "frames 10\n"
        "windows\n"
        "geometry\n"
        "screenshot \"" +
        panels.string() +
        "\"\n"
        "quit\n";
    int status = -1;
    const std::string output = runXeloOnScreen(dir.string(), "note", shot.width, shot.height, commands,
                                               "--verbose --simulate", status);
    SCOPED_TRACE(output);
    EXPECT_NE(output.find("GUI: window Untitled\n"), std::string::npos);
    EXPECT_NE(output.find("GUI: window Tools\n"), std::string::npos);
    EXPECT_NE(output.find("GUI: window Grid\n"), std::string::npos);
    EXPECT_EQ(output.find("GUI: no "), std::string::npos);
    // The press on the drawn rectangle selected it and moved it.
    EXPECT_NE(output.find("moveSelectedGraphicsWithEvent =1"), std::string::npos);
    EXPECT_NE(output.find("GUI: Untitled/displayHereFFTpoint = 256"), std::string::npos);

    auto a = platform::readPNG(drawn.string());
    auto b = platform::readPNG(moved.string());
    auto c = platform::readPNG(undone.string());
    ASSERT_TRUE(a && b && c) << "no screenshots at " << drawn;
    EXPECT_EQ(a->width, shot.width);
    EXPECT_EQ(a->height, shot.height);
    // Read without std::regex, whose inlined code makes GCC 12 warn here.
    const size_t frameLine = output.find("GUI: frame Untitled ");
    ASSERT_NE(frameLine, std::string::npos) << output;
    int x = 0, y = 0, w = 0, h = 0;
    ASSERT_EQ(std::sscanf(output.c_str() + frameLine, "GUI: frame Untitled %d %d %d %d", &x, &y, &w, &h), 4);
    // The canvas: below the toolbar, the pop-up and the read-outs, left of where the
    // palette may float.
    auto differing = [&](const platform::ImageRGBA& p, const platform::ImageRGBA& q) {
        int n = 0;
        for (int py = std::max(0, y + 150); py < std::min(shot.height, y + h - 4); ++py)
            for (int px = std::max(0, x + 4); px < std::min(shot.width, x + std::min(w, 370)); ++px)
                n += p.at(px, py) != q.at(px, py);
        return n;
    };
    // Moving changed the window's picture; undoing the move brought the drawn one back.
    EXPECT_GT(differing(*a, *b), 100);
    EXPECT_LT(differing(*a, *c), differing(*a, *b) / 4);
    EXPECT_TRUE(platform::readPNG(panels.string()));
}

INSTANTIATE_TEST_SUITE_P(Sizes, NoteScreen, ::testing::ValuesIn(kScreenSizes),
                         [](const auto& info) { return info.param.name(); });

// Page 1 of a new note (the eight CH1 boxes over the live backdrop) with the inspector showing
// the box clicked, then page 5 (coherence of CH1 and CH2).
class BrainStateScreen : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(BrainStateScreen, ChannelPagesWithTheInspector) {
    if (auto why = whyNoScreenRun()) GTEST_SKIP() << *why;
    const ScreenSize shot = GetParam();
    const fs::path dir = testOutputFolder("editor");
    const fs::path ch1 = dir / ("brainstates-ch1-" + shot.name() + ".png");
    const fs::path ch5 = dir / ("brainstates-ch5-" + shot.name() + ".png");
    for (const fs::path& p : {ch1, ch5}) fs::remove(p);
    const std::string commands =
        "frames 10\n"
        "close \"Control Panel\"\n"
        "close \"Device\"\n"
        "close \"Rawwave Window\"\n"
        "choose \"Untitled\" popup 1\n"
        "frames 20\n"
        "menu \"Brain Note\" \"Inspector\"\n"
        "frames 10\n"
        "clickin \"Untitled\" graphicView 160 200\n"
        "frames 20\n"
        "windows\n"
        "screenshot \"" +
        ch1.string() +
        "\"\n"
        "choose \"Untitled\" popup 5\n"
        "frames 20\n"
        "screenshot \"" +
        ch5.string() +
        "\"\n"
        "quit\n";
    int status = -1;
    const std::string output = runXeloOnScreen(dir.string(), "brainstates", shot.width, shot.height, commands,
                                               "--verbose --simulate", status);
    SCOPED_TRACE(output);
    EXPECT_NE(output.find("GUI: window Inspector\n"), std::string::npos);
    EXPECT_EQ(output.find("GUI: no "), std::string::npos);
    EXPECT_TRUE(fs::exists(ch1));
    EXPECT_TRUE(fs::exists(ch5));
}

INSTANTIATE_TEST_SUITE_P(Sizes, BrainStateScreen, ::testing::ValuesIn(kScreenSizes),
                         [](const auto& info) { return info.param.name(); });
