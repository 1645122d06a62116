// The settings-group decoder on any array: the first byte chooses the group and the
// writer's version, the rest are the array's elements, one a line ("(" gives an element
// that is no string). Rows run past the end, hold no string or hold any text; the decoder
// must only ever store into its own rows.
#include <stdlib.h>  // mkdtemp, setenv

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "desktop/settings/credentials.h"
#include "desktop/settings/groups.h"
#include "desktop/settings/settings_group.h"
#include "platform/foundation/plist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The Internet group stores its password in the preferences folder: the process gets a
    // home of its own, removed at exit, so that no run writes into the user's, and the file
    // goes before every input, so that each input starts from the same state (a file grown
    // by every earlier input also slowed each run down to a crawl).
    static const bool ready = [] {
        settings::setTraceSink([](const std::string&) {});
        char pattern[] = "/tmp/xelo-fuzz-settings-XXXXXX";
        const char* home = ::mkdtemp(pattern);
        if (!home) {
            std::perror("no private home for the fuzz runs");
            std::abort();
        }
        static const std::string folder = home;
        for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
            ::setenv(variable, folder.c_str(), 1);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(folder, ec);
        });
        return true;
    }();
    (void)ready;
    std::error_code ec;
    std::filesystem::remove(settings::credentialFilePath(), ec);
    if (size < 1) return 0;
    static constexpr int kVersions[] = {0, 40100, 40309, 40604, 40605, 40998, 50030, 50115, 99999999};
    const auto groups = settings::allGroups();
    const settings::Group& group = *groups[data[0] % groups.size()];
    const int version = kVersions[(data[0] / groups.size()) % std::size(kVersions)];

    platform::PlistValue::Array elements;
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        if (line == "(")
            elements.emplace_back(platform::PlistValue::Array{});
        else
            elements.emplace_back(std::string(line));
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    platform::PlistValue::Dictionary document{{group.key, platform::PlistValue(std::move(elements))}};
    settings::decodeGroup(group, platform::PlistValue(std::move(document)), version);
    return 0;
}
