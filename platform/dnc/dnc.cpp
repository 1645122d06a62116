#include "platform/dnc/dnc.h"

#include <algorithm>
#include <utility>

#include "platform/foundation/log.h"

namespace platform {

namespace {

class InProcessTransport final : public DncTransport {
  public:
    explicit InProcessTransport(Deliver deliver) : deliver_(std::move(deliver)) {}
    void post(const DistributedNotification& notification) override { deliver_(notification); }
    bool isBus() const override { return false; }

  private:
    Deliver deliver_;
};

}  // namespace

std::unique_ptr<DncTransport> makeInProcessDncTransport(DncTransport::Deliver deliver) {
    return std::make_unique<InProcessTransport>(std::move(deliver));
}

DistributedNotificationCenter& DistributedNotificationCenter::defaultCenter() {
    // Lives to the end of the process: worker threads may still post while statics go.
    static DistributedNotificationCenter* center = [] {
        auto* c = new DistributedNotificationCenter();
        c->useSessionBus();
        return c;
    }();
    return *center;
}

DistributedNotificationCenter::DistributedNotificationCenter()
    : transport_(makeInProcessDncTransport([this](const DistributedNotification& n) { deliver(n); })) {}

DistributedNotificationCenter::~DistributedNotificationCenter() {
    std::shared_ptr<DncTransport> old;
    {
        std::lock_guard lock(transportMutex_);
        old.swap(transport_);
    }
    old.reset();  // joins the bus thread before the observers go
}

bool DistributedNotificationCenter::useSessionBus() {
    auto bus = makeSessionBusDncTransport([this](const DistributedNotification& n) { deliver(n); });
    if (!bus) return false;
    std::shared_ptr<DncTransport> old;
    {
        std::lock_guard lock(transportMutex_);
        old = std::exchange(transport_, std::shared_ptr<DncTransport>(std::move(bus)));
    }
    return true;
}

void DistributedNotificationCenter::useInProcess() {
    std::shared_ptr<DncTransport> old;
    {
        std::lock_guard lock(transportMutex_);
        old = std::exchange(transport_, std::shared_ptr<DncTransport>(makeInProcessDncTransport(
                                            [this](const DistributedNotification& n) { deliver(n); })));
    }
}

bool DistributedNotificationCenter::isBus() const {
    std::lock_guard lock(transportMutex_);
    return transport_ && transport_->isBus();
}

DistributedNotificationCenter::ObserverId DistributedNotificationCenter::addObserver(
    const void* observer, std::string name, std::optional<std::string> object, Callback callback) {
    auto entry = std::make_shared<Entry>();
    entry->observer = observer;
    entry->name = std::move(name);
    entry->object = std::move(object);
    entry->callback = std::move(callback);
    std::lock_guard lock(mutex_);
    entry->id = nextId_++;
    entries_.push_back(entry);
    return entry->id;
}

void DistributedNotificationCenter::removeObserver(const void* observer, std::string_view name,
                                                   const std::optional<std::string>& object) {
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [&](const auto& e) {
        if (e->observer != observer || e->name != name) return false;
        if (object && e->object != object) return false;
        e->alive = false;
        return true;
    });
}

void DistributedNotificationCenter::removeObserver(const void* observer) {
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [&](const auto& e) {
        if (e->observer != observer) return false;
        e->alive = false;
        return true;
    });
}

void DistributedNotificationCenter::removeObserverId(ObserverId id) {
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [&](const auto& e) {
        if (e->id != id) return false;
        e->alive = false;
        return true;
    });
}

size_t DistributedNotificationCenter::observerCount() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

void DistributedNotificationCenter::post(const DistributedNotification& notification) {
    std::shared_ptr<DncTransport> transport;
    {
        std::lock_guard lock(transportMutex_);
        transport = transport_;
    }
    if (transport) transport->post(notification);
}

void DistributedNotificationCenter::post(std::string name, std::string object, DncUserInfo userInfo) {
    post(DistributedNotification{std::move(name), std::move(object), std::move(userInfo)});
}

void DistributedNotificationCenter::deliver(const DistributedNotification& notification) {
    std::vector<std::shared_ptr<Entry>> targets;
    {
        std::lock_guard lock(mutex_);
        for (auto& e : entries_)
            if ((e->name.empty() || e->name == notification.name) &&
                (!e->object || *e->object == notification.object))
                targets.push_back(e);
    }
    // Without the lock, so an observer may post or remove observers.
    for (auto& e : targets)
        if (e->alive) e->callback(notification);
}

}  // namespace platform
