#pragma once
// Four-character codes (file types, script enumerations, reply keywords): the first
// character in the most significant byte. Any thread.
#include <cstdint>
#include <string>

namespace platform {

constexpr uint32_t fourCharCode(const char (&c)[5]) {
    return (static_cast<uint32_t>(static_cast<unsigned char>(c[0])) << 24) |
           (static_cast<uint32_t>(static_cast<unsigned char>(c[1])) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(c[2])) << 8) |
           static_cast<uint32_t>(static_cast<unsigned char>(c[3]));
}

// The four characters of a code, for trace lines and messages ("?" for any that is not
// printable ASCII).
inline std::string fourCharText(uint32_t code) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        char c = static_cast<char>((code >> shift) & 0xff);
        text += c >= 0x20 && c < 0x7f ? c : '?';
    }
    return text;
}

}  // namespace platform
