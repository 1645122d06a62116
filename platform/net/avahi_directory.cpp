// The Avahi service directory: publication, browsing and resolution through the Avahi
// daemon. Avahi calls back on its own poll thread; every result is handed to the run
// loop that asked, and nothing is delivered once the asking handle is released.
#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-client/publish.h>
#include <avahi-common/alternative.h>
#include <avahi-common/error.h>
#include <avahi-common/malloc.h>
#include <avahi-common/thread-watch.h>

#include <atomic>
#include <map>

#include "platform/net/service.h"

namespace platform::net {

namespace {

std::string avahiType(std::string type) {
    if (!type.empty() && type.back() == '.') type.pop_back();
    return type;
}
std::string avahiDomain(std::string domain) {
    if (!domain.empty() && domain.back() == '.') domain.pop_back();
    return domain.empty() ? "local" : domain;
}
std::string withDot(std::string s) {
    if (s.empty() || s.back() != '.') s += '.';
    return s;
}

struct Context {
    std::atomic<bool> alive{true};
    RunLoop* loop = nullptr;
    AvahiClient* client = nullptr;
    ServiceEntry entry;
    void* object = nullptr;  // the group, browser or resolver
    DirectoryBackend::PublishDone published;
    DirectoryBackend::BrowseEvent browsed;
    DirectoryBackend::ResolveDone resolved;
    std::map<std::string, int> seen;  // browse: instances per name (one per interface)

    // On Avahi's thread: runs fn on the asking loop while the handle lives.
    void hand(std::shared_ptr<Context> self, std::function<void(Context&)> fn) {
        loop->perform([self, fn = std::move(fn)] {
            if (self->alive.load()) fn(*self);
        });
    }
    std::weak_ptr<Context> weak;
};

class AvahiHandle final : public DirectoryBackend::Handle {
  public:
    AvahiHandle(AvahiThreadedPoll* poll, std::shared_ptr<Context> context, void (*release)(void*))
        : poll_(poll), context_(std::move(context)), release_(release) {}
    ~AvahiHandle() override {
        context_->alive.store(false);
        avahi_threaded_poll_lock(poll_);
        if (context_->object) release_(context_->object);
        context_->object = nullptr;
        avahi_threaded_poll_unlock(poll_);
    }

  private:
    AvahiThreadedPoll* poll_;
    std::shared_ptr<Context> context_;
    void (*release_)(void*);
};

void freeGroup(void* g) { avahi_entry_group_free(static_cast<AvahiEntryGroup*>(g)); }
void freeBrowser(void* b) { avahi_service_browser_free(static_cast<AvahiServiceBrowser*>(b)); }
void freeResolver(void* r) { avahi_service_resolver_free(static_cast<AvahiServiceResolver*>(r)); }

bool addService(AvahiEntryGroup* group, const Context& c) {
    const std::string type = avahiType(c.entry.type), domain = avahiDomain(c.entry.domain);
    return avahi_entry_group_add_service(group, AVAHI_IF_UNSPEC, AVAHI_PROTO_INET, AvahiPublishFlags(0),
                                         c.entry.name.c_str(), type.c_str(), domain.c_str(), nullptr,
                                         static_cast<uint16_t>(c.entry.port), nullptr) == 0 &&
           avahi_entry_group_commit(group) == 0;
}

void groupCallback(AvahiEntryGroup* group, AvahiEntryGroupState state, void* userdata) {
    auto self = static_cast<Context*>(userdata)->weak.lock();
    if (!self) return;
    switch (state) {
        case AVAHI_ENTRY_GROUP_ESTABLISHED:
            self->hand(self, [](Context& c) { c.published(true, c.entry.name, 0); });
            break;
        case AVAHI_ENTRY_GROUP_COLLISION: {
            char* other = avahi_alternative_service_name(self->entry.name.c_str());
            self->entry.name = other;
            avahi_free(other);
            avahi_entry_group_reset(group);
            if (!addService(group, *self))
                self->hand(self, [](Context& c) { c.published(false, {}, kNetServicesCollisionError); });
            break;
        }
        case AVAHI_ENTRY_GROUP_FAILURE:
            self->hand(self, [](Context& c) { c.published(false, {}, kNetServicesUnknownError); });
            break;
        default: break;
    }
}

void browseCallback(AvahiServiceBrowser*, AvahiIfIndex, AvahiProtocol, AvahiBrowserEvent event,
                    const char* name, const char* type, const char* domain, AvahiLookupResultFlags,
                    void* userdata) {
    auto self = static_cast<Context*>(userdata)->weak.lock();
    if (!self || (event != AVAHI_BROWSER_NEW && event != AVAHI_BROWSER_REMOVE)) return;
    ServiceEntry e{name ? name : "", withDot(type ? type : ""), withDot(domain ? domain : ""), {}, 0};
    int& count = self->seen[e.name];
    const bool found = event == AVAHI_BROWSER_NEW;
    count += found ? 1 : -1;
    if ((found && count == 1) || (!found && count == 0))
        self->hand(self, [e, found](Context& c) { c.browsed(found, e, false); });
    if (count <= 0) self->seen.erase(e.name);
}

void resolveCallback(AvahiServiceResolver*, AvahiIfIndex, AvahiProtocol, AvahiResolverEvent event,
                     const char* name, const char* type, const char* domain, const char*,
                     const AvahiAddress* address, uint16_t port, AvahiStringList*, AvahiLookupResultFlags,
                     void* userdata) {
    auto self = static_cast<Context*>(userdata)->weak.lock();
    if (!self) return;
    if (event != AVAHI_RESOLVER_FOUND || !address) {
        self->hand(self, [](Context& c) { c.resolved(false, c.entry, kNetServicesNotFoundError); });
        return;
    }
    char text[AVAHI_ADDRESS_STR_MAX] = {};
    avahi_address_snprint(text, sizeof text, address);
    ServiceEntry e{name ? name : "", withDot(type ? type : ""), withDot(domain ? domain : ""), text, port};
    self->hand(self, [e](Context& c) { c.resolved(true, e, 0); });
}

void clientCallback(AvahiClient*, AvahiClientState, void*) {}

class AvahiDirectory final : public DirectoryBackend {
  public:
    AvahiDirectory(AvahiThreadedPoll* poll, AvahiClient* client) : poll_(poll), client_(client) {}
    ~AvahiDirectory() override {
        avahi_threaded_poll_stop(poll_);
        avahi_client_free(client_);
        avahi_threaded_poll_free(poll_);
    }
    const char* name() const override { return "avahi"; }

    std::unique_ptr<Handle> publish(const ServiceEntry& entry, RunLoop& loop, PublishDone done) override {
        auto c = context(loop);
        c->entry = entry;
        c->published = std::move(done);
        avahi_threaded_poll_lock(poll_);
        if (c->entry.name.empty()) c->entry.name = avahi_client_get_host_name(client_);
        auto* group = avahi_entry_group_new(client_, groupCallback, c.get());
        c->object = group;
        const bool ok = group && !entry.type.empty() && addService(group, *c);
        avahi_threaded_poll_unlock(poll_);
        if (!ok) c->hand(c, [](Context& x) { x.published(false, {}, kNetServicesBadArgumentError); });
        return std::make_unique<AvahiHandle>(poll_, c, freeGroup);
    }

    std::unique_ptr<Handle> browse(const std::string& type, const std::string& domain, RunLoop& loop,
                                   BrowseEvent event) override {
        auto c = context(loop);
        c->browsed = std::move(event);
        avahi_threaded_poll_lock(poll_);
        c->object = avahi_service_browser_new(client_, AVAHI_IF_UNSPEC, AVAHI_PROTO_INET,
                                              avahiType(type).c_str(), avahiDomain(domain).c_str(),
                                              AvahiLookupFlags(0), browseCallback, c.get());
        avahi_threaded_poll_unlock(poll_);
        return std::make_unique<AvahiHandle>(poll_, c, freeBrowser);
    }

    std::unique_ptr<Handle> resolve(const ServiceEntry& entry, RunLoop& loop, ResolveDone done) override {
        auto c = context(loop);
        c->entry = entry;
        c->resolved = std::move(done);
        avahi_threaded_poll_lock(poll_);
        c->object =
            avahi_service_resolver_new(client_, AVAHI_IF_UNSPEC, AVAHI_PROTO_INET, entry.name.c_str(),
                                       avahiType(entry.type).c_str(), avahiDomain(entry.domain).c_str(),
                                       AVAHI_PROTO_INET, AvahiLookupFlags(0), resolveCallback, c.get());
        const bool ok = c->object != nullptr;
        avahi_threaded_poll_unlock(poll_);
        if (!ok) c->hand(c, [](Context& x) { x.resolved(false, x.entry, kNetServicesNotFoundError); });
        return std::make_unique<AvahiHandle>(poll_, c, freeResolver);
    }

  private:
    std::shared_ptr<Context> context(RunLoop& loop) {
        auto c = std::make_shared<Context>();
        c->loop = &loop;
        c->client = client_;
        c->weak = c;
        return c;
    }
    AvahiThreadedPoll* poll_;
    AvahiClient* client_;
};

}  // namespace

std::unique_ptr<DirectoryBackend> makeAvahiDirectory(std::string* reason) {
    AvahiThreadedPoll* poll = avahi_threaded_poll_new();
    if (!poll) {
        if (reason) *reason = "no poll";
        return nullptr;
    }
    int error = 0;
    AvahiClient* client =
        avahi_client_new(avahi_threaded_poll_get(poll), AvahiClientFlags(0), clientCallback, nullptr, &error);
    if (!client) {
        if (reason) *reason = avahi_strerror(error);
        avahi_threaded_poll_free(poll);
        return nullptr;
    }
    if (avahi_threaded_poll_start(poll) < 0) {
        if (reason) *reason = "poll thread did not start";
        avahi_client_free(client);
        avahi_threaded_poll_free(poll);
        return nullptr;
    }
    return std::make_unique<AvahiDirectory>(poll, client);
}

}  // namespace platform::net
