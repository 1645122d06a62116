#pragma once
// Digit values and the program's own text readers. Every stored number of documents,
// preference files, settings groups and MIDI set-ups is read with srtToLong and
// srtToFloat, so their rules are the file formats' rules: every byte is one decimal
// position from the right, a '-' anywhere negates the result (and takes a position),
// any other non-digit counts as a zero digit. Plain functions, any thread.
#include <array>
#include <cstddef>
#include <cstdint>

namespace conversion {
// Value of each byte as a hexadecimal digit (0 for any other byte) and whether it is one:
// the decoder reads three digits per sample, so they are looked up in line.
struct HexDigit {
    int8_t value;
    bool digit;
};
constexpr std::array<HexDigit, 256> kHexDigits = [] {
    std::array<HexDigit, 256> t{};
    for (int c = '0'; c <= '9'; ++c) t[static_cast<size_t>(c)] = {static_cast<int8_t>(c - '0'), true};
    for (int c = 'A'; c <= 'F'; ++c) t[static_cast<size_t>(c)] = {static_cast<int8_t>(c - 'A' + 10), true};
    for (int c = 'a'; c <= 'f'; ++c) t[static_cast<size_t>(c)] = {static_cast<int8_t>(c - 'a' + 10), true};
    return t;
}();
}  // namespace conversion

// '0'..'9' -> 0..9, 'A'..'F' / 'a'..'f' -> 10..15, anything else 0. Only the low byte counts.
inline int CharToInt(int c) { return conversion::kHexDigits[static_cast<size_t>(c & 0xFF)].value; }
// '0'..'9' -> 0..9, '-' -> -1, anything else 0.
int CharToInt10(int c);
// A hexadecimal digit d -> d XOR 8 (the first digit of a 12-bit two's-complement value
// in offset form), anything else 0.
inline int CharToInt2(int c) {
    const conversion::HexDigit& d = conversion::kHexDigits[static_cast<size_t>(c & 0xFF)];
    return d.digit ? (d.value ^ 8) : 0;
}

// Null reads as 0. Values beyond 32 bits saturate.
int32_t srtToLong(const char* s);
// Null reads as 0. Summed in single precision, rounded after every digit; values beyond
// the float range saturate to the largest finite float.
float srtToFloat(const char* s);

// trunc(v) as an int, saturated to the int range; NaN gives 0.
int saturatingInt(double v);
