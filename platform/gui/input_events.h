#pragma once
// Low-level input events in the shape of the classic event manager, for the input event
// monitor: an event has a class and a kind; handlers are installed on a target with the
// event types they take, and types can be added and removed later. Main thread only,
// unless said otherwise.
//
// Two targets: the application, which gets this program's own events from the GUI (and
// the command events of controls and the activation events), and the monitor, which gets
// the events meant for other programs from a monitor source: XInput2 raw events of the X
// server, or the in-process source tests drive.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/four_char_code.h"

namespace platform::gui {

inline constexpr uint32_t kEventClassMouse = fourCharCode("mous");
inline constexpr uint32_t kEventClassTablet = fourCharCode("tblt");
inline constexpr uint32_t kEventClassKeyboard = fourCharCode("keyb");
inline constexpr uint32_t kEventClassCommand = fourCharCode("cmds");
inline constexpr uint32_t kEventClassApplication = fourCharCode("appl");

enum : uint32_t {
    kEventMouseDown = 1,
    kEventMouseUp = 2,
    kEventMouseMoved = 5,
    kEventMouseDragged = 6,
    kEventMouseWheelMoved = 10,
    kEventTabletPoint = 1,
    kEventTabletProximity = 2,
    kEventRawKeyDown = 1,
    kEventRawKeyRepeat = 2,
    kEventRawKeyUp = 3,
    kEventRawKeyModifiersChanged = 4,
    kEventCommandProcess = 1,
    kEventCommandUpdateStatus = 2,
    kEventAppActivated = 1,
    kEventAppDeactivated = 2,
};

// Results of handlers and of the type calls.
inline constexpr int noErr = 0;
inline constexpr int eventNotHandledErr = -9874;
inline constexpr int eventHandlerNotFoundErr = -9876;

// Modifier bits of keyboard events.
enum : uint32_t {
    cmdKey = 0x100,
    shiftKey = 0x200,
    alphaLock = 0x400,
    optionKey = 0x800,
    controlKey = 0x1000,
};

struct EventTypeSpec {
    uint32_t eventClass = 0;
    uint32_t eventKind = 0;
    friend bool operator==(const EventTypeSpec&, const EventTypeSpec&) = default;
};

struct InputEvent {
    uint32_t eventClass = 0;
    uint32_t eventKind = 0;
    // Mouse and tablet events: the global position, origin top left.
    int h = 0, v = 0;
    // Keyboard events: the Mac virtual key code and the modifier bits.
    uint32_t keyCode = 0;
    uint32_t modifiers = 0;
    // Wheel events: the steps, positive away from the user.
    int wheelDelta = 0;
    // Command events: the command and the value of the control that sent it.
    uint32_t commandID = 0;
    int controlValue = 0;
    EventTypeSpec type() const { return {eventClass, eventKind}; }
};

enum class EventTarget { Application, Monitor };
using EventHandler = std::function<int(const InputEvent&)>;
using EventHandlerRef = int;  // 0: none

// Where the events meant for other programs come from.
class MonitorSource {
  public:
    virtual ~MonitorSource() = default;
};

// The in-process monitor source: tests post the events other programs would get.
class InProcessMonitorSource : public MonitorSource {
  public:
    // Delivers the event to the monitor target (main thread).
    void post(const InputEvent& event);
};

class EventDispatcher {
  public:
    static EventDispatcher& shared();

    EventHandlerRef install(EventTarget target, EventHandler handler, std::vector<EventTypeSpec> types);
    int addTypes(EventHandlerRef handler, const std::vector<EventTypeSpec>& types);
    int removeTypes(EventHandlerRef handler, const std::vector<EventTypeSpec>& types);
    bool isInstalled(EventHandlerRef handler) const;
    // Whether a handler of the target takes the type.
    bool wants(EventTarget target, EventTypeSpec type) const;
    // To the handlers of the target that take its type, the newest first, until one
    // answers anything but eventNotHandledErr. Returns that answer (eventNotHandledErr
    // when none took it).
    int send(EventTarget target, const InputEvent& event);

    // This program comes to the front or goes to the back: the application target gets
    // the activation event when the state changes. Starts inactive.
    void setApplicationActive(bool active);
    bool applicationActive() const { return active_; }

    // The monitor source: the one installed, else (on the first request) the X server's
    // when a display is there. Null when there is none.
    MonitorSource* monitorSource();
    void setMonitorSource(std::unique_ptr<MonitorSource> source);
    // Stops and drops the monitor source (its thread ends). Safe to call more than once.
    void stopMonitorSource();

    // Forgets every handler and the source (tests).
    void reset();

  private:
    struct Entry {
        EventHandlerRef ref;
        EventTarget target;
        EventHandler handler;
        std::vector<EventTypeSpec> types;
    };
    Entry* find(EventHandlerRef ref);
    std::vector<Entry> entries_;
    EventHandlerRef next_ = 1;
    bool active_ = false;
    bool triedDisplay_ = false;
    std::unique_ptr<MonitorSource> source_;
};

// The X server's monitor source: XInput2 raw events of every device, read on a thread of
// its own and handed to the main run loop. Pointer events over this program's windows and
// key events while this program is active are left to the GUI. Null when the display
// cannot be opened or has no XInput 2.
std::unique_ptr<MonitorSource> openX11MonitorSource(const std::string& displayName = {});
// Xlib's own answer to a broken X connection exits the program at once, from whichever
// thread noticed; after this it only logs it, and each connection's exit handler decides
// (one without any still exits).
void sayWhenXConnectionBreaks();
// Any thread: the top-level X windows of this program.
void setOwnX11Windows(std::vector<unsigned long> windows);

}  // namespace platform::gui
