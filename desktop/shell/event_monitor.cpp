#include "desktop/shell/event_monitor.h"

#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

#include "platform/appkit/appkit.h"
#include "platform/foundation/log.h"

using namespace platform::gui;

bool gApplicationActive = true;
bool gProcessForegroundEvents = false;
EventHandlerRef sHandler = 0;
EventHandlerRef fHandler = 0;

namespace {

struct MonitoredKind {
    const char* command;  // the check box's command
    const char* title;
    uint32_t eventClass;  // 0: the foreground switch
    uint32_t eventKind;
    const char* kindName;
};

constexpr MonitoredKind kKinds[] = {
    {"MODN", "Mouse Down", kEventClassMouse, kEventMouseDown, "MouseDown"},
    {"MOUP", "Mouse Up", kEventClassMouse, kEventMouseUp, "MouseUp"},
    {"MOMO", "Mouse Moved", kEventClassMouse, kEventMouseMoved, "MouseMoved"},
    {"MODR", "Mouse Dragged", kEventClassMouse, kEventMouseDragged, "MouseDragged"},
    {"MOWH", "Mouse Wheel", kEventClassMouse, kEventMouseWheelMoved, "MouseWheel"},
    {"TBPT", "Tablet Point", kEventClassTablet, kEventTabletPoint, "TabletPoint"},
    {"TBPR", "Tablet Proximity", kEventClassTablet, kEventTabletProximity, "TabletProximity"},
    {"KYDN", "Key Down", kEventClassKeyboard, kEventRawKeyDown, "KeyDown"},
    {"KYRP", "Key Repeat", kEventClassKeyboard, kEventRawKeyRepeat, "KeyRepeat"},
    {"KYUP", "Key Up", kEventClassKeyboard, kEventRawKeyUp, "KeyUp"},
    {"KYMC", "Modifiers Changed", kEventClassKeyboard, kEventRawKeyModifiersChanged, "ModifiersChanged"},
    {"FORE", "Also This Program's Events", 0, 0, nullptr},
};
static_assert(std::size(kKinds) == 12);

uint32_t code(const char* c) {
    return (static_cast<uint32_t>(static_cast<unsigned char>(c[0])) << 24) |
           (static_cast<uint32_t>(static_cast<unsigned char>(c[1])) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(c[2])) << 8) | static_cast<unsigned char>(c[3]);
}

const MonitoredKind* kindOfCommand(uint32_t command) {
    for (const MonitoredKind& k : kKinds)
        if (code(k.command) == command) return &k;
    return nullptr;
}

const char* className(uint32_t eventClass) {
    switch (eventClass) {
        case kEventClassMouse: return "Mouse";
        case kEventClassTablet: return "Tablet";
        case kEventClassKeyboard: return "Keyboard";
        default: return "<unknown>";
    }
}

const char* kindName(const InputEvent& e) {
    for (const MonitoredKind& k : kKinds)
        if (k.eventClass == e.eventClass && k.eventKind == e.eventKind) return k.kindName;
    return "<unknown>";
}

// Never destroyed: monitor windows stay until the process ends.
std::vector<std::unique_ptr<platform::Window>>& monitorWindows() {
    static auto* all = new std::vector<std::unique_ptr<platform::Window>>;
    return *all;
}

void buildEventMonitor() {
    using platform::NSMakeRect;
    const double width = 300, rowHeight = 24, top = 12;
    const double height = top * 2 + rowHeight * static_cast<double>(std::size(kKinds)) + 8;
    auto window = std::make_unique<platform::Window>(
        NSMakeRect(0, 0, width, height + platform::kTitleBarHeight),
        platform::NSTitledWindowMask | platform::NSClosableWindowMask, "Event Monitor");
    platform::View& v = window->contentView();
    double y = height - top - rowHeight;
    for (const MonitoredKind& k : kKinds) {
        if (!k.eventClass) y -= 8;  // the foreground switch stands apart
        // As wide as its title: a click beside the title would miss the box.
        const double boxWidth = 30 + 8 * static_cast<double>(std::strlen(k.title));
        auto* box = v.add<platform::CheckBox>(NSMakeRect(20, y, boxWidth, 22), k.title);
        box->setIdentifier(k.command);
        const uint32_t command = code(k.command);
        box->setAction([command](platform::Control* sender) {
            InputEvent e;
            e.eventClass = kEventClassCommand;
            e.eventKind = kEventCommandProcess;
            e.commandID = command;
            e.controlValue = sender ? sender->intValue() : 0;
            EventDispatcher::shared().send(EventTarget::Application, e);
        });
        y -= rowHeight;
    }
    monitorWindows().push_back(std::move(window));
}

}  // namespace

int MonitorHandler(const InputEvent& e) {
    std::string prefix;
    char text[64];
    if (e.eventClass == kEventClassMouse && e.eventKind == kEventMouseMoved) {
        std::snprintf(text, sizeof text, "location - %d, %d - ", e.v, e.h);
        prefix = text;
    } else if (e.eventClass == kEventClassKeyboard &&
               (e.eventKind == kEventRawKeyDown || e.eventKind == kEventRawKeyRepeat ||
                e.eventKind == kEventRawKeyUp)) {
        std::snprintf(text, sizeof text, "keycode - %d - ", static_cast<int>(e.keyCode));
        prefix = text;
    } else if (e.eventClass == kEventClassKeyboard && e.eventKind == kEventRawKeyModifiersChanged) {
        std::snprintf(text, sizeof text, "0x%x - ", static_cast<unsigned>(e.modifiers));
        prefix = text;
    }
    platform::logErrorf("%sevent class = %s, kind = %s\n", prefix.c_str(), className(e.eventClass),
                        kindName(e));
    return noErr;
}

int CmdHandler(const InputEvent& e) {
    if (e.eventClass != kEventClassCommand) {
        // A type a check box added, arriving for this program.
        if (gApplicationActive && gProcessForegroundEvents) MonitorHandler(e);
        return eventNotHandledErr;  // the program's own input keeps working
    }
    const uint32_t cmd = e.commandID;
    platform::logErrorf("CmdHandler called - cmd.commandID is %c%c%c%c\n", static_cast<char>(cmd >> 24),
                        static_cast<char>(cmd >> 16), static_cast<char>(cmd >> 8), static_cast<char>(cmd));
    const MonitoredKind* kind = kindOfCommand(cmd);
    if (!kind) return eventNotHandledErr;
    if (!kind->eventClass) {
        gProcessForegroundEvents = e.controlValue != 0;
        return eventNotHandledErr;
    }
    const std::vector<EventTypeSpec> type{{kind->eventClass, kind->eventKind}};
    EventDispatcher& d = EventDispatcher::shared();
    if (e.controlValue != 0) {
        const int a = d.addTypes(sHandler, type);
        const int b = d.addTypes(fHandler, type);
        if (a != noErr || b != noErr)
            platform::logErrorf("error adding event type - error was %d, %d\n", a, b);
        else
            platform::logErrorText("ok adding event type\n");
    } else {
        d.removeTypes(sHandler, type);
        d.removeTypes(fHandler, type);
    }
    return noErr;
}

int SuspendResumeHandler(const InputEvent& e) {
    if (e.eventKind == kEventAppActivated) {
        gApplicationActive = true;
        platform::logErrorText("Application is now frontmost\n");
    } else if (e.eventKind == kEventAppDeactivated) {
        gApplicationActive = false;
        platform::logErrorText("Application is now in the background\n");
    }
    return noErr;
}

int InstallMyEventHandlers() {
    EventDispatcher& d = EventDispatcher::shared();
    // Every monitor window works on one set of handlers: a second set would run each
    // command and log each event once more.
    if (fHandler != 0 && d.isInstalled(fHandler)) return 0;
    fHandler = d.install(EventTarget::Application, CmdHandler, {{kEventClassCommand, kEventCommandProcess}});
    sHandler =
        d.install(EventTarget::Monitor, MonitorHandler, {{kEventClassCommand, kEventCommandUpdateStatus}});
    d.install(EventTarget::Application, SuspendResumeHandler,
              {{kEventClassApplication, kEventAppActivated}, {kEventClassApplication, kEventAppDeactivated}});
    return 0;
}

int DomainEventMonitor() {
    if (!EventDispatcher::shared().monitorSource()) {
        platform::NSLog("The input event monitor needs an X11 display with XInput 2");
        return 1;
    }
    const size_t before = monitorWindows().size();
    if (!platform::InterfaceRegistry::shared().load("mainEventMonitor") || monitorWindows().size() == before)
        return 1;
    platform::Window& w = *monitorWindows().back();
    const platform::Rect screen = platform::Application::shared().visibleScreenFrame();
    w.setFrameTopLeftPoint({screen.origin.x + 20 + 24.0 * static_cast<double>(before),
                            screen.origin.y + screen.size.height - 20 - 24.0 * static_cast<double>(before)});
    w.makeKeyAndOrderFront();
    return InstallMyEventHandlers();
}

void registerEventMonitorInterface() {
    platform::InterfaceRegistry::shared().add("mainEventMonitor", buildEventMonitor);
}

size_t eventMonitorWindowCount() { return monitorWindows().size(); }
