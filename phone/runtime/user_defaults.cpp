#include "phone/runtime/user_defaults.h"

#include "platform/appkit/view.h"
#include "platform/foundation/files.h"
#include "platform/foundation/log.h"
#include "platform/foundation/plist.h"
#include "platform/paths/paths.h"

namespace phone {

UserDefaults& UserDefaults::standardUserDefaults() {
    static UserDefaults& defaults = *new UserDefaults;
    return defaults;
}

std::filesystem::path UserDefaults::path() const {
    return platform::paths::preferencesFolder().parent_path() / "Pulvane" / "UserDefaults.plist";
}

void UserDefaults::load() {
    if (loaded_) return;
    loaded_ = true;
    stored_.clear();
    auto bytes = platform::readWholeFile(path().string());
    if (!bytes) return;
    const std::string_view text(reinterpret_cast<const char*>(bytes->bytes()), bytes->length());
    auto value = platform::parsePlist(text);
    if (!value || !value->isDictionary()) return;  // unreadable: as if empty; the next write replaces it
    for (const auto& [key, v] : *value->dictionary())
        if (v.isString()) stored_[key] = *v.string();
}

void UserDefaults::registerDefaults(const std::map<std::string, int, std::less<>>& defaults) {
    for (const auto& [key, v] : defaults) registered_[key] = v;
}

int UserDefaults::integerForKey(std::string_view key) {
    load();
    auto it = stored_.find(key);
    if (it != stored_.end()) return platform::parseIntValue(it->second);
    auto r = registered_.find(key);
    return r == registered_.end() ? 0 : r->second;
}

bool UserDefaults::hasStoredValue(std::string_view key) {
    load();
    return stored_.find(key) != stored_.end();
}

bool UserDefaults::setInteger(int value, std::string_view key) {
    load();
    stored_[std::string(key)] = std::to_string(value);
    platform::PlistValue::Dictionary dict;
    for (const auto& [k, v] : stored_) dict.emplace(k, platform::PlistValue(v));
    const std::filesystem::path file = path();
    std::string why = platform::makePrivateFolder(file.parent_path().string());
    if (why.empty()) {
        const std::string text = platform::writePlist(platform::PlistValue(std::move(dict)));
        why = platform::writeFileAtomically(file.string(), text.data(), text.size());
    }
    if (why.empty()) return true;
    static bool told = false;
    if (!told) platform::NSLog("Cannot write the user defaults %s: %s", file.c_str(), why.c_str());
    told = true;
    return false;
}

void UserDefaults::reset() {
    loaded_ = false;
    stored_.clear();
    registered_.clear();
}

}  // namespace phone
