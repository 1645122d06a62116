// Brain notes made, saved and opened as a user does, through real X events on a virtual
// screen beside the program: File > New and File > Save Brain Note with the save panel
// typed into, File > Open… with the open panel, and a note file dropped on a note window
// by a drag-and-drop source (XdndEnter, XdndPosition, XdndDrop, a text/uri-list).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/quartz/canvas2d.h"
#include "tests/support/gui_output.h"
#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"
#include "tests/support/virtual_display.h"
#include "tests/support/x_user.h"

namespace fs = std::filesystem;

namespace {

// The launch windows that float over the menus go first: these tests are about the menus'
// commands, not the stacking.
constexpr const char* kClearLaunch =
    "frames 10\nclose \"Control Panel\"\nclose \"Device\"\nclose \"Rawwave Window\"\nframes 2\n";

class NoteScreen : public ::testing::TestWithParam<ScreenSize> {
  protected:
    void SetUp() override {
        shot = GetParam();
        server = std::make_unique<VirtualDisplay>(shot.width, shot.height);
        if (!server->running()) GTEST_SKIP() << "Xvfb is not available";
        dir = testOutputFolder("shell") / "notes" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    std::string flag(int n) const { return (dir / ("step" + std::to_string(n))).string(); }
    static void raise(const std::string& path) { std::ofstream(path).close(); }
    // "GUI: where ITEM X Y" (the last one logged for ITEM after `after`) as a root point,
    // waiting for it: the script says it once the item stood still on the screen.
    bool where(const XeloBeside& xelo, const std::string& item, const std::string& after, int& x, int& y) {
        std::string line;
        for (double waited = 0; waited < 120 && line.empty(); waited += 0.1) {
            line = xelo.lineAfter("GUI: where " + item + " ", after);
            if (line.empty()) XUser::pause(0.1);
        }
        double px = 0, py = 0;
        if (std::sscanf(line.c_str() + std::string("GUI: where ").size() + item.size(), " %lf %lf", &px, &py) != 2)
            return false;
        x = static_cast<int>(px) + originX;
        y = static_cast<int>(py) + originY;
        return true;
    }
    // Waits for the program's windows on the display (a window of its own for each of its
    // windows, placed in the screen's own coordinates).
    ::Window screenWindow(XUser& user) { return user.findWindow("Untitled", 60); }
    // Drops on whatever window takes drops at the root point, as a file manager does.
    XUser::DropResult dropAt(XUser& user, int x, int y, const std::vector<std::string>& uris) {
        const ::Window target = user.windowAt(x, y);
        EXPECT_NE(target, 0u) << "no window takes drops at " << x << " " << y;
        return target ? user.drop(target, x, y, uris) : XUser::DropResult{};
    }
    // Clicks the menu title, then the item, each once the script has said where it is.
    void chooseMenu(XeloBeside& xelo, XUser& user, const std::string& menu, const std::string& item,
                    const std::string& marker, int titleFlag, int itemFlag) {
        int x = 0, y = 0;
        ASSERT_TRUE(xelo.waitFor(marker, 60)) << xelo.output();
        ASSERT_TRUE(where(xelo, menu, marker, x, y)) << xelo.output();
        // A loaded program may miss the click, as a user's hand would not: clicked again
        // until the menu shows.
        user.waitPopup(false, 8);
        ASSERT_TRUE(user.clickUntilPopup(x, y, true)) << "no menu opened\n" << xelo.output();
        raise(flag(titleFlag));
        ASSERT_TRUE(where(xelo, item, marker, x, y)) << xelo.output();
        user.click(x, y);
        raise(flag(itemFlag));
    }
    // The script lines for chooseMenu: say where the title is, wait, where the item is, wait.
    std::string menuSteps(const std::string& menu, const std::string& item, const std::string& marker,
                          int titleFlag, int itemFlag) const {
        return "note " + marker + "\nwhere \"" + menu + "\"\nwaitfile \"" + flag(titleFlag) + "\"\nwhere \"" + menu +
               "\" \"" + item + "\"\nwaitfile \"" + flag(itemFlag) + "\"\n";
    }
    // A file panel on screen: everything in its path selected, the path typed, Return.
    // `asked` is looked for after the text `after`.
    void answerPanel(XeloBeside& xelo, XUser& user, const std::string& path, const std::string& asked,
                     const std::string& after = {}) {
        bool seen = false;
        for (int i = 0; i < 2400 && !seen; ++i) {
            const std::string out = xelo.output();
            const size_t from = after.empty() ? 0 : out.find(after);
            seen = from != std::string::npos && out.find(asked, from) != std::string::npos;
            if (!seen) XUser::pause(0.05);
        }
        ASSERT_TRUE(seen) << xelo.output();
        XUser::pause(0.3);
        user.key(XK_a, true);
        user.type(path);
        user.key(XK_Return);
    }

    ScreenSize shot{};
    std::unique_ptr<VirtualDisplay> server;
    fs::path dir;
    int originX = 0, originY = 0;
};

TEST_P(NoteScreen, NewThenSaveBrainNoteAsksWhereWithTheSavePanelThenSaveAs) {
    const fs::path note = dir / "session.brainnote";
    const std::string commands = std::string(kClearLaunch) + menuSteps("File", "New", "n1", 1, 2) +
                                 "frames 20\nwindows\n" + menuSteps("File", "Save Brain Note", "s1", 3, 4) +
                                 "asked\nwaitfile \"" + flag(5) + "\"\nframes 20\nwindows\n" +
                                 menuSteps("File", "Save As...", "a1", 6, 7) + "asked\nwaitfile \"" + flag(8) +
                                 "\"\nframes 20\nwindows\nscreenshot \"" + (dir / "saved.png").string() +
                                 "\"\nquit\n";
    XeloBeside xelo(dir.string(), "save", server->name(), commands, "--simulate");
    XUser user(server->name());
    ASSERT_TRUE(user.connected());
    ASSERT_NE(screenWindow(user), 0u);
    chooseMenu(xelo, user, "File", "New", "GUI: note n1", 1, 2);
    chooseMenu(xelo, user, "File", "Save Brain Note", "GUI: note s1", 3, 4);
    answerPanel(xelo, user, (dir / "session").string(), "GUI: asked Save");
    raise(flag(5));
    // Save As... then writes the same note under another name.
    chooseMenu(xelo, user, "File", "Save As...", "GUI: note a1", 6, 7);
    answerPanel(xelo, user, (dir / "copy").string(), "GUI: asked Save", "GUI: note a1");
    raise(flag(8));
    const int status = xelo.finish(60);
    const std::string output = xelo.output();
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // New: one more untitled note window in front of the launch one.
    const size_t afterNew = output.find("GUI: note s1");
    ASSERT_NE(afterNew, std::string::npos);
    EXPECT_NE(output.substr(0, afterNew).find("GUI: window Untitled 2\n"), std::string::npos);
    // Saved where the panel was told, the extension added; the window takes the name.
    EXPECT_TRUE(fs::exists(note));
    EXPECT_NE(output.find("GUI: window session\n", afterNew), std::string::npos);
    EXPECT_FALSE(fs::exists(fs::path(xelo.home()) / "Documents" / "Untitled.brainnote"));
    const size_t afterSave = output.find("GUI: note a1");
    ASSERT_NE(afterSave, std::string::npos);
    EXPECT_TRUE(fs::exists(dir / "copy.brainnote"));
    EXPECT_NE(output.find("GUI: window copy\n", afterSave), std::string::npos);
}

// A note file made by a scripted run (its panel answered by the script).
std::string makeNote(const fs::path& dir, const std::string& display, const std::string& name) {
    const fs::path note = dir / (name + ".brainnote");
    const std::string commands = std::string(kClearLaunch) + "menu \"File\" \"New\"\nframes 10\n"
                                 "menu \"File\" \"Save As...\"\nanswer 1 \"" + (dir / name).string() +
                                 "\"\nframes 10\nquit\n";
    XeloBeside xelo(dir.string(), "make-" + name, display, commands, "--simulate");
    xelo.finish(60);
    return fs::exists(note) ? note.string() : std::string();
}

TEST_P(NoteScreen, OpenOpensTheNoteTheOpenPanelIsGiven) {
    const std::string note = makeNote(dir, server->name(), "kept");
    ASSERT_FALSE(note.empty());
    const std::string commands = std::string(kClearLaunch) + menuSteps("File", "Open...", "o1", 1, 2) +
                                 "asked\nwaitfile \"" + flag(3) + "\"\nframes 20\nwindows\nquit\n";
    XeloBeside xelo(dir.string(), "open", server->name(), commands, "--simulate");
    XUser user(server->name());
    ASSERT_TRUE(user.connected());
    ASSERT_NE(screenWindow(user), 0u);
    chooseMenu(xelo, user, "File", "Open...", "GUI: note o1", 1, 2);
    answerPanel(xelo, user, note, "GUI: asked Open");
    raise(flag(3));
    const int status = xelo.finish(60);
    const std::string output = xelo.output();
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(output.find("Opened " + note), std::string::npos);
    EXPECT_TRUE(listsWindow(output, "kept"));
}

TEST_P(NoteScreen, ANoteFileDroppedOnANoteWindowOpensIt) {
    const std::string note = makeNote(dir, server->name(), "dropped");
    ASSERT_FALSE(note.empty());
    const fs::path png = testOutputFolder("shell") / ("note-drop-" + shot.name() + ".png");
    fs::remove(png);
    // The launch's untitled note window takes the drop on its drawing.
    const std::string commands = std::string(kClearLaunch) + "geometry\nnote ready\nwaitfile \"" + flag(1) +
                                 "\"\nframes 20\nwindows\ngeometry\nscreenshot \"" + png.string() + "\"\nquit\n";
    XeloBeside xelo(dir.string(), "drop", server->name(), commands, "--simulate");
    XUser user(server->name());
    ASSERT_TRUE(user.connected());
    const ::Window target = screenWindow(user);
    ASSERT_NE(target, 0u);
    ASSERT_TRUE(xelo.waitFor("GUI: note ready", 60)) << xelo.output();
    double x = 0, y = 0, w = 0, h = 0;
    const std::string frame = xelo.lineAfter("GUI: frame Untitled ");
    ASSERT_EQ(std::sscanf(frame.c_str(), "GUI: frame Untitled %lf %lf %lf %lf", &x, &y, &w, &h), 4) << xelo.output();
    // Low in the window: the drawing, below the read-outs.
    const XUser::DropResult result =
        dropAt(user, static_cast<int>(x + w / 2), static_cast<int>(y + h * 0.75), {"file://" + note});
    EXPECT_TRUE(result.accepted && result.sentData && result.finished);
    raise(flag(1));
    const int status = xelo.finish(60);
    const std::string output = xelo.output();
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(output.find(" taken\n"), std::string::npos);
    EXPECT_NE(output.find("Opened " + note), std::string::npos);
    EXPECT_TRUE(listsWindow(output, "dropped"));
    auto image = platform::readPNG(png.string());
    ASSERT_TRUE(image) << "no screenshot at " << png;
    EXPECT_EQ(image->width, shot.width);
}

TEST_P(NoteScreen, ADropWhileAPanelIsOpenIsRefused) {
    const std::string note = makeNote(dir, server->name(), "waiting");
    ASSERT_FALSE(note.empty());
    // The open panel stands over the note window; the drop lands on the window beside it.
    const std::string commands = std::string(kClearLaunch) + "geometry\nmenu \"File\" \"Open...\"\nasked\n"
                                 "note ready\nwaitfile \"" + flag(1) + "\"\nframes 10\nanswer 0\nframes 20\n"
                                 "windows\nquit\n";
    XeloBeside xelo(dir.string(), "modal", server->name(), commands, "--simulate");
    XUser user(server->name());
    ASSERT_TRUE(user.connected());
    const ::Window target = screenWindow(user);
    ASSERT_NE(target, 0u);
    ASSERT_TRUE(xelo.waitFor("GUI: note ready", 60)) << xelo.output();
    double x = 0, y = 0, w = 0, h = 0;
    const std::string frame = xelo.lineAfter("GUI: frame Untitled ");
    ASSERT_EQ(std::sscanf(frame.c_str(), "GUI: frame Untitled %lf %lf %lf %lf", &x, &y, &w, &h), 4) << xelo.output();
    dropAt(user, static_cast<int>(x + 20), static_cast<int>(y + h - 20), {"file://" + note});
    raise(flag(1));
    const int status = xelo.finish(60);
    const std::string output = xelo.output();
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(output.find("refused: a question is open\n"), std::string::npos);
    EXPECT_EQ(output.find("Opened " + note), std::string::npos);
    EXPECT_EQ(output.find("GUI: window waiting\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Sizes, NoteScreen, ::testing::ValuesIn(kScreenSizes),
                         [](const auto& info) { return info.param.name(); });

}  // namespace
