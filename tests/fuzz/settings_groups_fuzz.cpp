// The settings-group decoder on any array: the first byte chooses the group and the
// writer's version, the rest are the array's elements, one a line ("(" gives an element
// that is no string). Rows run past the end, hold no string or hold any text; the decoder
// must only ever store into its own rows.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "desktop/settings/groups.h"
#include "desktop/settings/settings_group.h"
#include "platform/foundation/plist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        settings::setTraceSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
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
