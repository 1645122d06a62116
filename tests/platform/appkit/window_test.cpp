#include <gtest/gtest.h>

#include <memory>

#include "platform/appkit/appkit.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"

using namespace platform;

namespace {
struct AppkitTest : ::testing::Test {
    void SetUp() override { Application::shared().reset(); }
    void TearDown() override {
        Application::shared().reset();
        Alert::resetAnswerPolicy();
        Alert::clearShown();
        FilePanels::resetPolicy();
        FilePanels::clearShown();
    }
};
using Windows = AppkitTest;
using Interfaces = AppkitTest;
using Alerts = AppkitTest;
}  // namespace

TEST_F(Windows, FramesContentAndFlags) {
    Window w(NSMakeRect(100, 200, 400, 322), NSStandardWindowMask, "Raw Wave");
    EXPECT_EQ(w.contentView().frame(), NSMakeRect(0, 0, 400, 300));
    EXPECT_FALSE(w.isBorderless());
    w.setStyleMask(NSBorderlessWindowMask);
    EXPECT_TRUE(w.isBorderless());
    EXPECT_EQ(w.contentView().frame().size.height, 322);
    w.setAlphaValue(1.7);
    EXPECT_EQ(w.alphaValue(), 1.0);
    w.setAlphaValue(0.4);
    EXPECT_EQ(w.alphaValue(), 0.4);
    w.setLevel(NSFloatingWindowLevel);
    EXPECT_TRUE(w.isFloating());

    w.setStyleMask(NSTitledWindowMask);
    w.setContentSize({200, 100});  // keeps the top edge
    EXPECT_EQ(w.frame(), NSMakeRect(100, 400, 200, 122));
    w.setFrameTopLeftPoint({0, 800});
    EXPECT_EQ(w.frame().origin, NSMakePoint(0, 678));
}

// The note editor's palette floats over the note windows and over nothing else: in front of
// the frontmost note, behind a window brought in front of it, behind every normal window
// while no note is shown; a panel of the floating level stays over all of them.
TEST_F(Windows, APanelOfOneGroupFloatsOnlyOverThatGroup) {
    Window note(NSMakeRect(0, 0, 100, 100), NSStandardWindowMask, "Note");
    Window second(NSMakeRect(0, 0, 100, 100), NSStandardWindowMask, "Second note");
    Window wave(NSMakeRect(0, 0, 100, 100), NSStandardWindowMask, "Raw Wave");
    Window palette(NSMakeRect(0, 0, 40, 200), NSTitledWindowMask, "Tools");
    Window control(NSMakeRect(0, 0, 100, 100), NSTitledWindowMask, "Control Panel");
    note.setGroup("brain note");
    second.setGroup("brain note");
    palette.setLevel(NSFloatingWindowLevel);
    palette.setFloatsOverGroup("brain note");
    control.setLevel(NSFloatingWindowLevel);
    auto shown = [] { return Application::shared().visibleWindows(); };
    using Order = std::vector<Window*>;

    wave.orderFront();
    palette.orderFront();
    EXPECT_EQ(shown(), (Order{&wave, &palette})) << "no note shown: the palette lies behind";
    EXPECT_EQ(Application::shared().windows(), shown()) << "hit-testing sees the same order";
    note.makeKeyAndOrderFront();
    EXPECT_EQ(shown(), (Order{&palette, &note, &wave}));
    wave.orderFront();
    EXPECT_EQ(shown(), (Order{&wave, &palette, &note})) << "a window in front of the note covers it";
    control.orderFront();
    second.orderFront();
    EXPECT_EQ(shown(), (Order{&control, &palette, &second, &wave, &note})) << "over the frontmost note";
    palette.orderFront();  // a click on the palette
    EXPECT_EQ(shown(), (Order{&control, &palette, &second, &wave, &note}));
    second.miniaturize();
    note.orderOut();
    EXPECT_EQ(shown(), (Order{&control, &wave, &palette})) << "notes gone: behind the normal windows";
}

TEST_F(Windows, RegistryOrdersByLevelAndForgetsClosedWindows) {
    Window a(NSMakeRect(0, 0, 100, 100), NSStandardWindowMask, "A");
    Window b(NSMakeRect(0, 0, 100, 100), NSStandardWindowMask, "B");
    Window panel(NSMakeRect(0, 0, 100, 100), NSTitledWindowMask, "Panel");
    panel.setLevel(NSFloatingWindowLevel);
    EXPECT_TRUE(Application::shared().windows().empty());
    panel.orderFront();
    a.makeKeyAndOrderFront();
    b.orderFront();
    EXPECT_EQ(Application::shared().windows(), (std::vector<Window*>{&panel, &b, &a}));
    EXPECT_TRUE(a.isKeyWindow());
    a.orderFront();
    EXPECT_EQ(Application::shared().windows(), (std::vector<Window*>{&panel, &a, &b}));

    int closing = 0, notes = 0;
    a.willClose = [&](Window&) { ++closing; };
    NotificationCenter::defaultCenter().addObserver(this, "NSWindowWillCloseNotification",
                                                    [&](const Notification& n) { notes += n.object == &a; });
    a.close();
    NotificationCenter::defaultCenter().removeObserver(this);
    EXPECT_EQ(closing, 1);
    EXPECT_EQ(notes, 1);
    EXPECT_FALSE(a.isVisible());
    EXPECT_EQ(Application::shared().keyWindow(), nullptr);
    EXPECT_EQ(Application::shared().windowWithTitle("A"), nullptr);
    b.orderOut();  // hidden but still open
    EXPECT_EQ(Application::shared().windows().size(), 2u);
    EXPECT_EQ(Application::shared().visibleWindows(), std::vector<Window*>{&panel});
    {
        Window gone(NSMakeRect(0, 0, 10, 10));
        gone.orderFront();
    }
    EXPECT_EQ(Application::shared().windows().size(), 2u);  // destroyed windows leave the list
}

TEST_F(Windows, PerformCloseAsksFirst) {
    Window w(NSMakeRect(0, 0, 100, 100));
    w.orderFront();
    bool allow = false;
    w.shouldClose = [&](Window&) { return allow; };
    w.performClose();
    EXPECT_TRUE(w.isOpen());
    allow = true;
    w.performClose();
    EXPECT_FALSE(w.isOpen());
}

TEST_F(Windows, MouseAndKeyEventsReachTheRightView) {
    struct Pad : View {
        using View::View;
        std::vector<std::string> got;
        bool acceptsFirstResponder() const override { return true; }
        void mouseDown(const Event& e) override {
            got.push_back("down " + std::to_string(int(convertFromWindow(e.locationInWindow).x)));
        }
        void mouseDragged(const Event&) override { got.push_back("drag"); }
        void mouseUp(const Event&) override { got.push_back("up"); }
        void keyDown(const Event& e) override {
            got.push_back("key " + std::to_string(e.keyCode) +
                          ((e.modifierFlags & NSShiftKeyMask) ? " shift" : ""));
        }
    };
    Window w(NSMakeRect(0, 0, 300, 222));
    View* box = w.contentView().add<View>(NSMakeRect(100, 50, 150, 100));
    Pad* pad = box->add<Pad>(NSMakeRect(10, 10, 50, 50));
    w.sendEvent(Event::mouse(EventType::LeftMouseDown, {125, 70}));
    w.sendEvent(Event::mouse(EventType::LeftMouseDragged, {290, 5}));  // outside: still the pad
    w.sendEvent(Event::mouse(EventType::LeftMouseUp, {290, 5}));
    w.sendEvent(Event::key(EventType::KeyDown, kVK_DownArrow, NSShiftKeyMask));
    EXPECT_EQ(pad->got, (std::vector<std::string>{"down 15", "drag", "up", "key 125 shift"}));
    EXPECT_EQ(w.contentView().hitTest({5, 5}), &w.contentView());
    pad->setHidden(true);
    EXPECT_EQ(w.contentView().hitTest({125, 70}), box);
    auto removed = pad->removeFromSuperview();
    EXPECT_EQ(w.firstResponder(), nullptr);
}

// The right and other buttons' drags and releases go to the view the press started in,
// as the left button's do.
TEST_F(Windows, EveryButtonsDragAndReleaseReachThePressedView) {
    struct Pad : View {
        using View::View;
        std::vector<std::string> got;
        void rightMouseDown(const Event&) override { got.push_back("down"); }
        void rightMouseDragged(const Event&) override { got.push_back("drag"); }
        void rightMouseUp(const Event&) override { got.push_back("up"); }
        void otherMouseDown(const Event&) override { got.push_back("down"); }
        void otherMouseDragged(const Event&) override { got.push_back("drag"); }
        void otherMouseUp(const Event&) override { got.push_back("up"); }
    };
    struct Case {
        const char* button;
        EventType down, dragged, up;
    } cases[] = {
        {"right", EventType::RightMouseDown, EventType::RightMouseDragged, EventType::RightMouseUp},
        {"other", EventType::OtherMouseDown, EventType::OtherMouseDragged, EventType::OtherMouseUp},
    };
    Window w(NSMakeRect(0, 0, 300, 222));
    Pad* pad = w.contentView().add<Pad>(NSMakeRect(10, 10, 50, 50));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        pad->got.clear();
        w.sendEvent(Event::mouse(c.down, {20, 20}));
        w.sendEvent(Event::mouse(c.dragged, {290, 200}));  // outside: still the pad
        w.sendEvent(Event::mouse(c.up, {290, 200}));
        EXPECT_EQ(pad->got, (std::vector<std::string>{"down", "drag", "up"}));
    }
}

TEST_F(Windows, FlippedViewsConvertFromTheTop) {
    struct Flipped : View {
        using View::View;
        bool isFlipped() const override { return true; }
    };
    Window w(NSMakeRect(0, 0, 200, 222));
    auto* f = w.contentView().add<Flipped>(NSMakeRect(0, 0, 200, 200));
    View* child = f->add<View>(NSMakeRect(10, 20, 30, 40));  // 20 from the top
    EXPECT_EQ(child->frameInWindow(), NSMakeRect(10, 140, 30, 40));
    EXPECT_EQ(f->convertFromWindow({0, 190}), NSMakePoint(0, 10));
}

TEST_F(Windows, DrawersAndSheets) {
    Window w(NSMakeRect(100, 100, 400, 322), NSStandardWindowMask, "Main");
    Drawer* d = w.addDrawer({150, 200}, RectEdge::MaxX);
    EXPECT_FALSE(d->isOpen());
    d->toggle();
    EXPECT_TRUE(d->isOpen());
    EXPECT_EQ(d->state(), NSDrawerOpeningState);
    d->settle();
    EXPECT_EQ(d->state(), NSDrawerOpenState);
    // A side drawer runs along the whole edge, less its offsets.
    EXPECT_EQ(d->frameOnScreen(), NSMakeRect(500, 100, 150, 322));
    d->setLeadingOffset(22);
    d->setTrailingOffset(100);
    EXPECT_EQ(d->frameOnScreen(), NSMakeRect(500, 200, 150, 200));
    d->close();
    d->openOnEdge(RectEdge::MinX);  // a closing drawer opens again
    EXPECT_EQ(d->state(), NSDrawerOpeningState);
    EXPECT_EQ(d->frameOnScreen().origin.x, -50);
    d->toggle();
    EXPECT_FALSE(d->isOpen());
    EXPECT_EQ(d->state(), NSDrawerClosingState);
    d->settle();
    EXPECT_EQ(d->state(), NSDrawerClosedState);

    // Along the bottom the offsets count from the left and right ends.
    Drawer* bottom = w.addDrawer({100, 100}, RectEdge::MinY);
    bottom->setLeadingOffset(50);
    bottom->setTrailingOffset(130);
    EXPECT_EQ(bottom->frameOnScreen(), NSMakeRect(150, 0, 220, 100));

    // Sizes stay within the limits; a user's resize asks the delegate first.
    d->setMinContentSize({50, 50});
    d->setMaxContentSize({250, 400});
    d->setContentSize({10, 500});
    EXPECT_EQ(d->contentSize(), NSMakeSize(50, 400));
    d->willResizeContents = [](Drawer&, Size asked) { return Size{asked.width + 5, asked.height}; };
    d->resizeContent({120, 100});
    EXPECT_EQ(d->contentSize(), NSMakeSize(125, 100));
    d->resizeContent({300, 100});
    EXPECT_EQ(d->contentSize(), NSMakeSize(250, 100));

    Window sheet(NSMakeRect(0, 0, 200, 100), NSTitledWindowMask);
    int code = -9;
    w.beginSheet(&sheet, [&](int c) { code = c; });
    EXPECT_EQ(w.attachedSheet(), &sheet);
    EXPECT_TRUE(sheet.isVisible());
    w.endSheet(&sheet, 1);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(w.attachedSheet(), nullptr);
}

TEST_F(Windows, FindsControlsByTagAndIdentifier) {
    Window w(NSMakeRect(0, 0, 300, 222));
    auto* box = w.contentView().add<Box>(NSMakeRect(0, 0, 300, 200), "Port");
    auto* slider = box->add<Slider>(NSMakeRect(0, 0, 100, 20));
    slider->setTag(7);
    slider->setIdentifier("gain");
    EXPECT_EQ(w.contentView().viewWithTag(7), slider);
    EXPECT_EQ(w.contentView().find<Slider>("gain"), slider);
    EXPECT_EQ(w.contentView().find<Button>("gain"), nullptr);
}

TEST_F(Interfaces, BuildersConnectOutletsAndActionsToTheirOwner) {
    struct Owner {
        std::unique_ptr<Window> window;
        Button* start = nullptr;
        int started = 0;
        void startX(Control*) { ++started; }
    };
    auto& registry = InterfaceRegistry::shared();
    registry.add<Owner>("Transport", [](Owner& o) {
        o.window = std::make_unique<Window>(NSMakeRect(0, 0, 200, 122), NSTitledWindowMask, "Transport");
        o.start = o.window->contentView().add<Button>(NSMakeRect(10, 10, 80, 24), "Start");
        o.start->setAction(&o, &Owner::startX);
    });
    Owner owner;
    LogCapture log;
    int beeps = beepCount();
    ASSERT_TRUE(loadNibNamed("Transport", owner));
    owner.start->performClick();
    EXPECT_EQ(owner.started, 1);
    EXPECT_EQ(log.text(), "");

    EXPECT_FALSE(loadNibNamed("AMRawwaveGraph", owner));
    EXPECT_FALSE(loadNibNamed("Transport", registry));  // wrong owner kind
    EXPECT_FALSE(loadNibNamed("AMshowMSxxx", owner, "MainshowMS"));
    EXPECT_EQ(
        log.text(),
        "Failed to load AMRawwaveGraph.nib\nFailed to load Transport.nib\nFailed to load MainshowMS.nib\n");
    EXPECT_EQ(beepCount(), beeps + 3);
    registry.remove("Transport");
    EXPECT_FALSE(registry.contains("Transport"));
}

TEST_F(Alerts, AnswerPolicyChoosesAndEveryAlertIsRecorded) {
    Alert alert;
    alert.messageText = "Save changes?";
    alert.addButtonWithTitle("Save");
    alert.addButtonWithTitle("Cancel");
    EXPECT_EQ(alert.runModal(), NSAlertFirstButtonReturn);
    Alert::setAnswerPolicy([](const Alert& a) { return a.messageText == "Save changes?" ? 1 : 0; });
    EXPECT_EQ(alert.runModal(), NSAlertSecondButtonReturn);
    Alert::setAnswerPolicy([](const Alert&) { return 9; });
    EXPECT_EQ(alert.runModal(), NSAlertFirstButtonReturn);  // no such button: the first

    struct {
        int answer;
        const char *alt, *other;
        int expected;
    } cases[] = {
        {0, "No", "Later", NSAlertDefaultReturn},    {1, "No", "Later", NSAlertAlternateReturn},
        {2, "No", "Later", NSAlertOtherReturn},      {1, nullptr, "Later", NSAlertOtherReturn},
        {1, nullptr, nullptr, NSAlertDefaultReturn},
    };
    for (auto& c : cases) {
        Alert::setAnswerPolicy([&](const Alert&) { return c.answer; });
        EXPECT_EQ(NSRunAlertPanel("Title", "100% sure?", "Yes", c.alt, c.other), c.expected);
    }
    ASSERT_EQ(Alert::shown().size(), 8u);
    EXPECT_EQ(Alert::shown()[3].informativeText, "100% sure?");
    EXPECT_EQ(Alert::shown()[3].buttons, (std::vector<std::string>{"Yes", "No", "Later"}));
}

TEST_F(Alerts, FilePanelsCancelByDefaultAndTakeTheTestsAnswer) {
    SavePanel save;
    save.setRequiredFileType("xelo");
    EXPECT_EQ(save.runModalForDirectory("", ""), NSCancelButton);
    FilePanels::setPolicy([](const FilePanelRequest& r) -> std::optional<std::vector<std::string>> {
        if (r.save) return std::vector<std::string>{"/data/take1"};
        return std::vector<std::string>{"/data/a.xelo", "/data/b.xelo"};
    });
    EXPECT_EQ(save.runModalForDirectory("", ""), NSOKButton);
    EXPECT_EQ(save.filename(), "/data/take1.xelo");
    OpenPanel open;
    EXPECT_EQ(open.runModalForDirectory("", "", {"xelo"}), NSOKButton);
    EXPECT_EQ(open.filenames(), std::vector<std::string>{"/data/a.xelo"});  // one unless multiple allowed
    ASSERT_EQ(FilePanels::shown().size(), 3u);
    EXPECT_EQ(FilePanels::shown()[2].allowedTypes, std::vector<std::string>{"xelo"});
}

// Where a window showing for the first time goes, on a 1024 x 768 screen (746 points below
// the menu bar) with a floating panel 300 points high along the top left.
class ClearPlacement : public Windows {
  protected:
    void SetUp() override {
        Windows::SetUp();
        Application::shared().setScreenFrame(NSMakeRect(0, 0, 1024, 768));
    }
    void TearDown() override {
        panel_.reset();
        Application::shared().setScreenFrame(NSMakeRect(0, 0, 1280, 800));
        Windows::TearDown();
    }
    void showPanel(double width) {
        panel_ = std::make_unique<Window>(NSMakeRect(0, 446, width, 300), NSTitledWindowMask, "Control Panel");
        panel_->setLevel(NSFloatingWindowLevel);
        panel_->orderFront();
    }
    std::unique_ptr<Window> panel_;
};

TEST_F(ClearPlacement, MovesAWindowTheLeastThatClearsItsTitleBar) {
    showPanel(600);
    struct Case {
        const char* name;
        Rect frame, expected;
    };
    const Case cases[] = {
        {"clear and on the screen: kept", NSMakeRect(620, 100, 300, 400), NSMakeRect(620, 100, 300, 400)},
        {"off the right edge: moved left", NSMakeRect(900, 100, 300, 300), NSMakeRect(724, 100, 300, 300)},
        {"above the screen: moved down", NSMakeRect(700, 600, 300, 300), NSMakeRect(700, 446, 300, 300)},
        {"title bar under the panel: below it", NSMakeRect(50, 200, 300, 300), NSMakeRect(50, 146, 300, 300)},
        {"title bar under the panel near its right end: beside it", NSMakeRect(560, 400, 300, 300),
         NSMakeRect(600, 400, 300, 300)},
        {"taller than the room below the panel and too wide beside it: title bar kept clear",
         NSMakeRect(10, 100, 700, 600), NSMakeRect(10, -154, 700, 600)},
        {"taller than the screen: its top at the menu bar", NSMakeRect(700, 0, 300, 900),
         NSMakeRect(700, -154, 300, 900)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window w(c.frame, NSTitledWindowMask, "New");
        w.makeKeyAndOrderFront();
        EXPECT_EQ(clearPlacement(w), c.expected);
        w.close();
    }
}

// A resizable window too tall for the room below the panel is cut to the screen's bottom,
// unless its content cannot shrink: then it stands whole on the screen, under the panel.
TEST_F(ClearPlacement, CutsAResizableWindowOnlyDownToItsContentsMinimum) {
    showPanel(800);
    struct Case {
        const char* name;
        Size minimum;
        Rect expected;
    };
    const Case cases[] = {
        {"no minimum: cut below the panel", {}, NSMakeRect(10, 0, 1000, 446)},
        {"a minimum the cut keeps: cut", {1000, 400}, NSMakeRect(10, 0, 1000, 446)},
        {"a minimum the cut would break: whole", {1000, 700}, NSMakeRect(10, 46, 1000, 700)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window w(NSMakeRect(10, 60, 1000, 700), NSStandardWindowMask, "3D");
        w.setContentMinSize(c.minimum);
        w.makeKeyAndOrderFront();
        EXPECT_EQ(clearPlacement(w), c.expected);
        w.close();
    }
}

// A screen whose windows each carry the menu bar, with a window manager's decorations (title
// bar 20 points, borders 1, a bottom handle 5): what a window covers, where it may go.
class DecoratedScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        Application::shared().reset();
        Application::shared().setMenuBarsInWindows(true);
        Application::shared().setWindowDecoration({1, 20, 1, 5});
        // The primary monitor 1280 x 800 on the left, a 1024 x 768 one to its right (whose
        // bottom lies 32 points above the primary's: the screen's origin is the union's).
        Application::shared().setScreens(
            {{NSMakeRect(0, 0, 1280, 800), NSMakeRect(0, 0, 1280, 800)},
             {NSMakeRect(1280, 32, 1024, 768), NSMakeRect(1280, 32, 1024, 740)}});
    }
    void TearDown() override {
        Application::shared().reset();
        Application::shared().setMenuBarsInWindows(false);
        Application::shared().setWindowDecoration({});
        Application::shared().setScreenFrame(NSMakeRect(0, 0, 1280, 800));
    }
};

TEST_F(DecoratedScreen, RegularWindowsCarryTheMenuBarUnderTheWindowManagersTitleBarPanelsDoNot) {
    Window regular(NSMakeRect(100, 100, 400, 300), NSStandardWindowMask, "Regular");
    Window panel(NSMakeRect(100, 100, 400, 300), NSTitledWindowMask, "Panel");
    panel.setLevel(NSFloatingWindowLevel);
    Window front(NSMakeRect(100, 100, 400, 300), NSBorderlessWindowMask, "Front");
    Window sheet(NSMakeRect(100, 100, 200, 100), NSTitledWindowMask, "Sheet");
    regular.beginSheet(&sheet);
    EXPECT_TRUE(regular.showsMenuBar());
    EXPECT_FALSE(panel.showsMenuBar());
    EXPECT_FALSE(front.showsMenuBar());
    EXPECT_FALSE(sheet.showsMenuBar());
    // The frame's title strip holds the menu bar; the window manager's bar stands above it.
    EXPECT_EQ(regular.outerFrame(), NSMakeRect(99, 95, 402, 325));
    // A panel's title strip is the window manager's bar (which is 2 points lower).
    EXPECT_EQ(panel.outerFrame(), NSMakeRect(99, 95, 402, 305));
    EXPECT_EQ(front.outerFrame(), front.frame());
    EXPECT_EQ(regular.frameForOuterFrame(NSMakeRect(0, 0, 402, 325)), NSMakeRect(1, 5, 400, 300));
    Application::shared().setMenuBarsInWindows(false);
    EXPECT_FALSE(regular.showsMenuBar());
    regular.endSheet(&sheet);
}

TEST_F(DecoratedScreen, TheVisibleScreenIsTheKeyWindowsMonitorAndARectangleOnNoneGoesToThePrimary) {
    EXPECT_EQ(Application::shared().screenFrame(), NSMakeRect(0, 0, 2304, 800));
    EXPECT_EQ(Application::shared().visibleScreenFrame(), NSMakeRect(0, 0, 1280, 800));
    Window right(NSMakeRect(1500, 200, 300, 200), NSStandardWindowMask, "Right");
    right.makeKeyAndOrderFront();
    EXPECT_EQ(Application::shared().visibleScreenFrame(), NSMakeRect(1280, 32, 1024, 740));
    // Mostly on the right one.
    EXPECT_EQ(Application::shared().visibleFrameOfScreenWith(NSMakeRect(1200, 100, 400, 100)),
              NSMakeRect(1280, 32, 1024, 740));
    // On a monitor that is gone (far to the right): the primary.
    EXPECT_EQ(Application::shared().visibleFrameOfScreenWith(NSMakeRect(3000, 100, 400, 100)),
              NSMakeRect(0, 0, 1280, 800));
    right.close();
}

TEST_F(DecoratedScreen, AFrameTheProgramGivesIsKeptWhollyOnItsMonitor) {
    Window resizable(NSMakeRect(0, 0, 400, 300), NSStandardWindowMask, "Resizable");
    Window fixed(NSMakeRect(0, 0, 400, 300), NSTitledWindowMask | NSClosableWindowMask, "Fixed");
    struct Case {
        const char* name;
        Window* window;
        Rect frame, expected;
    };
    const Case cases[] = {
        {"on the screen: kept", &resizable, NSMakeRect(100, 100, 400, 300), NSMakeRect(100, 100, 400, 300)},
        // The outer frame's bottom handle and top bar must fit too.
        {"past the bottom: moved up", &resizable, NSMakeRect(100, -50, 400, 300),
         NSMakeRect(100, 5, 400, 300)},
        {"under the top: moved down", &resizable, NSMakeRect(100, 700, 400, 300),
         NSMakeRect(100, 480, 400, 300)},
        {"taller than the monitor: shrunk to it", &resizable, NSMakeRect(100, 100, 400, 1000),
         NSMakeRect(100, 5, 400, 775)},
        {"taller and not resizable: its title bar kept on it", &fixed, NSMakeRect(100, 100, 400, 1000),
         NSMakeRect(100, -220, 400, 1000)},
        {"saved on a 2560-wide screen: moved onto the primary", &resizable, NSMakeRect(2600, 300, 400, 300),
         NSMakeRect(879, 300, 400, 300)},
        {"across both monitors: onto the one it lies on most", &resizable, NSMakeRect(1200, 300, 400, 300),
         NSMakeRect(1281, 300, 400, 300)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(constrainedToScreen(*c.window, c.frame), c.expected);
    }
}
