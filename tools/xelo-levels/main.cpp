// xelo-levels: prints the levels that Xelo programs publish on the session bus, or
// posts one level.
//
//   xelo-levels [--count N] [--timeout SECONDS] [--raw] [SYMBOL]
//       prints "SYMBOL LEVEL" for every level notification received, of SYMBOL only or,
//       with "xelo" (the default), of every symbol; stops after N notifications or when
//       no notification came for SECONDS. --raw prints the whole notification with the
//       type of every user-information value (s string, d double).
//   xelo-levels --post SYMBOL LEVEL
//       posts one level notification.
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

#include "platform/dnc/dnc.h"
#include "platform/dnc/level_names.h"

namespace {

constexpr const char* kName = platform::kXeloLevelChangedNotification;
constexpr const char* kSymbolKey = platform::kXeloSymbolKey;
constexpr const char* kLevelKey = platform::kNewLevelKey;

int usage() {
    std::fprintf(stderr,
                 "usage: xelo-levels [--count N] [--timeout SECONDS] [--raw] [SYMBOL]\n"
                 "       xelo-levels --post SYMBOL LEVEL\n");
    return 2;
}

std::string describe(const platform::DncValue& v) {
    char buf[64];
    if (const auto* d = std::get_if<double>(&v)) {
        std::snprintf(buf, sizeof buf, "(d)%.17g", *d);
        return buf;
    }
    return "(s)" + std::get<std::string>(v);
}

}  // namespace

int main(int argc, char** argv) {
    long count = -1;
    double timeout = -1;
    bool raw = false;
    std::string symbol = "xelo";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--post") {
            if (argc != i + 3) return usage();
            char* end = nullptr;
            errno = 0;
            double level = std::strtod(argv[i + 2], &end);
            if (end == argv[i + 2] || *end || errno) return usage();
            auto& center = platform::DistributedNotificationCenter::defaultCenter();
            if (!center.isBus()) return 1;
            std::string s = argv[i + 1];
            center.post(kName, s, {{kSymbolKey, s}, {kLevelKey, level}});
            return 0;
        } else if (a == "--count" && i + 1 < argc) {
            count = std::strtol(argv[++i], nullptr, 10);
        } else if (a == "--timeout" && i + 1 < argc) {
            timeout = std::strtod(argv[++i], nullptr);
        } else if (a == "--raw") {
            raw = true;
        } else if (!a.empty() && a[0] == '-') {
            return usage();
        } else {
            symbol = a;
        }
    }

    auto& center = platform::DistributedNotificationCenter::defaultCenter();
    if (!center.isBus()) return 1;

    std::mutex mutex;
    std::condition_variable changed;
    long received = 0;
    std::optional<std::string> filter;
    if (symbol != "xelo") filter = symbol;
    static int token;
    center.addObserver(&token, kName, filter, [&](const platform::DistributedNotification& n) {
        std::string line;
        if (raw) {
            line = "object=" + n.object;
            for (const auto& [key, value] : n.userInfo) line += " \"" + key + "\"=" + describe(value);
        } else {
            auto s = n.userInfo.find(kSymbolKey);
            auto l = n.userInfo.find(kLevelKey);
            if (s == n.userInfo.end() || l == n.userInfo.end()) return;
            const auto* text = std::get_if<std::string>(&s->second);
            const auto* level = std::get_if<double>(&l->second);
            if (!text || !level) return;
            char buf[64];
            std::snprintf(buf, sizeof buf, " %.17g", *level);
            line = *text + buf;
        }
        std::lock_guard lock(mutex);
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
        ++received;
        changed.notify_all();
    });
    // The match is in place: a caller waiting for us may post now.
    std::fprintf(stderr, "xelo-levels: listening for %s\n", symbol.c_str());

    std::unique_lock lock(mutex);
    long seen = 0;
    for (;;) {
        if (count >= 0 && received >= count) break;
        if (timeout < 0) {
            changed.wait(lock);
        } else {
            changed.wait_for(lock, std::chrono::duration<double>(timeout), [&] { return received != seen; });
            if (received == seen) break;
        }
        seen = received;
    }
    lock.unlock();
    center.removeObserver(&token);
    return 0;
}
