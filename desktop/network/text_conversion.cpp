#include "desktop/network/text_conversion.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

thread_local char outCHARX[256];
thread_local int length = 0;

namespace {
// Length of the UTF-8 sequence starting at s[i], or 0 when it is not a valid one.
size_t sequenceLength(std::string_view s, size_t i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size() || (n == 2 && c < 0xc2)) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return 0;
    return n;
}
}  // namespace

std::string convertedText(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const size_t n = sequenceLength(text, i);
        const size_t add = n ? n : 1;
        if (out.size() + add > kConvertedTextMax) break;  // the whole character or none
        if (n)
            out.append(text.substr(i, n));
        else
            out.push_back('?');
        i += add;
    }
    return out;
}

void NSStringToC(std::string_view text, char* buffer) {
    const std::string out = convertedText(text);
    std::memcpy(buffer, out.data(), out.size());
    buffer[out.size()] = '\0';
}

void show(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::vector<char> text(n > 0 ? static_cast<size_t>(n) + 1 : 1, '\0');
    if (n > 0) std::vsnprintf(text.data(), text.size(), format, args);
    va_end(args);
    NSStringToC(std::string_view(text.data(), n > 0 ? static_cast<size_t>(n) : 0), outCHARX);
    length = static_cast<int>(std::strlen(outCHARX));
}

char* PtoCstr2(const unsigned char* text, char* buffer) {
    const size_t n = text[0];  // at most 255
    std::memcpy(buffer, text + 1, n);
    buffer[n] = '\0';
    return buffer + n;
}
