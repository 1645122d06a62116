#include "platform/net/service.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/foundation/log.h"

namespace platform::net {

std::string computerName() {
    char buf[256] = {};
    if (::gethostname(buf, sizeof buf - 1) != 0 || !buf[0]) return "localhost";
    return buf;
}


namespace {
std::mutex directoryMutex;
std::unique_ptr<DirectoryBackend> directory;

std::unique_ptr<DirectoryBackend> chooseDirectory() {
    const char* forced = std::getenv("XELO_SERVICE_DIRECTORY");
    const std::string choice = forced ? forced : "";
    if (choice != "loopback") {
        std::string reason;
        if (auto avahi = makeAvahiDirectory(&reason)) return avahi;
        NSLog("Service directory: no Avahi daemon (%s); services are found on this machine only",
              reason.c_str());
    }
    return makeLoopbackDirectory(defaultLoopbackFolder());
}
}  // namespace

DirectoryBackend& serviceDirectory() {
    std::lock_guard lock(directoryMutex);
    if (!directory) directory = chooseDirectory();
    return *directory;
}

void setServiceDirectory(std::unique_ptr<DirectoryBackend> backend) {
    std::lock_guard lock(directoryMutex);
    directory = std::move(backend);
}

// ---- NetService --------------------------------------------------------------------------

NetService::NetService(std::string domain, std::string type, std::string name, int port) {
    entry_.domain = std::move(domain);
    entry_.type = std::move(type);
    entry_.name = std::move(name);
    entry_.port = port;
}

NetService::~NetService() {
    if (timeout_) timeout_->invalidate();
}

bool NetService::isEqual(const NetService& other) const {
    return entry_.name == other.entry_.name && entry_.type == other.entry_.type &&
           entry_.domain == other.entry_.domain;
}

RunLoop& NetService::loop() const {
    if (loop_) return *loop_;
    if (auto* current = RunLoop::current()) return *current;
    return RunLoop::main();
}

void NetService::publish() {
    stop();
    // The backend calls back only while work_ is held, so `this` is alive then.
    work_ = serviceDirectory().publish(entry_, loop(), [this](bool ok, const std::string& name, int error) {
        if (ok) {
            entry_.name = name;
            if (delegate.didPublish) delegate.didPublish(*this);
        } else {
            work_.reset();
            if (delegate.didNotPublish) delegate.didNotPublish(*this, error);
        }
    });
}

void NetService::resolveWithTimeout(double seconds) {
    stop();
    work_ = serviceDirectory().resolve(entry_, loop(), [this](bool ok, const ServiceEntry& entry, int error) {
        if (timeout_) timeout_->invalidate();
        timeout_.reset();
        if (ok) {
            entry_.host = entry.host;
            entry_.port = entry.port;
            if (delegate.didResolveAddress) delegate.didResolveAddress(*this);
        } else if (delegate.didNotResolve) {
            delegate.didNotResolve(*this, error);
        }
    });
    if (seconds > 0)
        timeout_ = loop().scheduleTimer(seconds, false, [this] {
            timeout_.reset();
            work_.reset();
            if (delegate.didNotResolve) delegate.didNotResolve(*this, kNetServicesTimeoutError);
        });
}

void NetService::stop() {
    if (timeout_) timeout_->invalidate();
    timeout_.reset();
    const bool wasWorking = work_ != nullptr;
    work_.reset();
    if (wasWorking && delegate.didStop) delegate.didStop(*this);
}

bool NetService::getInputStream(std::shared_ptr<InputStream>& input,
                                std::shared_ptr<OutputStream>& output) const {
    if (entry_.host.empty() || entry_.port <= 0) return false;
    auto pair = connectStreams(entry_.host, entry_.port);
    if (!pair.input || !pair.output) return false;
    input = std::move(pair.input);
    output = std::move(pair.output);
    return true;
}

// ---- NetServiceBrowser -------------------------------------------------------------------

void NetServiceBrowser::searchForServicesOfType(const std::string& type, const std::string& domain) {
    stop();
    RunLoop& loop = RunLoop::current() ? *RunLoop::current() : RunLoop::main();
    work_ = serviceDirectory().browse(
        type, domain, loop, [this](bool found, const ServiceEntry& entry, bool moreComing) {
            auto same = [&](const std::shared_ptr<NetService>& s) {
                return s->name() == entry.name && s->type() == entry.type && s->domain() == entry.domain;
            };
            auto it = std::find_if(found_.begin(), found_.end(), same);
            if (found) {
                if (it != found_.end()) return;
                auto service = std::make_shared<NetService>(entry.domain, entry.type, entry.name);
                found_.push_back(service);
                if (delegate.didFindService) delegate.didFindService(service, moreComing);
            } else {
                if (it == found_.end()) return;
                auto service = *it;
                found_.erase(it);
                if (delegate.didRemoveService) delegate.didRemoveService(service, moreComing);
            }
        });
}

void NetServiceBrowser::stop() {
    work_.reset();
    found_.clear();
}

}  // namespace platform::net
