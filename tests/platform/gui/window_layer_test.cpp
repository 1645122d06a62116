// The window layer as a user meets it, drawn offscreen: what lies above what (menus over
// floating panels over normal windows, a question over everything), questions answered by
// pointer and keys, and windows opening clear of the panels in front of them.
#include <gtest/gtest.h>

#include "platform/appkit/appkit.h"
#include "platform/gui/gui.h"
#include "platform/quartz/canvas2d.h"
#include "tests/support/test_output.h"

using namespace platform;
using namespace platform::gui;

namespace {

constexpr int kWidth = 800, kHeight = 600;

struct WindowLayer : ::testing::Test {
    std::unique_ptr<OffscreenGui> gui;
    void SetUp() override {
        Application::shared().reset();
        Application::shared().setScreenFrame(NSMakeRect(0, 0, kWidth, kHeight));
        gui = OffscreenGui::create(kWidth, kHeight);
        if (!gui) GTEST_SKIP() << "no offscreen OpenGL here";
    }
    void TearDown() override {
        gui.reset();
        Application::shared().reset();
        Application::shared().setScreenFrame(NSMakeRect(0, 0, 1280, 800));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) gui->frame();
    }
    // The colour on screen at a point counted from the top left.
    std::array<uint8_t, 3> colorAt(double x, double y) {
        ImageRGBA shot = gui->screenshot();
        const uint8_t* p = shot.row(static_cast<int>(y)) + static_cast<int>(x) * 4;
        return {p[0], p[1], p[2]};
    }
};

bool isBlue(std::array<uint8_t, 3> c) { return c[2] > 150 && c[0] < 60 && c[1] < 60; }
bool isRed(std::array<uint8_t, 3> c) { return c[0] > 150 && c[1] < 60 && c[2] < 60; }

const Color kBlue{0.1, 0.1, 0.9, 1}, kRed{0.9, 0.1, 0.1, 1};

}  // namespace

// A floating panel over the top of the screen, a normal key window beside it: the menu
// opens over the panel, and an item lying over the panel is drawn and chosen by a click.
TEST_F(WindowLayer, OpenMenusLieOverFloatingPanelsAndTheirCoveredItemsAreChosen) {
    Menu* file = Application::shared().mainMenu().addSubmenu("File");
    int opened = 0, saved = 0;
    file->addItem("New", [&](Control*) { ++opened; });
    file->addItem("Save Brain Note", [&](Control*) { ++saved; });
    Window panel(NSMakeRect(0, 300, 500, 300), NSTitledWindowMask, "Control Panel");
    panel.setBackgroundColor(kBlue);
    panel.setLevel(NSFloatingWindowLevel);
    Window note(NSMakeRect(520, 100, 250, 300), NSTitledWindowMask, "Note");
    panel.orderFront();
    note.makeKeyAndOrderFront();
    frames(2);
    double x = 0, y = 0;
    ASSERT_TRUE(gui->screenCenterOf(*Application::shared().mainMenu().itemWithTitle("File"), x, y));
    // The menu bar lies over the panel's top edge, which reaches the top of the screen.
    EXPECT_FALSE(isBlue(colorAt(x, y)));
    gui->click(x, y);
    frames(2);
    MenuItem* save = file->itemWithTitle("Save Brain Note");
    ASSERT_TRUE(gui->screenCenterOf(*save, x, y));
    ASSERT_LT(y, kHeight - 300.0);  // over the panel
    EXPECT_FALSE(isBlue(colorAt(x, y)));
    writePNG(gui->screenshot(), testOutputPath("gui", "layer-menu-over-panel.png"));
    gui->click(x, y);
    frames(1);
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(opened, 0);
}

// A click makes a normal window the key window; a floating panel it overlaps stays above
// it, on screen as in the model's order.
TEST_F(WindowLayer, FloatingPanelsStayAboveTheKeyWindow) {
    Window panel(NSMakeRect(100, 200, 300, 200), NSTitledWindowMask, "Tools");
    panel.setBackgroundColor(kBlue);
    panel.setLevel(NSFloatingWindowLevel);
    Window note(NSMakeRect(250, 100, 400, 300), NSTitledWindowMask, "Note");
    note.setBackgroundColor(kRed);
    note.orderFront();
    panel.orderFront();
    frames(2);
    gui->click(600, kHeight - 150);  // the note, clear of the panel
    frames(2);
    EXPECT_TRUE(note.isKeyWindow());
    // Where both lie the panel shows; the note shows beside it.
    EXPECT_TRUE(isBlue(colorAt(350, kHeight - 250)));
    EXPECT_TRUE(isRed(colorAt(600, kHeight - 150)));
    ASSERT_EQ(Application::shared().windows().size(), 2u);
    EXPECT_EQ(Application::shared().windows().front(), &panel);
}

// A question asked while a floating panel covers the middle of the screen is drawn over
// the panel; Return presses its default button, Escape its cancel button, a click the
// button under the pointer; keys meanwhile never reach the key window.
TEST_F(WindowLayer, AQuestionLiesOverEveryWindowAndTakesTheKeysAndThePointer) {
    struct Keys : View {
        using View::View;
        int pressed = 0;
        bool acceptsFirstResponder() const override { return true; }
        void keyDown(const Event&) override { ++pressed; }
    };
    Window panel(NSMakeRect(150, 150, 500, 300), NSTitledWindowMask, "Download");
    panel.setBackgroundColor(kBlue);
    panel.setLevel(NSStatusWindowLevel);
    auto* keys = panel.contentView().add<Keys>(NSMakeRect(0, 0, 500, 278));
    panel.makeKeyAndOrderFront();
    ASSERT_TRUE(panel.makeFirstResponder(keys));
    frames(2);

    struct Case {
        const char* name;
        int defaultButton, cancelButton;
        uint16_t key;  // 0: a click on the button `pointer`
        int pointer;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {"Return", 0, 1, kVK_Return, 0, 0},
        {"keypad Enter", 1, 0, kVK_ANSI_KeypadEnter, 0, 1},
        {"Escape", 0, 1, kVK_Escape, 0, 1},
        {"Escape without a cancel button", 0, -1, kVK_Escape, 0, std::nullopt},
        {"a click on the second button", 0, 1, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gui->ask("Invalid or unsupported URL", "The entered URL is either invalid or unsupported.",
                 {"OK", "Cancel"}, c.defaultButton, c.cancelButton);
        frames(3);
        double x = 0, y = 0;
        ASSERT_TRUE(gui->questionButtonCenter(0, x, y));
        // The question's own face shows over the panel, at the middle of the screen.
        EXPECT_FALSE(isBlue(colorAt(kWidth / 2.0, y - 30)));
        if (c.key == 0) {
            ASSERT_TRUE(gui->questionButtonCenter(c.pointer, x, y));
            gui->click(x, y);
        } else {
            gui->key(Event::key(EventType::KeyDown, c.key, 0, ""));
            gui->key(Event::key(EventType::KeyDown, kVK_ANSI_A, 0, "a"));
            frames(2);
        }
        EXPECT_EQ(gui->answer(), c.expected);
        if (!c.expected) {
            gui->key(Event::key(EventType::KeyDown, kVK_Return, 0, "\r"));
            frames(2);
            EXPECT_EQ(gui->answer(), 0);
        }
        frames(2);
    }
    EXPECT_EQ(keys->pressed, 0);
    // Asked and gone, the question leaves the keys to the key window again.
    gui->key(Event::key(EventType::KeyDown, kVK_ANSI_A, 0, "a"));
    frames(1);
    EXPECT_EQ(keys->pressed, 1);
}

// A window showing with its title bar under a floating panel, or off the screen, opens
// moved the least that clears it; one that lies clear keeps its frame.
TEST_F(WindowLayer, WindowsOpenWithTheirTitleBarsClearOfThePanelsInFront) {
    Window panel(NSMakeRect(0, 378, 420, 200), NSTitledWindowMask, "Control Panel");
    panel.setLevel(NSFloatingWindowLevel);
    panel.orderFront();
    frames(2);
    Window covered(NSMakeRect(100, 250, 300, 250), NSTitledWindowMask, "Media Browser");
    covered.makeKeyAndOrderFront();
    Window clear(NSMakeRect(450, 100, 300, 250), NSTitledWindowMask, "Note");
    clear.orderFront();
    Window high(NSMakeRect(460, 500, 300, 250), NSTitledWindowMask, "Switch Panel");
    high.orderFront();
    frames(2);
    // Below the panel, where it is nearest.
    EXPECT_EQ(covered.frame(), NSMakeRect(100, 128, 300, 250));
    EXPECT_EQ(clear.frame(), NSMakeRect(450, 100, 300, 250));
    // Down onto the screen, under the menu bar.
    EXPECT_EQ(high.frame(), NSMakeRect(460, kHeight - 22 - 250, 300, 250));
    writePNG(gui->screenshot(), testOutputPath("gui", "layer-placement.png"));
}
