#include <gtest/gtest.h>

#include <filesystem>

#include "platform/appkit/appkit.h"
#include "platform/gui/gui.h"
#include "platform/quartz/canvas2d.h"
#include "tests/support/offscreen_gui.h"
#include "tests/support/test_output.h"

using namespace platform;
using namespace platform::gui;
namespace fs = std::filesystem;

namespace {
struct OffscreenGuiTest : OffscreenGuiFixture {
    void clickOn(const View& v) {
        double x = 0, y = 0;
        ASSERT_TRUE(gui->screenCenterOf(v, x, y));
        gui->click(x, y);
    }
};

struct Pad : QuartzView {
    using QuartzView::QuartzView;
    std::vector<Point> downs;
    void drawRect(Canvas2D& c, Rect dirty) override {
        c.setRGBFillColor(0, 0.8, 0, 1);
        c.fillRect(dirty);
    }
    void mouseDown(const Event& e) override { downs.push_back(e.locationInWindow); }
};
}  // namespace

TEST_F(OffscreenGuiTest, ClicksReachTheControlsThroughImGui) {
    Window w(NSMakeRect(100, 200, 400, 322), NSTitledWindowMask | NSClosableWindowMask, "Transport");
    int presses = 0;
    auto* start = w.contentView().add<Button>(NSMakeRect(20, 250, 100, 24), "Start");
    start->setAction([&](Control* s) { presses += s == start; });
    auto* loop = w.contentView().add<CheckBox>(NSMakeRect(140, 250, 100, 24), "Loop");
    auto* matrix = w.contentView().add<Matrix>(NSMakeRect(20, 150, 200, 48), 2, 2);
    auto* pad = w.contentView().add<Pad>(NSMakeRect(250, 20, 100, 100));
    w.makeKeyAndOrderFront();
    gui->frame();
    clickOn(*start);
    clickOn(*loop);
    double x = 0, y = 0;  // the bottom-right cell: a quarter of the matrix right and down
    ASSERT_TRUE(gui->screenCenterOf(*matrix, x, y));
    gui->click(x + 8, y + 8);
    clickOn(*pad);
    gui->frame();
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(loop->state(), NSOnState);
    EXPECT_EQ(matrix->selectedRow(), 1);
    EXPECT_EQ(matrix->selectedColumn(), 1);
    ASSERT_EQ(pad->downs.size(), 1u);
    EXPECT_NEAR(pad->downs[0].x, 300, 1.5);  // the pad's centre, in window coordinates
    EXPECT_NEAR(pad->downs[0].y, 70, 1.5);

    ImageRGBA shot = gui->screenshot();
    writePNG(shot, testOutputPath("gui", "offscreen-transport.png"));
    // The pad's green shows where the model puts it: window origin (100, 200), pad at
    // (250, 20) in the content, screen height 600.
    auto p = shot.atBottomLeft(100 + 300, 200 + 70);
    EXPECT_LT(p[0], 40);
    EXPECT_GT(p[1], 170);
}

TEST_F(OffscreenGuiTest, WindowFramesFollowTheModelAndTheCloseButtonAsksTheModel) {
    Window w(NSMakeRect(50, 100, 300, 222), NSTitledWindowMask | NSClosableWindowMask, "Raw Wave");
    Window floating(NSMakeRect(60, 110, 200, 122), NSTitledWindowMask, "Panel");
    floating.setLevel(NSFloatingWindowLevel);
    auto* label = w.contentView().add<Button>(NSMakeRect(0, 0, 300, 200), "Big");
    floating.orderFront();
    w.makeKeyAndOrderFront();
    gui->frame();
    gui->frame();
    double x = 0, y = 0;
    ASSERT_TRUE(gui->screenCenterOf(w.contentView(), x, y));
    EXPECT_NEAR(x, 50 + 150, 1);
    EXPECT_NEAR(y, 600 - (100 + 100), 1);  // content centre, top-left screen coordinates
    w.setFrameOrigin({200, 300});
    gui->frame();
    ASSERT_TRUE(gui->screenCenterOf(*label, x, y));
    EXPECT_NEAR(x, 200 + 150, 1);

    int asked = 0;
    w.shouldClose = [&](Window&) {
        ++asked;
        return true;
    };
    // The close box sits at the right end of the title bar.
    gui->click(200 + 300 - 11, 600 - (300 + 222) + 11);
    gui->frame();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(w.isOpen());
}

TEST_F(OffscreenGuiTest, TabsAndPopUpsTalkToTheirModels) {
    Window w(NSMakeRect(0, 0, 400, 322), NSTitledWindowMask, "Preferences");
    auto* tabs = w.contentView().add<TabView>(NSMakeRect(0, 0, 400, 300));
    tabs->addTabViewItem("analysis", "Analysis");
    View* display = tabs->addTabViewItem("display", "Display");
    auto* inPage = display->add<Button>(NSMakeRect(10, 10, 80, 24), "Apply");
    std::vector<int> selected;
    tabs->didSelect = [&](TabView&, int i) { selected.push_back(i); };
    w.makeKeyAndOrderFront();
    gui->frame();
    gui->frame();
    double x = 0, y = 0;
    EXPECT_FALSE(gui->screenCenterOf(*inPage, x, y));  // hidden page
    // The second tab is right of the first, on the top line of the tab view.
    ASSERT_TRUE(gui->screenCenterOf(*tabs, x, y));
    gui->click(100, 600 - 300 + 11);
    gui->frame();
    gui->frame();
    EXPECT_EQ(selected, std::vector<int>{1});
    EXPECT_TRUE(gui->screenCenterOf(*inPage, x, y));
    tabs->selectTabViewItemAtIndex(0);  // code changes it back: the GUI follows
    gui->frame();
    gui->frame();
    gui->frame();
    EXPECT_EQ(tabs->indexOfSelectedTabViewItem(), 0);
    EXPECT_EQ(selected, (std::vector<int>{1, 0}));
}

// A click on a tab or a view carries the keys held, as the view's own mouse-down: a
// shift-click on the grab window's tabs plays their change slowly.
TEST_F(OffscreenGuiTest, ClicksOnTabsAndViewsCarryTheModifiersHeld) {
    struct Tabs : TabView {
        using TabView::TabView;
        std::vector<unsigned> downs;
        void mouseDown(const Event& e) override { downs.push_back(e.modifierFlags); }
    };
    struct Flags : Pad {
        using Pad::Pad;
        std::vector<unsigned> flags;
        void mouseDown(const Event& e) override { flags.push_back(e.modifierFlags); }
    };
    Window w(NSMakeRect(0, 0, 400, 322), NSTitledWindowMask, "Grab");
    auto* tabs = w.contentView().add<Tabs>(NSMakeRect(0, 0, 400, 300));
    tabs->addTabViewItem("frame", "Analysis");
    View* save = tabs->addTabViewItem("save", "Display");
    auto* pad = save->add<Flags>(NSMakeRect(100, 50, 100, 100));
    w.makeKeyAndOrderFront();
    gui->frame();
    gui->frame();
    gui->setModifierFlags(NSShiftKeyMask);
    gui->click(100, 600 - 300 + 11);  // the second tab
    gui->frame();
    gui->frame();
    ASSERT_EQ(tabs->downs.size(), 1u);
    EXPECT_EQ(tabs->downs[0] & NSShiftKeyMask, NSShiftKeyMask);
    EXPECT_EQ(tabs->indexOfSelectedTabViewItem(), 1);
    gui->setModifierFlags(NSControlKeyMask | NSAlternateKeyMask);
    clickOn(*pad);
    ASSERT_FALSE(pad->flags.empty());
    EXPECT_EQ(pad->flags[0] & (NSControlKeyMask | NSAlternateKeyMask | NSShiftKeyMask),
              NSControlKeyMask | NSAlternateKeyMask);
    gui->setModifierFlags(0);
}

TEST_F(OffscreenGuiTest, MainMenuItemsSendTheirActions) {
    Menu& main = Application::shared().mainMenu();
    Menu* file = main.addSubmenu("File");
    int saved = 0;
    file->addItem(
        "Save", [&](Control*) { ++saved; }, "s");
    gui->frame();
    gui->click(20, 10);  // opens "File"
    gui->frame();
    writePNG(gui->screenshot(), testOutputPath("gui", "menu-open.png"));
    gui->click(40, 10 + 22 + 4);  // first item below the bar
    gui->frame();
    EXPECT_EQ(saved, 1);
}

TEST_F(OffscreenGuiTest, KeysGoToMenuShortcutsOrTheKeyWindowsFirstResponder) {
    struct Scene : QuartzView {
        using QuartzView::QuartzView;
        std::vector<std::pair<int, unsigned>> keys;
        bool acceptsFirstResponder() const override { return true; }
        void drawRect(Canvas2D&, Rect) override {}
        void keyDown(const Event& e) override { keys.push_back({e.keyCode, e.modifierFlags}); }
    };
    Menu* file = Application::shared().mainMenu().addSubmenu("File");
    int saved = 0;
    file->addItem(
        "Save", [&](Control*) { ++saved; }, "s");
    Window w(NSMakeRect(0, 0, 300, 222), NSTitledWindowMask, "3D");
    auto* scene = w.contentView().add<Scene>(NSMakeRect(0, 0, 300, 200));
    w.makeKeyAndOrderFront();
    ASSERT_TRUE(w.makeFirstResponder(scene));
    gui->key(Event::key(EventType::KeyDown, kVK_ANSI_S, NSControlKeyMask, "s"));
    gui->key(Event::key(EventType::KeyDown, kVK_DownArrow, NSShiftKeyMask));
    gui->key(Event::key(EventType::KeyDown, kVK_ANSI_S, 0, "s"));
    gui->frame();
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(scene->keys,
              (std::vector<std::pair<int, unsigned>>{{kVK_DownArrow, NSShiftKeyMask}, {kVK_ANSI_S, 0}}));
}

// Escape in a sheet presses its Cancel button, as it does in a question; in a window that is
// no sheet or modal panel it is the window's own key.
TEST_F(OffscreenGuiTest, EscapeInASheetPressesItsCancelButton) {
    Window parent(NSMakeRect(0, 0, 400, 300), NSTitledWindowMask, "Parent");
    Window sheet(NSMakeRect(0, 0, 200, 100), NSTitledWindowMask, "Sheet");
    int cancelled = 0, escapes = 0;
    auto* cancel = sheet.contentView().add<Button>(NSMakeRect(10, 10, 80, 22), "Cancel");
    cancel->setAction([&](Control*) { ++cancelled; });
    parent.keyHandler = [&](const Event& e) {
        if (e.keyCode == kVK_Escape) ++escapes;
    };
    parent.makeKeyAndOrderFront();
    gui->key(Event::key(EventType::KeyDown, kVK_Escape, 0, "\x1b"));
    gui->frame();
    EXPECT_EQ(escapes, 1);
    parent.beginSheet(&sheet);
    ASSERT_TRUE(sheet.isKeyWindow());
    gui->key(Event::key(EventType::KeyDown, kVK_Escape, 0, "\x1b"));
    gui->frame();
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(escapes, 1);
    parent.endSheet(&sheet);
}

TEST_F(OffscreenGuiTest, BorderlessTranslucentWindowsBlendWithWhatIsBehind) {
    struct Fill : QuartzView {
        using QuartzView::QuartzView;
        void drawRect(Canvas2D& c, Rect r) override {
            c.setRGBFillColor(1, 1, 1, 1);
            c.fillRect(r);
        }
    };
    Window front(NSMakeRect(100, 100, 200, 100), NSBorderlessWindowMask, "");
    front.contentView().add<Fill>(NSMakeRect(0, 0, 200, 100));
    front.setAlphaValue(0.5);
    front.setLevel(NSFloatingWindowLevel);
    Window back(NSMakeRect(0, 0, 400, 300), NSTitledWindowMask, "Back");
    back.setBackgroundColor(Color::black());
    front.orderFront();
    back.makeKeyAndOrderFront();  // key, but the floating window stays in front
    gui->frame();
    gui->frame();
    ImageRGBA shot = gui->screenshot();
    writePNG(shot, testOutputPath("gui", "translucent.png"));
    auto blended = shot.atBottomLeft(200, 150);
    auto plain = shot.atBottomLeft(50, 50);
    EXPECT_GT(blended[0], plain[0] + 20);  // lighter than the window behind
    EXPECT_LT(blended[0], 250);            // but not opaque white
    // No title bar: the white reaches the window's top edge.
    auto top = shot.atBottomLeft(200, 198);
    EXPECT_NEAR(top[0], blended[0], 4);
}

TEST_F(OffscreenGuiTest, ScrollViewsClipTheirDocumentAndScrollByTheirScroller) {
    Window w(NSMakeRect(0, 0, 300, 222), NSTitledWindowMask, "Scroll");
    // The scroll view takes the top half of the window; the document is 600 high.
    auto* scroll = w.contentView().add<ScrollView>(NSMakeRect(0, 100, 300, 100));
    auto doc = std::make_unique<View>(NSMakeRect(0, 0, 280, 600));
    auto* top = doc->add<Button>(NSMakeRect(10, 570, 80, 24), "Top");
    auto* under = doc->add<Button>(NSMakeRect(10, 460, 80, 24), "Under");  // in the window, not in sight
    auto* bottom = doc->add<Button>(NSMakeRect(10, 10, 80, 24), "Bottom");
    scroll->setDocumentView(std::move(doc));
    std::vector<std::string> pressed;
    for (Button* b : {top, under, bottom})
        b->setAction([&pressed](Control* s) { pressed.push_back(static_cast<Button*>(s)->title()); });
    w.makeKeyAndOrderFront();
    gui->frame();
    clickOn(*top);
    clickOn(*under);
    EXPECT_EQ(pressed, std::vector<std::string>{"Top"});
    // Drag the thumb to the end of the track: the bottom comes into sight.
    const double trackX = 300 - ScrollView::kScrollerWidth / 2;
    const double trackTop = 600 - 222 + 22 + 2, trackBottom = trackTop + 96;
    gui->moveMouse(trackX, trackTop);
    gui->frame();
    gui->setMouseDown(true);
    gui->frame();
    gui->moveMouse(trackX, trackBottom);
    gui->frame();
    gui->frame();
    gui->setMouseDown(false);
    gui->frame();
    EXPECT_EQ(scroll->documentVisibleRect().origin.y, 0);
    gui->frame();
    clickOn(*bottom);
    EXPECT_EQ(pressed, (std::vector<std::string>{"Top", "Bottom"}));
}

TEST_F(OffscreenGuiTest, AClickBringsAWindowToTheFrontOnScreenAndInTheModel) {
    Window back(NSMakeRect(100, 100, 300, 222), NSTitledWindowMask, "Back");
    back.setBackgroundColor(Color{0.9, 0.2, 0.2, 1});
    Window front(NSMakeRect(250, 150, 300, 222), NSTitledWindowMask, "Front");
    front.setBackgroundColor(Color{0.2, 0.2, 0.9, 1});
    // One after the other, as a user opens them: the back one's title bar is not under the
    // front one when it opens (or it would be moved clear).
    back.orderFront();
    gui->frame();
    front.makeKeyAndOrderFront();
    gui->frame();
    gui->frame();
    // Where both lie, the front one shows.
    const int x = 300, y = 200;  // bottom-left screen coordinates inside both
    auto p = gui->screenshot().atBottomLeft(x, y);
    EXPECT_GT(p[2], p[0]);
    // A click on the part of the back window left uncovered.
    gui->click(150, 600 - 150);
    gui->frame();
    gui->frame();
    EXPECT_TRUE(back.isKeyWindow());
    ASSERT_FALSE(Application::shared().windows().empty());
    EXPECT_EQ(Application::shared().windows().front(), &back);
    p = gui->screenshot().atBottomLeft(x, y);
    EXPECT_GT(p[0], p[2]);
    writePNG(gui->screenshot(), testOutputPath("gui", "click-to-front.png"));
}

TEST_F(OffscreenGuiTest, MenusAskForTheirItemsBeforeShowingAndTellWhereTheyAre) {
    Menu* windows = Application::shared().mainMenu().addSubmenu("Window");
    int updates = 0, chosen = 0;
    windows->needsUpdate = [&](Menu& m) {
        ++updates;
        if (m.numberOfItems() == 0) m.addItem("Raw Wave", [&](Control*) { ++chosen; });
    };
    gui->frame();
    EXPECT_GT(updates, 0);
    double x = 0, y = 0;
    MenuItem* title = Application::shared().mainMenu().itemWithTitle("Window");
    ASSERT_TRUE(gui->screenCenterOf(*title, x, y));
    gui->click(x, y);
    gui->frame();
    MenuItem* item = windows->itemWithTitle("Raw Wave");
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(gui->screenCenterOf(*item, x, y));
    gui->click(x, y);
    gui->frame();
    EXPECT_EQ(chosen, 1);
}
