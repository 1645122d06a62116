#include "phone/core/settings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "phone/core/globals.h"
#include "platform/appkit/view.h"
#include "platform/foundation/files.h"
#include "platform/foundation/log.h"
#include "platform/paths/paths.h"

namespace pulvane::settings {

namespace {
constexpr int kAny = 1, kNone = 0;  // low > high: no range
}  // namespace

const std::array<Key, kKeyCount>& keys() {
    static const std::array<Key, kKeyCount> table = {{
        {"CH1SoundSWKey", &sound1ON, nullptr, kAny, kNone, 0},
        {"CH2SoundSWKey", &sound2ON, nullptr, kAny, kNone, 1},
        {"CH3SoundSWKey", &sound3ON, nullptr, kAny, kNone, 2},
        {"CH4SoundSWKey", &sound4ON, nullptr, kAny, kNone, 3},
        {"HorizontalGridSWKey", &horizontalgridON, nullptr, kAny, kNone, 4},
        {"BSMaxOUTSWKey", &sendMessageON, nullptr, kAny, kNone, 5},
        {"AccelerometerSWKey", &accelerationONX, nullptr, kAny, kNone, 6},
        {"TouchAnimationSWKey", &AccelBS, nullptr, kAny, kNone, 7},
        {"LowPassFilterSWKey", &accelerationLowPassONX, nullptr, kAny, kNone, 8},
        {"iTuneControlSWKey", &iTuneControlONX, nullptr, kAny, kNone, 9},
        {"GetBrainRhythmSWKey", &getBrinRhythmONX, nullptr, kAny, kNone, 10},
        {"AnimationSpeedKey", nullptr, &animationSpeed, 0, 3, 11},
        {"TouchSpeedKey", nullptr, &animationTouchSpeed, 0, 3, 12},
        {"kOpenGLEScolorModeKey", nullptr, &OpenGLEScolorMode, 0, 5, 13},
        {"BSModeAKey", &BSModeA, nullptr, 0, 1, -1},
        {"BSModeBKey", &BSModeB, nullptr, 0, 3, -1},
        {"customPickerViewSelectKey", &customPickerViewSelect, nullptr, 0, 7, -1},
        {"customPickerViewSelect2Key", &customPickerViewSelect2, nullptr, 0, 5, -1},
        {"customPickerViewSelect3Key", &customPickerViewSelect3, nullptr, 0, 5, -1},
        {"kuseWifiSWKey", &useWifiONX, nullptr, kAny, kNone, -1},
        {"krecodingONSWKey", &recodingON, nullptr, kAny, kNone, -1},
    }};
    return table;
}

std::filesystem::path folder() {
    // The configuration home the platform's own folder sits in, with the phone's name.
    return platform::paths::preferencesFolder().parent_path() / "Pulvane";
}

std::filesystem::path pathOf(std::string_view fileName) { return folder() / std::string(fileName); }

platform::PlistValue dictionary() {
    platform::PlistValue::Dictionary dict;
    for (const Key& k : keys()) {
        const int v = k.intValue ? *k.intValue : static_cast<int>(std::trunc(*k.floatValue));
        char text[16];
        std::snprintf(text, sizeof text, "%d", v);
        dict.emplace(k.name, platform::PlistValue(text));
    }
    return platform::PlistValue(std::move(dict));
}

bool write(std::string_view fileName) {
    static bool told = false;
    const std::filesystem::path path = pathOf(fileName);
    std::string why = platform::makePrivateFolder(folder().string());
    if (why.empty()) {
        const std::string text = platform::writePlist(dictionary());
        why = platform::writeFileAtomically(path.string(), text.data(), text.size());
    }
    if (why.empty()) return true;
    // The values stay in memory; the user is not troubled, the log says it once.
    if (!told) platform::NSLog("Cannot write the settings file %s: %s", path.c_str(), why.c_str());
    told = true;
    return false;
}

std::optional<platform::PlistValue::Dictionary> read(std::string_view fileName) {
    auto bytes = platform::readWholeFile(pathOf(fileName).string());
    if (!bytes) return std::nullopt;
    const std::string_view text(reinterpret_cast<const char*>(bytes->bytes()), bytes->length());
    auto value = platform::parsePlist(text);
    if (!value || !value->isDictionary()) return std::nullopt;
    return *value->dictionary();
}

int valueOf(const platform::PlistValue::Dictionary& dict, std::string_view key) {
    auto it = dict.find(key);
    if (it == dict.end() || !it->second.isString()) return 0;
    return platform::parseIntValue(*it->second.string());
}

}  // namespace pulvane::settings
