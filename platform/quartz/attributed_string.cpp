#include "platform/quartz/attributed_string.h"

#include <algorithm>

namespace platform {

void AttributedString::append(std::string text, TextAttributes attributes) {
    runs_.push_back({text_.size(), text.size(), std::move(attributes)});
    text_ += text;
}

TextAttributes AttributedString::attributesAt(size_t position) const {
    if (runs_.empty()) return {};
    for (const Run& run : runs_)
        if (position >= run.start && position < run.start + run.length) return run.attributes;
    return runs_.back().attributes;
}

AttributedString AttributedString::substring(size_t start, size_t length) const {
    start = std::min(start, text_.size());
    size_t end = start + std::min(length, text_.size() - start);
    AttributedString out;
    for (const Run& run : runs_) {
        size_t a = std::max(start, run.start), b = std::min(end, run.start + run.length);
        if (a < b) out.append(text_.substr(a, b - a), run.attributes);
    }
    return out;
}

void AttributedString::replaceCharacters(size_t start, size_t length, std::string_view text) {
    start = std::min(start, text_.size());
    TextAttributes attributes = attributesAt(length > 0 || start == 0 ? start : start - 1);
    replaceCharacters(start, length, AttributedString(std::string(text), std::move(attributes)));
}

void AttributedString::replaceCharacters(size_t start, size_t length, const AttributedString& text) {
    start = std::min(start, text_.size());
    size_t end = start + std::min(length, text_.size() - start);
    AttributedString out = substring(0, start);
    for (const Run& run : text.runs_) out.append(text.text_.substr(run.start, run.length), run.attributes);
    AttributedString tail = substring(end, text_.size() - end);
    for (const Run& run : tail.runs_) out.append(tail.text_.substr(run.start, run.length), run.attributes);
    out.normalise();
    *this = std::move(out);
}

void AttributedString::normalise() {
    std::vector<Run> runs;
    for (Run& run : runs_) {
        if (run.length == 0) continue;
        if (!runs.empty() && runs.back().attributes == run.attributes)
            runs.back().length += run.length;
        else
            runs.push_back(std::move(run));
    }
    runs_ = std::move(runs);
}

}  // namespace platform
