#include "platform/appkit/text_storage.h"

#include <algorithm>
#include <vector>

#include "platform/foundation/utf8.h"

namespace platform {

std::string TextStorage::substring(TextRange range) const {
    const size_t n = length();
    range.location = std::min(range.location, n);
    range.length = std::min(range.length, n - range.location);
    std::u16string units(range.length, u'\0');
    if (range.length) getCharacters(units.data(), range);
    return utf16ToUtf8(units);
}

void TextStorage::edited(unsigned mask, TextRange range, long changeInLength) {
    ++edits_;
    lastEdit_ = {mask, range, changeInLength};
    if (onEdit) onEdit();
}

std::string utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        else if (c >= 0xD800 && c < 0xE000)
            c = 0xFFFD;  // a lone surrogate
        platform::utf8::append(out, c);
    }
    return out;
}

}  // namespace platform
