#include "desktop/settings/credentials.h"

#include <fstream>
#include <sstream>

#include "platform/foundation/files.h"
#include "platform/foundation/log.h"
#include "platform/foundation/plist.h"
#include "platform/paths/paths.h"

namespace settings {

namespace {

using Dictionary = platform::PlistValue::Dictionary;

Dictionary readAll() {
    std::ifstream in(credentialFilePath(), std::ios::binary);
    if (!in) return {};
    std::stringstream text;
    text << in.rdbuf();
    auto value = platform::parsePlist(text.str());
    if (!value || !value->isDictionary()) return {};
    return *value->dictionary();
}

bool writeAll(const Dictionary& all) {
    namespace fs = std::filesystem;
    const fs::path path = credentialFilePath();
    std::error_code ec;
    if (!fs::exists(path.parent_path(), ec)) {
        fs::create_directories(path.parent_path(), ec);
        if (ec) return false;
        fs::permissions(path.parent_path(), fs::perms::owner_all, ec);
    }
    const std::string text = platform::writePlist(platform::PlistValue(all));
    return platform::writeFileAtomically(path.string(), text.data(), text.size(), 0600).empty();
}

}  // namespace

std::filesystem::path credentialFilePath() {
    return platform::paths::preferencesFolder() / "Xelo Credentials";
}

std::optional<std::string> loadInternetPassword(std::string_view address, std::string_view user) {
    Dictionary all = readAll();
    auto site = all.find(address);
    if (site == all.end() || !site->second.isDictionary()) return std::nullopt;
    const platform::PlistValue* entry = site->second.find(user);
    if (!entry || !entry->string()) return std::nullopt;
    return *entry->string();
}

bool storeInternetPassword(std::string_view address, std::string_view user, std::string_view password) {
    Dictionary all = readAll();
    auto site = all.find(address);
    if (password.empty()) {
        if (site == all.end() || !site->second.isDictionary()) return true;
        site->second.dictionary()->erase(std::string(user));
        if (site->second.dictionary()->empty()) all.erase(site);
    } else {
        if (site == all.end() || !site->second.isDictionary())
            site = all.insert_or_assign(std::string(address), platform::PlistValue(Dictionary{})).first;
        site->second.dictionary()->insert_or_assign(std::string(user),
                                                    platform::PlistValue(std::string(password)));
    }
    if (!writeAll(all)) {
        platform::NSLog("The account password could not be stored in %s", credentialFilePath().c_str());
        return false;
    }
    return true;
}

}  // namespace settings
