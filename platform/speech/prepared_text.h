#pragma once
// The text the synthesizer reads, made from the caller's text and the speaking modes:
// markup for spelled-out words and digits, phoneme input, pronunciation-dictionary
// words as phonemes and "[[sync MESSAGE]]" commands as marks. Each character of the
// result remembers the caller's character it came from, so reported positions map back.
// Any thread; plain data.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::speech {

// Lower-cased word -> phonemes.
using PronunciationDictionary = std::map<std::string, std::string, std::less<>>;

struct TextModes {
    bool phonemeInput = false;
    bool characterLiteral = false;
    bool numberLiteral = false;
    std::shared_ptr<const PronunciationDictionary> dictionary;
};

struct PreparedText {
    std::string text;                // markup text for the synthesizer (UTF-8)
    std::vector<uint32_t> source;    // per character of `text`, plus one for its end
    std::vector<std::string> marks;  // sync messages, named "0", "1", ... in `text`
    bool phonemes = false;           // the text holds [[phoneme]] input
    uint32_t sourceLength = 0;       // characters of the caller's text

    // The caller's character range of a reported word: 1-based position and length in
    // characters of `text`. Positions outside the text clip to it.
    struct Range {
        uint32_t location, length;
    };
    Range sourceRange(int position, int length) const;
};

PreparedText prepareText(std::string_view source, const TextModes& modes);

// The dictionary key of a word as written: lower case, without surrounding punctuation.
std::string dictionaryKey(std::string_view word);

}  // namespace platform::speech
