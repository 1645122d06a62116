#include "platform/foundation/utf8.h"

namespace platform::utf8 {

namespace {
// Length in bytes of the character that starts at text[i]; 1 for a stray byte.
size_t charSize(std::string_view text, size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t n = lead < 0x80           ? 1
               : (lead >> 5) == 0x6  ? 2
               : (lead >> 4) == 0xE  ? 3
               : (lead >> 3) == 0x1E ? 4
                                     : 1;
    if (i + n > text.size()) return 1;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 1;
    return n;
}
}  // namespace

size_t length(std::string_view text) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); i += charSize(text, i)) ++count;
    return count;
}

size_t byteOffset(std::string_view text, size_t index) {
    size_t i = 0;
    for (; i < text.size() && index > 0; --index) i += charSize(text, i);
    return i;
}

std::string_view substring(std::string_view text, size_t location, size_t count) {
    const size_t begin = byteOffset(text, location);
    const size_t end = begin + byteOffset(text.substr(begin), count);
    return text.substr(begin, end - begin);
}

void dropFront(std::string& text, size_t count) { text.erase(0, byteOffset(text, count)); }

void append(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace platform::utf8
