#include "flight-scene/libraries/resources.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/bundle.h"
#include "platform/foundation/four_char_code.h"
#include "platform/foundation/input_files.h"
#include "platform/foundation/log.h"

namespace flight {
namespace {

struct Resource {
    std::vector<unsigned char> bytes;
    unsigned char* master = nullptr;  // what the handle points to
};

struct Store {
    std::map<std::pair<uint32_t, int>, std::unique_ptr<Resource>> loaded;
    std::set<std::pair<uint32_t, int>> toldMissing;
    uint64_t fetches = 0;
};

Store& store() {
    static Store s;
    return s;
}

std::filesystem::path pathOf(uint32_t type, int id) {
    return std::filesystem::path(platform::resourceFolder()) / "flight-scene" /
           (platform::fourCharText(type) + "-" + std::to_string(id) + ".raw");
}

}  // namespace

ResourceHandle GetResource(uint32_t type, int id) {
    Store& s = store();
    ++s.fetches;
    const auto key = std::make_pair(type, id);
    if (auto it = s.loaded.find(key); it != s.loaded.end()) return &it->second->master;
    const std::filesystem::path path = pathOf(type, id);
    auto missing = [&](const std::string& why) -> ResourceHandle {
        if (s.toldMissing.insert(key).second)
            platform::NSLog("Glidewave: no resource '%s' %d (%s): %s", platform::fourCharText(type).c_str(),
                            id, path.c_str(), why.c_str());
        return nullptr;
    };
    // Only a regular file, so that a named pipe holds nothing up, and only one of a size a
    // resource can have.
    std::string why;
    auto bytes = platform::readRegularFile(path.string(), static_cast<uint64_t>(kMaxResourceBytes), &why);
    if (!bytes) return missing(why);
    auto r = std::make_unique<Resource>();
    r->bytes = std::move(*bytes);
    r->master = r->bytes.data();
    ResourceHandle handle = &r->master;
    s.loaded.emplace(key, std::move(r));
    return handle;
}

long GetHandleSize(ResourceHandle handle) {
    if (!handle) return 0;
    for (const auto& [key, r] : store().loaded)
        if (&r->master == handle) return static_cast<long>(r->bytes.size());
    return 0;
}

uint64_t resourceFetchCount() { return store().fetches; }

void releaseResources() {
    store().loaded.clear();
    store().toldMissing.clear();
}

}  // namespace flight
