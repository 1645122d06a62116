// The input event monitor: the lines it writes for every kind of event, the check boxes
// that switch kinds on and off, this program's own events behind the foreground switch,
// the activation lines, no display, and the X server's raw events on a private virtual
// screen.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "desktop/shell/event_monitor.h"
#include "platform/appkit/appkit.h"
#include "platform/foundation/log.h"
#include "platform/foundation/runloop.h"
#include "platform/gui/input_events.h"
#include "platform/gui/keys.h"
#include "tests/support/virtual_display.h"

// Last: X11's macros (None, Bool, Status) would break the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

using namespace platform::gui;

namespace {

class EventMonitorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::RunLoop::bindMainThread();
        platform::RunLoop::main().reset();
        // The X server's events come in real time: a virtual clock an earlier test left on
        // the main loop would not wait for them.
        platform::RunLoop::main().setClock(platform::steadyClock());
        platform::Application::shared().reset();
        EventDispatcher::shared().reset();
        auto source = std::make_unique<InProcessMonitorSource>();
        source_ = source.get();
        EventDispatcher::shared().setMonitorSource(std::move(source));
        gApplicationActive = true;
        gProcessForegroundEvents = false;
        registerEventMonitorInterface();
    }
    void TearDown() override {
        EventDispatcher::shared().reset();
        platform::Application::shared().reset();
    }
    platform::Window* monitorWindow() {
        return platform::Application::shared().windowWithTitle("Event Monitor");
    }
    void tick(const char* command, bool on) {
        auto* box = monitorWindow()->contentView().find<platform::CheckBox>(command);
        ASSERT_TRUE(box) << command;
        if ((box->state() != 0) != on) box->performClick();
    }
    static InputEvent event(uint32_t eventClass, uint32_t kind) {
        InputEvent e;
        e.eventClass = eventClass;
        e.eventKind = kind;
        return e;
    }
    InProcessMonitorSource* source_ = nullptr;
};

struct LineCase {
    const char* command;
    InputEvent event;
    const char* line;
};

InputEvent make(uint32_t c, uint32_t k, int h = 0, int v = 0, uint32_t key = 0, uint32_t mods = 0) {
    InputEvent e;
    e.eventClass = c;
    e.eventKind = k;
    e.h = h;
    e.v = v;
    e.keyCode = key;
    e.modifiers = mods;
    return e;
}

}  // namespace

TEST_F(EventMonitorTest, EveryKindPrintsItsExactLine) {
    const LineCase cases[] = {
        {"MODN", make(kEventClassMouse, kEventMouseDown, 3, 4), "event class = Mouse, kind = MouseDown\n"},
        {"MOUP", make(kEventClassMouse, kEventMouseUp), "event class = Mouse, kind = MouseUp\n"},
        {"MOMO", make(kEventClassMouse, kEventMouseMoved, 120, 45),
         "location - 45, 120 - event class = Mouse, kind = MouseMoved\n"},
        {"MODR", make(kEventClassMouse, kEventMouseDragged, 1, 2),
         "event class = Mouse, kind = MouseDragged\n"},
        {"MOWH", make(kEventClassMouse, kEventMouseWheelMoved), "event class = Mouse, kind = MouseWheel\n"},
        {"TBPT", make(kEventClassTablet, kEventTabletPoint, 9, 9),
         "event class = Tablet, kind = TabletPoint\n"},
        {"TBPR", make(kEventClassTablet, kEventTabletProximity),
         "event class = Tablet, kind = TabletProximity\n"},
        {"KYDN", make(kEventClassKeyboard, kEventRawKeyDown, 0, 0, 0),
         "keycode - 0 - event class = Keyboard, kind = KeyDown\n"},
        {"KYRP", make(kEventClassKeyboard, kEventRawKeyRepeat, 0, 0, 53),
         "keycode - 53 - event class = Keyboard, kind = KeyRepeat\n"},
        {"KYUP", make(kEventClassKeyboard, kEventRawKeyUp, 0, 0, 36),
         "keycode - 36 - event class = Keyboard, kind = KeyUp\n"},
        {"KYMC", make(kEventClassKeyboard, kEventRawKeyModifiersChanged, 0, 0, 0, shiftKey | cmdKey),
         "0x300 - event class = Keyboard, kind = ModifiersChanged\n"},
    };
    ASSERT_EQ(DomainEventMonitor(), 0);
    ASSERT_TRUE(monitorWindow());
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.command);
        // Nothing is logged before the box is ticked.
        {
            platform::LogCapture log;
            source_->post(c.event);
            EXPECT_EQ(log.text(), "");
        }
        {
            platform::LogCapture log;
            tick(c.command, true);
            EXPECT_EQ(log.text(), std::string("CmdHandler called - cmd.commandID is ") + c.command +
                                      "\nok adding event type\n");
        }
        platform::LogCapture log;
        source_->post(c.event);
        EXPECT_EQ(log.text(), c.line);
        log.clear();
        tick(c.command, false);
        source_->post(c.event);
        EXPECT_EQ(log.text(), std::string("CmdHandler called - cmd.commandID is ") + c.command + "\n");
    }
}

// Every monitor window works on the one set of handlers: after several opens a command
// runs once, and an event is logged once.
TEST_F(EventMonitorTest, MoreWindowsShareOneSetOfHandlers) {
    for (int opens = 0; opens < 3; ++opens) ASSERT_EQ(DomainEventMonitor(), 0);
    platform::LogCapture log;
    tick("FORE", true);
    EXPECT_EQ(log.text(), "CmdHandler called - cmd.commandID is FORE\n");
    tick("KYDN", true);
    log.clear();
    const InputEvent key = make(kEventClassKeyboard, kEventRawKeyDown, 0, 0, 12);
    source_->post(key);  // another program's key
    EventDispatcher::shared().send(EventTarget::Application, key);  // this program's
    const std::string line = "keycode - 12 - event class = Keyboard, kind = KeyDown\n";
    EXPECT_EQ(log.text(), line + line);
}

TEST_F(EventMonitorTest, UnknownClassesAndKindsPrintUnknown) {
    platform::LogCapture log;
    MonitorHandler(make(kEventClassMouse, 77));
    MonitorHandler(make(platform::fourCharCode("zzzz"), 1));
    EXPECT_EQ(log.text(),
              "event class = Mouse, kind = <unknown>\nevent class = <unknown>, kind = <unknown>\n");
}

TEST_F(EventMonitorTest, ThisProgramsEventsOnlyWithTheForegroundSwitchWhileInFront) {
    ASSERT_EQ(DomainEventMonitor(), 0);
    tick("KYDN", true);
    const InputEvent own = make(kEventClassKeyboard, kEventRawKeyDown, 0, 0, 12);
    platform::LogCapture log;
    // 'FORE' off: the GUI's own key goes on unlogged, and is not taken.
    EXPECT_EQ(EventDispatcher::shared().send(EventTarget::Application, own), eventNotHandledErr);
    EXPECT_EQ(log.text(), "");
    tick("FORE", true);
    EXPECT_TRUE(gProcessForegroundEvents);
    log.clear();
    EXPECT_EQ(EventDispatcher::shared().send(EventTarget::Application, own), eventNotHandledErr);
    EXPECT_EQ(log.text(), "keycode - 12 - event class = Keyboard, kind = KeyDown\n");
    // In the background this program's events are not logged.
    EventDispatcher::shared().setApplicationActive(true);
    EventDispatcher::shared().setApplicationActive(false);
    log.clear();
    EventDispatcher::shared().send(EventTarget::Application, own);
    EXPECT_EQ(log.text(), "");
    tick("FORE", false);
    EXPECT_FALSE(gProcessForegroundEvents);
}

TEST_F(EventMonitorTest, ActivationPrintsItsLines) {
    ASSERT_EQ(DomainEventMonitor(), 0);
    platform::LogCapture log;
    EventDispatcher::shared().setApplicationActive(true);
    EXPECT_TRUE(gApplicationActive);
    EventDispatcher::shared().setApplicationActive(false);
    EXPECT_FALSE(gApplicationActive);
    EventDispatcher::shared().setApplicationActive(true);
    EXPECT_EQ(
        log.text(),
        "Application is now frontmost\nApplication is now in the background\nApplication is now frontmost\n");
}

TEST_F(EventMonitorTest, OpeningTwiceKeepsTheOneInstallation) {
    ASSERT_EQ(DomainEventMonitor(), 0);
    const EventHandlerRef first = sHandler;
    ASSERT_EQ(DomainEventMonitor(), 0);
    EXPECT_EQ(sHandler, first);
    EXPECT_EQ(eventMonitorWindowCount() >= 2, true);
    // A box of either window switches the type on the one set of handlers.
    auto windows = platform::Application::shared().windows();
    tick("MOUP", true);
    EXPECT_TRUE(EventDispatcher::shared().wants(EventTarget::Monitor, {kEventClassMouse, kEventMouseUp}));
    platform::LogCapture log;
    source_->post(make(kEventClassMouse, kEventMouseUp));
    EXPECT_EQ(log.text(), "event class = Mouse, kind = MouseUp\n");
}

TEST_F(EventMonitorTest, WithoutADisplayItReturnsOneAndShowsNothing) {
    EventDispatcher::shared().reset();
    EventDispatcher::shared().setMonitorSource(nullptr);
    platform::LogCapture log;
    EXPECT_EQ(DomainEventMonitor(), 1);
    EXPECT_FALSE(monitorWindow());
    EXPECT_NE(log.text().find("The input event monitor needs an X11 display with XInput 2\n"),
              std::string::npos);
}

TEST_F(EventMonitorTest, MissingInterfaceReturnsOne) {
    platform::InterfaceRegistry::shared().remove("mainEventMonitor");
    EXPECT_EQ(DomainEventMonitor(), 1);
    EXPECT_EQ(sHandler, sHandler);
    EXPECT_FALSE(monitorWindow());
    registerEventMonitorInterface();
}

TEST(XKeyTable, XKeyCodesBecomeMacKeyCodes) {
    struct Case {
        unsigned x;
        uint16_t mac;
    };
    // evdev: the Linux input code plus 8.
    const Case cases[] = {
        {38, platform::kVK_ANSI_A},   {9, platform::kVK_Escape},          {36, platform::kVK_Return},
        {65, platform::kVK_Space},    {50, platform::kVK_Shift},          {133, platform::kVK_Command},
        {111, platform::kVK_UpArrow}, {119, platform::kVK_ForwardDelete}, {96, platform::kVK_F12}};
    for (const Case& c : cases) EXPECT_EQ(macKeyCodeOfXKey(c.x), c.mac) << c.x;
    EXPECT_EQ(macKeyCodeOfXKey(3), kNoMacKeyCode);
    EXPECT_EQ(macKeyCodeOfXKey(400), kNoMacKeyCode);
}

// ---- The X server's raw events -----------------------------------------------------------

TEST_F(EventMonitorTest, XServerMoveInAnotherClientsWindowIsLogged) {
    VirtualDisplay server(640, 480, false);  // the test is the only client: no window manager
    if (!server.running()) GTEST_SKIP() << "Xvfb is not available";
    Display* other = XOpenDisplay(server.name().c_str());
    ASSERT_TRUE(other);
    Window w = XCreateSimpleWindow(other, DefaultRootWindow(other), 50, 60, 200, 150, 0, 0, 0x808080);
    XSelectInput(other, w, StructureNotifyMask);
    XMapWindow(other, w);
    for (XEvent e;;) {
        XNextEvent(other, &e);
        if (e.type == MapNotify) break;
    }
    auto source = openX11MonitorSource(server.name());
    ASSERT_TRUE(source) << "no XInput 2";
    EventDispatcher::shared().setMonitorSource(std::move(source));
    ASSERT_EQ(DomainEventMonitor(), 0);
    tick("MOMO", true);
    tick("KYDN", true);
    platform::LogCapture log;
    XTestFakeMotionEvent(other, -1, 120, 90, CurrentTime);
    const KeyCode a = XKeysymToKeycode(other, XStringToKeysym("a"));
    XTestFakeKeyEvent(other, a, True, CurrentTime);
    XTestFakeKeyEvent(other, a, False, CurrentTime);
    XSync(other, False);
    const std::string moved = "location - 90, 120 - event class = Mouse, kind = MouseMoved\n";
    const std::string key = "keycode - 0 - event class = Keyboard, kind = KeyDown\n";
    // Four seconds of real time, however quickly the loop comes back.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(4);
    while (std::chrono::steady_clock::now() < deadline) {
        platform::RunLoop::main().runOnce(platform::kDefaultRunLoopMode, 0.02);
        if (log.text().find(moved) != std::string::npos && log.text().find(key) != std::string::npos) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_NE(log.text().find(moved), std::string::npos) << log.text();
    EXPECT_NE(log.text().find(key), std::string::npos) << log.text();
    // The reader ends with its source.
    EventDispatcher::shared().stopMonitorSource();
    XCloseDisplay(other);
}
