#include "platform/gui/input_events.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/foundation/runloop.h"

namespace platform::gui {

void InProcessMonitorSource::post(const InputEvent& event) {
    EventDispatcher::shared().send(EventTarget::Monitor, event);
}

EventDispatcher& EventDispatcher::shared() {
    static EventDispatcher dispatcher;
    return dispatcher;
}

EventHandlerRef EventDispatcher::install(EventTarget target, EventHandler handler,
                                         std::vector<EventTypeSpec> types) {
    const EventHandlerRef ref = next_++;
    entries_.push_back({ref, target, std::move(handler), std::move(types)});
    return ref;
}

EventDispatcher::Entry* EventDispatcher::find(EventHandlerRef ref) {
    for (Entry& e : entries_)
        if (e.ref == ref) return &e;
    return nullptr;
}

bool EventDispatcher::isInstalled(EventHandlerRef ref) const {
    return std::any_of(entries_.begin(), entries_.end(), [ref](const Entry& e) { return e.ref == ref; });
}

int EventDispatcher::addTypes(EventHandlerRef handler, const std::vector<EventTypeSpec>& types) {
    Entry* e = find(handler);
    if (!e) return eventHandlerNotFoundErr;
    for (const EventTypeSpec& t : types)
        if (std::find(e->types.begin(), e->types.end(), t) == e->types.end()) e->types.push_back(t);
    return noErr;
}

int EventDispatcher::removeTypes(EventHandlerRef handler, const std::vector<EventTypeSpec>& types) {
    Entry* e = find(handler);
    if (!e) return eventHandlerNotFoundErr;
    for (const EventTypeSpec& t : types) std::erase(e->types, t);
    return noErr;
}

bool EventDispatcher::wants(EventTarget target, EventTypeSpec type) const {
    for (const Entry& e : entries_)
        if (e.target == target && std::find(e.types.begin(), e.types.end(), type) != e.types.end())
            return true;
    return false;
}

int EventDispatcher::send(EventTarget target, const InputEvent& event) {
    // Copies: a handler may install or change handlers while it runs.
    std::vector<EventHandler> takers;
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (it->target == target &&
            std::find(it->types.begin(), it->types.end(), event.type()) != it->types.end())
            takers.push_back(it->handler);
    for (const EventHandler& h : takers) {
        const int result = h(event);
        if (result != eventNotHandledErr) return result;
    }
    return eventNotHandledErr;
}

void EventDispatcher::setApplicationActive(bool active) {
    if (active == active_) return;
    active_ = active;
    InputEvent e;
    e.eventClass = kEventClassApplication;
    e.eventKind = active ? kEventAppActivated : kEventAppDeactivated;
    send(EventTarget::Application, e);
}

MonitorSource* EventDispatcher::monitorSource() {
    if (!source_ && !triedDisplay_) {
        triedDisplay_ = true;
        const char* headless = std::getenv("XELO_HEADLESS");
        const char* display = std::getenv("DISPLAY");
        if (!(headless && std::strcmp(headless, "1") == 0) && display && *display)
            source_ = openX11MonitorSource();
    }
    return source_.get();
}

void EventDispatcher::setMonitorSource(std::unique_ptr<MonitorSource> source) {
    source_ = std::move(source);
    triedDisplay_ = true;
}

void EventDispatcher::stopMonitorSource() { source_.reset(); }

void EventDispatcher::reset() {
    entries_.clear();
    source_.reset();
    triedDisplay_ = false;
    active_ = false;
}

}  // namespace platform::gui
