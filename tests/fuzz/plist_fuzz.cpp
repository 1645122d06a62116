// The property-list parser on any bytes: it answers a value or an error and never reads
// out of bounds; a value it answers is written and read back as itself, and writing is
// deterministic.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/foundation/plist.h"

namespace {

// Whether every string (and key) of the value is valid UTF-8: only such strings are
// written back byte for byte (a stray byte is written as the Latin-1 character).
bool validUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        int extra = b < 0x80                   ? 0
                    : (b >= 0xC2 && b <= 0xDF) ? 1
                    : (b >= 0xE0 && b <= 0xEF) ? 2
                    : (b >= 0xF0 && b <= 0xF4) ? 3
                                               : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) return false;
        uint32_t cp = extra == 0 ? b : b & (0x3Fu >> extra);
        for (int k = 1; k <= extra; ++k) {
            auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((c & 0xC0) != 0x80) return false;
            cp = cp << 6 | (c & 0x3Fu);
        }
        if ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
            (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

bool allValid(const platform::PlistValue& v) {
    if (const auto* s = v.string()) return validUtf8(*s);
    if (const auto* a = v.array()) {
        for (const auto& e : *a)
            if (!allValid(e)) return false;
    }
    if (const auto* d = v.dictionary()) {
        for (const auto& [key, e] : *d)
            if (!validUtf8(key) || !allValid(e)) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    platform::PlistParseError error;
    auto value = platform::parsePlist(text, &error);
    if (!value) return 0;
    const std::string written = platform::writePlist(*value);
    auto back = platform::parsePlist(written);
    if (!back) std::abort();  // the writer wrote what the parser refuses
    if (allValid(*value) && !(*back == *value)) std::abort();
    // Once written, a value is stable: the same text again, the same value again.
    const std::string again = platform::writePlist(*back);
    if (again != written) std::abort();
    return 0;
}
