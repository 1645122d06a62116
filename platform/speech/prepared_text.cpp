#include "platform/speech/prepared_text.h"

#include <algorithm>
#include <cctype>

#include "platform/foundation/utf8.h"

namespace platform::speech {

namespace {

constexpr std::string_view kSyncOpen = "[[sync ";
constexpr std::string_view kClose = "]]";

// One character of the caller's text: its bytes and its index.
struct Char {
    std::string_view bytes;
    uint32_t index;
    bool isSpace() const { return bytes.size() == 1 && std::isspace(static_cast<unsigned char>(bytes[0])); }
    bool isDigit() const { return bytes.size() == 1 && std::isdigit(static_cast<unsigned char>(bytes[0])); }
    bool isPunct() const { return bytes.size() == 1 && std::ispunct(static_cast<unsigned char>(bytes[0])); }
};

class Builder {
  public:
    explicit Builder(PreparedText& out) : out_(out) {}
    // Markup or replacement text, every character standing for the caller's `index`.
    void emit(std::string_view s, uint32_t index) {
        for (size_t i = 0; i < s.size();) {
            const size_t n = platform::utf8::byteOffset(s.substr(i), 1);
            out_.text.append(s.substr(i, n));
            out_.source.push_back(index);
            i += n;
        }
    }
    // A caller's character, escaped for the markup.
    void emit(const Char& c) {
        if (c.bytes == "<") return emit("&lt;", c.index);
        if (c.bytes == ">") return emit("&gt;", c.index);
        if (c.bytes == "&") return emit("&amp;", c.index);
        emit(c.bytes, c.index);
    }

  private:
    PreparedText& out_;
};

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The word chars[begin, end) (no blanks) in the markup of the modes.
void emitWord(Builder& b, const std::vector<Char>& chars, size_t begin, size_t end, const TextModes& modes,
              bool& phonemes) {
    const uint32_t endIndex = end < chars.size() ? chars[end].index : chars.back().index + 1;
    if (modes.dictionary) {
        size_t core = begin, coreEnd = end;
        while (core < coreEnd && chars[core].isPunct()) ++core;
        while (coreEnd > core && chars[coreEnd - 1].isPunct()) --coreEnd;
        std::string word;
        for (size_t i = core; i < coreEnd; ++i) word += chars[i].bytes;
        if (auto it = modes.dictionary->find(lower(word)); !word.empty() && it != modes.dictionary->end()) {
            for (size_t i = begin; i < core; ++i) b.emit(chars[i]);
            b.emit("[[", chars[core].index);
            b.emit(it->second, chars[core].index);
            b.emit(kClose, coreEnd < chars.size() ? chars[coreEnd].index : endIndex);
            for (size_t i = coreEnd; i < end; ++i) b.emit(chars[i]);
            phonemes = true;
            return;
        }
    }
    static constexpr std::string_view kSpellOpen = "<say-as interpret-as=\"characters\">";
    static constexpr std::string_view kSpellClose = "</say-as>";
    if (modes.characterLiteral) {
        b.emit(kSpellOpen, chars[begin].index);
        for (size_t i = begin; i < end; ++i) b.emit(chars[i]);
        b.emit(kSpellClose, endIndex);
        return;
    }
    for (size_t i = begin; i < end;) {
        if (modes.numberLiteral && chars[i].isDigit()) {
            size_t j = i;
            while (j < end && chars[j].isDigit()) ++j;
            b.emit(kSpellOpen, chars[i].index);
            for (size_t k = i; k < j; ++k) b.emit(chars[k]);
            b.emit(kSpellClose, j < chars.size() ? chars[j].index : endIndex);
            i = j;
        } else {
            b.emit(chars[i++]);
        }
    }
}

}  // namespace

std::string dictionaryKey(std::string_view word) {
    while (!word.empty() && std::ispunct(static_cast<unsigned char>(word.front()))) word.remove_prefix(1);
    while (!word.empty() && std::ispunct(static_cast<unsigned char>(word.back()))) word.remove_suffix(1);
    return lower(word);
}

PreparedText::Range PreparedText::sourceRange(int position, int length) const {
    auto at = [this](long i) {
        if (source.empty()) return 0u;
        return source[static_cast<size_t>(std::clamp<long>(i, 0, static_cast<long>(source.size()) - 1))];
    };
    const uint32_t begin = std::min(at(position - 1), sourceLength);
    const uint32_t end = std::min(std::max(at(position - 1 + length), begin), sourceLength);
    return {begin, end - begin};
}

PreparedText prepareText(std::string_view source, const TextModes& modes) {
    PreparedText out;
    std::vector<Char> chars;
    for (size_t i = 0; i < source.size();) {
        const size_t n = platform::utf8::byteOffset(source.substr(i), 1);
        chars.push_back({source.substr(i, n), static_cast<uint32_t>(chars.size())});
        i += n;
    }
    out.sourceLength = static_cast<uint32_t>(chars.size());
    Builder b(out);
    if (modes.phonemeInput) b.emit("[[", 0);
    bool phonemes = modes.phonemeInput;
    size_t i = 0;
    while (i < chars.size()) {
        // "[[sync MESSAGE]]" becomes a mark named by its number.
        const size_t byte = static_cast<size_t>(chars[i].bytes.data() - source.data());
        if (source.substr(byte, kSyncOpen.size()) == kSyncOpen) {
            const size_t close = source.find(kClose, byte + kSyncOpen.size());
            if (close != std::string_view::npos) {
                std::string_view message =
                    source.substr(byte + kSyncOpen.size(), close - byte - kSyncOpen.size());
                while (!message.empty() && message.front() == ' ') message.remove_prefix(1);
                while (!message.empty() && message.back() == ' ') message.remove_suffix(1);
                if (modes.phonemeInput) b.emit("]]", chars[i].index);
                b.emit("<mark name=\"" + std::to_string(out.marks.size()) + "\"/>", chars[i].index);
                if (modes.phonemeInput) b.emit("[[", chars[i].index);
                out.marks.emplace_back(message);
                const size_t end = close + kClose.size();
                while (i < chars.size() && static_cast<size_t>(chars[i].bytes.data() - source.data()) < end)
                    ++i;
                continue;
            }
        }
        if (chars[i].isSpace() || modes.phonemeInput) {
            b.emit(chars[i++]);
            continue;
        }
        size_t end = i;
        while (end < chars.size() && !chars[end].isSpace()) {
            const size_t at = static_cast<size_t>(chars[end].bytes.data() - source.data());
            if (end > i && source.substr(at, kSyncOpen.size()) == kSyncOpen) break;
            ++end;
        }
        emitWord(b, chars, i, end, modes, phonemes);
        i = end;
    }
    if (modes.phonemeInput) b.emit("]]", out.sourceLength);
    out.source.push_back(out.sourceLength);
    out.phonemes = phonemes;
    return out;
}

}  // namespace platform::speech
