#include "desktop/editor/text_storage.h"

TextStorage::TextStorage() {
    static uint64_t next = 1;
    id_ = next++;
}

void TextStorage::replaceCharacters(size_t start, size_t length, std::string_view text) {
    text_.replaceCharacters(start, length, text);
    edited();
}

void TextStorage::replaceCharacters(size_t start, size_t length, const platform::AttributedString& text) {
    text_.replaceCharacters(start, length, text);
    edited();
}

void TextStorage::edited() {
    ++edits_;
    if (didProcessEditing) didProcessEditing();
}
