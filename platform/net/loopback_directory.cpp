// The loopback service directory: each published service is one small file in a private
// folder, so programs of one machine (and tests) find each other without a daemon.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>

#include "platform/foundation/log.h"
#include "platform/net/service.h"

namespace platform::net {

namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxEntryBytes = 1024;
constexpr size_t kMaxNameBytes = 63;
constexpr size_t kMaxTypeBytes = 255;

// One log line per malformed file (by path) and per unusable folder.
bool firstReport(const std::string& key) {
    static std::mutex m;
    static std::set<std::string> reported;
    std::lock_guard lock(m);
    return reported.insert(key).second;
}

bool validUtf8(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
        i += n;
    }
    return true;
}

// At most max bytes, never cutting a character.
std::string clipUtf8(std::string s, size_t max) {
    if (s.size() <= max) return s;
    size_t end = max;
    while (end > 0 && (static_cast<unsigned char>(s[end]) >> 6) == 2) --end;
    s.resize(end);
    return s;
}

std::string normalDomain(std::string domain) {
    if (domain.empty()) return "local.";
    if (domain.back() != '.') domain += '.';
    return domain;
}

std::string hostName() {
    char buf[256] = {};
    if (::gethostname(buf, sizeof buf - 1) != 0 || !buf[0]) return "Xelo";
    return clipUtf8(buf, kMaxNameBytes);
}

struct StoredEntry {
    ServiceEntry entry;
    long pid = 0;
};

enum class ReadResult { Ok, Malformed, Stale, Gone };

// Reads one entry file with the limits of the folder's contract.
ReadResult readEntry(const fs::path& path, StoredEntry& out) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT ? ReadResult::Gone : ReadResult::Malformed;
    struct stat st {};
    std::string text;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok) {
        char buf[kMaxEntryBytes + 1];
        size_t total = 0;
        ssize_t n;
        while (total < sizeof buf && (n = ::read(fd, buf + total, sizeof buf - total)) > 0)
            total += static_cast<size_t>(n);
        ok = total <= kMaxEntryBytes;
        text.assign(buf, ok ? total : 0);
    }
    ::close(fd);
    if (!ok) return ReadResult::Malformed;
    std::map<std::string, std::string> fields;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        const size_t eq = line.find('=');
        if (eq != std::string::npos) fields[line.substr(0, eq)] = line.substr(eq + 1);
        start = end + 1;
    }
    const std::string& name = fields["name"];
    const std::string& type = fields["type"];
    const std::string& port = fields["port"];
    if (name.empty() || name.size() > kMaxNameBytes || !validUtf8(name)) return ReadResult::Malformed;
    if (type.empty() || type.size() > kMaxTypeBytes || fields["domain"].size() > kMaxTypeBytes)
        return ReadResult::Malformed;
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos)
        return ReadResult::Malformed;
    const int portNumber = std::atoi(port.c_str());
    if (portNumber < 1 || portNumber > 65535) return ReadResult::Malformed;
    const std::string& pid = fields["pid"];
    if (pid.size() > 10 || pid.find_first_not_of("0123456789") != std::string::npos)
        return ReadResult::Malformed;
    out.entry.name = name;
    out.entry.type = type;
    out.entry.domain = normalDomain(fields["domain"]);
    out.entry.host = "127.0.0.1";
    out.entry.port = portNumber;
    out.pid = pid.empty() ? 0 : std::atol(pid.c_str());
    if (out.pid > 0 && ::kill(static_cast<pid_t>(out.pid), 0) != 0 && errno == ESRCH)
        return ReadResult::Stale;
    return ReadResult::Ok;
}

// A cancellable result: work queued on a run loop runs only while its handle lives.
struct Alive {
    std::atomic<bool> alive{true};
};

class LoopbackHandle final : public DirectoryBackend::Handle {
  public:
    explicit LoopbackHandle(std::shared_ptr<Alive> alive, std::function<void()> onRelease = {})
        : alive_(std::move(alive)), onRelease_(std::move(onRelease)) {}
    ~LoopbackHandle() override {
        alive_->alive.store(false);
        if (timer_) timer_->invalidate();
        if (onRelease_) onRelease_();
    }
    std::shared_ptr<Timer> timer_;

  private:
    std::shared_ptr<Alive> alive_;
    std::function<void()> onRelease_;
};

class LoopbackDirectory final : public DirectoryBackend {
  public:
    LoopbackDirectory(std::string folder, double rescan) : folder_(std::move(folder)), rescan_(rescan) {}
    const char* name() const override { return "loopback"; }

    std::unique_ptr<Handle> publish(const ServiceEntry& wanted, RunLoop& loop, PublishDone done) override {
        auto alive = std::make_shared<Alive>();
        fs::path file;
        std::string name;
        int error = 0;
        if (wanted.type.empty() || wanted.port < 1 || wanted.port > 65535)
            error = kNetServicesBadArgumentError;
        else if (!usableFolder())
            error = kNetServicesUnknownError;
        else {
            std::lock_guard lock(publishMutex_);
            const std::string domain = normalDomain(wanted.domain);
            const std::string base = clipUtf8(wanted.name.empty() ? hostName() : wanted.name, kMaxNameBytes);
            std::set<std::string> taken;
            for (auto& [path, e] : scan())
                if (e.entry.type == wanted.type && e.entry.domain == domain) taken.insert(e.entry.name);
            name = base;
            for (int n = 2; taken.count(name); ++n) {
                const std::string suffix = " (" + std::to_string(n) + ")";
                name = clipUtf8(base, kMaxNameBytes - suffix.size()) + suffix;
            }
            static std::atomic<unsigned> sequence{0};
            file = fs::path(folder_) /
                   (std::to_string(::getpid()) + "-" + std::to_string(++sequence) + ".service");
            const std::string text = "name=" + name + "\ntype=" + wanted.type + "\ndomain=" + domain +
                                     "\nport=" + std::to_string(wanted.port) +
                                     "\npid=" + std::to_string(::getpid()) + "\n";
            if (!writeFile(file, text)) error = kNetServicesUnknownError;
        }
        const bool published = error == 0;
        loop.perform([alive, done, published, name, error] {
            if (alive->alive.load()) done(published, name, error);
        });
        return std::make_unique<LoopbackHandle>(alive, [file, published] {
            std::error_code ec;
            if (published) fs::remove(file, ec);
        });
    }

    std::unique_ptr<Handle> browse(const std::string& type, const std::string& domain, RunLoop& loop,
                                   BrowseEvent event) override {
        auto alive = std::make_shared<Alive>();
        struct State {
            std::map<std::string, ServiceEntry> known;  // by file
        };
        auto state = std::make_shared<State>();
        const std::string wantedDomain = normalDomain(domain);
        auto pass = [this, alive, state, type, wantedDomain, event] {
            if (!alive->alive.load()) return;
            std::map<std::string, ServiceEntry> now;
            for (auto& [path, e] : scan())
                if (e.entry.type == type && e.entry.domain == wantedDomain) now.emplace(path, e.entry);
            std::vector<std::pair<bool, ServiceEntry>> changes;
            for (auto& [path, e] : state->known)
                if (!now.count(path)) changes.emplace_back(false, e);
            for (auto& [path, e] : now)
                if (!state->known.count(path)) changes.emplace_back(true, e);
            state->known = std::move(now);
            for (size_t i = 0; i < changes.size() && alive->alive.load(); ++i)
                event(changes[i].first, changes[i].second, i + 1 < changes.size());
        };
        loop.perform(pass);
        auto handle = std::make_unique<LoopbackHandle>(alive);
        handle->timer_ = loop.scheduleTimer(rescan_, true, pass, kCommonRunLoopModes);
        return handle;
    }

    std::unique_ptr<Handle> resolve(const ServiceEntry& wanted, RunLoop& loop, ResolveDone done) override {
        auto alive = std::make_shared<Alive>();
        ServiceEntry result;
        bool found = false;
        for (auto& [path, e] : scan())
            if (e.entry.name == wanted.name && e.entry.type == wanted.type &&
                e.entry.domain == normalDomain(wanted.domain)) {
                result = e.entry;
                found = true;
                break;
            }
        loop.perform([alive, done, found, result] {
            if (alive->alive.load()) done(found, result, found ? 0 : kNetServicesNotFoundError);
        });
        return std::make_unique<LoopbackHandle>(alive);
    }

  private:
    // The folder exists (made when missing), is ours and closed to others.
    bool usableFolder() {
        ::mkdir(folder_.c_str(), 0700);
        struct stat st {};
        if (::lstat(folder_.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
            (st.st_mode & 077) == 0)
            return true;
        if (firstReport("folder " + folder_))
            NSLog("Service directory: %s is not a private folder of this user; it is not used",
                  folder_.c_str());
        return false;
    }

    std::vector<std::pair<std::string, StoredEntry>> scan() {
        std::vector<std::pair<std::string, StoredEntry>> out;
        if (!usableFolder()) return out;
        std::error_code ec;
        for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
            const fs::path& path = it->path();
            if (path.extension() != ".service") continue;
            StoredEntry e;
            switch (readEntry(path, e)) {
                case ReadResult::Ok: out.emplace_back(path.string(), std::move(e)); break;
                case ReadResult::Stale: fs::remove(path, ec), ec.clear(); break;
                case ReadResult::Malformed:
                    if (firstReport(path.string()))
                        NSLog("Service directory: skipped the malformed entry %s", path.filename().c_str());
                    break;
                case ReadResult::Gone: break;
            }
        }
        std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.first < b.first; });
        return out;
    }

    static bool writeFile(const fs::path& file, const std::string& text) {
        const fs::path temporary = file.string() + ".tmp";
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::close(fd);
        std::error_code ec;
        if (ok) fs::rename(temporary, file, ec);
        if (!ok || ec) fs::remove(temporary, ec);
        return ok && !ec;
    }

    std::string folder_;
    double rescan_;
    std::mutex publishMutex_;
};

}  // namespace

std::unique_ptr<DirectoryBackend> makeLoopbackDirectory(std::string folder, double rescanInterval) {
    return std::make_unique<LoopbackDirectory>(std::move(folder), rescanInterval > 0 ? rescanInterval : 0.25);
}

std::string defaultLoopbackFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) return (fs::path(runtime) / "xelo-services").string();
    return (fs::temp_directory_path() / ("xelo-services-" + std::to_string(::geteuid()))).string();
}

}  // namespace platform::net
