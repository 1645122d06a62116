#pragma once
// The styled text of a text area. Every edit counts, and the owner hears of it once the
// edit is done. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/quartz/attributed_string.h"

class TextStorage {
  public:
    TextStorage();
    TextStorage(const TextStorage&) = delete;
    TextStorage& operator=(const TextStorage&) = delete;

    const platform::AttributedString& attributedString() const { return text_; }
    const std::string& string() const { return text_.string(); }
    size_t length() const { return text_.length(); }

    void replaceCharacters(size_t start, size_t length, std::string_view text);
    void replaceCharacters(size_t start, size_t length, const platform::AttributedString& text);

    // Unique to this storage and its current text, so a layout can tell when to lay out again.
    uint64_t layoutTag() const { return (id_ << 32) | (edits_ & 0xffffffffu); }

    // Called after every edit.
    std::function<void()> didProcessEditing;

  private:
    void edited();
    platform::AttributedString text_;
    uint64_t id_;
    uint64_t edits_ = 1;
};
