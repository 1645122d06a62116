#pragma once
// Character positions in UTF-8 text: the window system counts text in characters, our
// strings hold bytes. A byte that starts no valid sequence counts as one character, so
// every position maps to a byte offset and no cut falls inside a character. Any thread.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::utf8 {

// The number of characters in the text.
size_t length(std::string_view text);
// The byte offset of character `index` (the text's size when index is at or past the end).
size_t byteOffset(std::string_view text, size_t index);
// Characters [location, location + count) of the text, clipped to it.
std::string_view substring(std::string_view text, size_t location, size_t count);
// Drops the first `count` characters of the text in place.
void dropFront(std::string& text, size_t count);
// Appends the UTF-8 bytes of one code point (the caller has mapped surrogates away).
void append(std::string& out, uint32_t codePoint);

}  // namespace platform::utf8
