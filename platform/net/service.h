#pragma once
// Network services: publishing a TCP service under a name, browsing the services of a
// type and resolving one into a host and port. A directory backend does the work: the
// Avahi daemon where one runs, else a loopback directory of entry files in a private
// folder, through which the programs of one machine find each other. Results come on
// the run loop that was current when the operation started. Main thread unless noted.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/runloop.h"
#include "platform/net/socket.h"

namespace platform::net {

// This machine's name as services are published under by default ("localhost" when the
// system gives none). Any thread.
std::string computerName();

// Error codes of publication and resolution (the system's service-discovery codes).
enum : int {
    kNetServicesUnknownError = -72000,
    kNetServicesCollisionError = -72001,
    kNetServicesNotFoundError = -72002,
    kNetServicesBadArgumentError = -72004,
    kNetServicesCancelledError = -72005,
    kNetServicesTimeoutError = -72007,
};

// One advertised service.
struct ServiceEntry {
    std::string name;
    std::string type;    // e.g. "_nuvix._tcp."
    std::string domain;  // e.g. "local."
    std::string host;    // set once resolved
    int port = 0;        // set once resolved (or when publishing)
};

// The machinery behind NetService and NetServiceBrowser.
class DirectoryBackend {
  public:
    virtual ~DirectoryBackend() = default;
    virtual const char* name() const = 0;

    class Handle {
      public:
        virtual ~Handle() = default;  // releasing the handle withdraws / stops
    };
    // The published name, or an error code. Called once, on `loop`.
    using PublishDone = std::function<void(bool ok, const std::string& name, int error)>;
    virtual std::unique_ptr<Handle> publish(const ServiceEntry& entry, RunLoop& loop, PublishDone done) = 0;

    // Found (true) or removed (false) services; moreComing is false on the last of a batch.
    using BrowseEvent = std::function<void(bool found, const ServiceEntry& entry, bool moreComing)>;
    virtual std::unique_ptr<Handle> browse(const std::string& type, const std::string& domain, RunLoop& loop,
                                           BrowseEvent event) = 0;

    // The entry with host and port, or an error code. Called once, on `loop`.
    using ResolveDone = std::function<void(bool ok, const ServiceEntry& entry, int error)>;
    virtual std::unique_ptr<Handle> resolve(const ServiceEntry& entry, RunLoop& loop, ResolveDone done) = 0;
};

// The loopback directory: one small file per published service in `folder` (made with
// mode 0700 when missing; a folder not owned by this user, or open to others, is not used).
// Entries are read with limits: a file of at most 1 KiB, a name of at most 63 bytes of
// UTF-8, a port in 1..65535; a malformed entry is skipped with one log line. Browsing
// rescans the folder every `rescanInterval` seconds of the loop's clock.
std::unique_ptr<DirectoryBackend> makeLoopbackDirectory(std::string folder, double rescanInterval = 0.25);
// The default loopback folder: "xelo-services" in $XDG_RUNTIME_DIR, else in the private
// temporary folder.
std::string defaultLoopbackFolder();
// The Avahi client backend, or null (with the reason) when no daemon answers.
std::unique_ptr<DirectoryBackend> makeAvahiDirectory(std::string* reason = nullptr);

// The process-wide backend: Avahi when its daemon answers, else the loopback directory
// (one line logged). XELO_SERVICE_DIRECTORY=loopback or =avahi forces the choice.
DirectoryBackend& serviceDirectory();
// Tests: use this backend from now on (null returns to the automatic choice).
void setServiceDirectory(std::unique_ptr<DirectoryBackend> backend);

class NetService;

// What a service tells its owner. Every member is optional.
struct NetServiceDelegate {
    std::function<void(NetService&)> didPublish;
    std::function<void(NetService&, int error)> didNotPublish;
    std::function<void(NetService&)> didResolveAddress;
    std::function<void(NetService&, int error)> didNotResolve;
    std::function<void(NetService&)> didStop;
};

// A service to publish (with a port) or one found by a browser (to resolve).
class NetService : public std::enable_shared_from_this<NetService> {
  public:
    NetService(std::string domain, std::string type, std::string name, int port = -1);
    ~NetService();
    NetService(const NetService&) = delete;
    NetService& operator=(const NetService&) = delete;

    const std::string& name() const { return entry_.name; }
    const std::string& type() const { return entry_.type; }
    const std::string& domain() const { return entry_.domain; }
    const std::string& hostName() const { return entry_.host; }
    int port() const { return entry_.port; }
    bool isEqual(const NetService& other) const;

    NetServiceDelegate delegate;
    // Where the results go (the current run loop, or the main one, when not set).
    void scheduleInRunLoop(RunLoop& loop) { loop_ = &loop; }
    void removeFromRunLoop() { loop_ = nullptr; }

    void publish();
    void resolveWithTimeout(double seconds);
    // Withdraws a publication or ends a resolve.
    void stop();
    // Streams to the resolved host and port; false before a resolve succeeded.
    bool getInputStream(std::shared_ptr<InputStream>& input, std::shared_ptr<OutputStream>& output) const;

  private:
    friend class NetServiceBrowser;
    RunLoop& loop() const;
    ServiceEntry entry_;
    RunLoop* loop_ = nullptr;
    std::unique_ptr<DirectoryBackend::Handle> work_;
    std::shared_ptr<Timer> timeout_;
};

struct NetServiceBrowserDelegate {
    std::function<void(const std::shared_ptr<NetService>&, bool moreComing)> didFindService;
    std::function<void(const std::shared_ptr<NetService>&, bool moreComing)> didRemoveService;
};

// Finds the services of one type; a removed service is reported with the same object
// that was found.
class NetServiceBrowser {
  public:
    NetServiceBrowser() = default;
    ~NetServiceBrowser() { stop(); }
    NetServiceBrowser(const NetServiceBrowser&) = delete;
    NetServiceBrowser& operator=(const NetServiceBrowser&) = delete;

    NetServiceBrowserDelegate delegate;
    void searchForServicesOfType(const std::string& type, const std::string& domain);
    void stop();
    bool isSearching() const { return work_ != nullptr; }

  private:
    std::unique_ptr<DirectoryBackend::Handle> work_;
    std::vector<std::shared_ptr<NetService>> found_;
};

}  // namespace platform::net
