#include "platform/foundation/notification.h"

#include <algorithm>
#include <array>

namespace platform {

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter* center = new NotificationCenter();  // lives to the end of the process
    return *center;
}

NotificationCenter::ObserverId NotificationCenter::addObserver(const void* observer, std::string name,
                                                               Callback callback, const void* object) {
    auto entry = std::make_shared<Entry>();
    entry->observer = observer;
    entry->name = std::move(name);
    entry->object = object;
    entry->callback = std::move(callback);
    std::lock_guard lock(mutex_);
    entry->id = nextId_++;
    entries_.push_back(entry);
    return entry->id;
}

void NotificationCenter::removeObserver(const void* observer) {
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [&](const auto& e) {
        if (e->observer != observer) return false;
        e->alive = false;
        return true;
    });
}

void NotificationCenter::removeObserver(const void* observer, std::string_view name) {
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [&](const auto& e) {
        if (e->observer != observer || e->name != name) return false;
        e->alive = false;
        return true;
    });
}

void NotificationCenter::removeObserverId(ObserverId id) {
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [&](const auto& e) {
        if (e->id != id) return false;
        e->alive = false;
        return true;
    });
}

void NotificationCenter::post(const Notification& notification) {
    // The first observers are gathered on the stack: a post to a few observers allocates
    // nothing (the device reader posts once a batch).
    std::array<std::shared_ptr<Entry>, 8> few;
    size_t nFew = 0;
    std::vector<std::shared_ptr<Entry>> more;
    {
        std::lock_guard lock(mutex_);
        for (auto& e : entries_)
            if ((e->name.empty() || e->name == notification.name) &&
                (!e->object || e->object == notification.object)) {
                if (nFew < few.size())
                    few[nFew++] = e;
                else
                    more.push_back(e);
            }
    }
    // Delivered without the lock, so observers may post or remove observers.
    for (size_t i = 0; i < nFew; ++i)
        if (few[i]->alive) few[i]->callback(notification);
    for (auto& e : more)
        if (e->alive) e->callback(notification);
}

void NotificationCenter::post(std::string name, const void* object, UserInfo userInfo) {
    post(Notification{std::move(name), object, std::move(userInfo)});
}

size_t NotificationCenter::observerCount(std::string_view name) const {
    std::lock_guard lock(mutex_);
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e->name == name; }));
}

void NotificationCenter::reset() {
    std::lock_guard lock(mutex_);
    for (auto& e : entries_) e->alive = false;
    entries_.clear();
}

}  // namespace platform
