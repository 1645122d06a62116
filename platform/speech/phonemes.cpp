#include "platform/speech/phonemes.h"

#include <iterator>

namespace platform::speech {

namespace {

constexpr int16_t kOtherConsonant = 42;
constexpr int16_t kNeutralVowel = 5;

bool isVowelLetter(char c) {
    switch (c) {
        case 'a':
        case 'e':
        case 'i':
        case 'o':
        case 'u':
        case 'y':
        case 'A':
        case 'E':
        case 'I':
        case 'O':
        case 'U':
        case 'V':
        case 'Y':
        case '@':
        case '0':
        case '3':
        case '&': return true;
        default: return false;
    }
}

int16_t exact(std::string_view phoneme) {
    for (const auto& entry : kPhonemeOpcodes)
        if (entry.phoneme == phoneme) return entry.opcode;
    return -1;
}

}  // namespace

int16_t phonemeOpcode(std::string_view phoneme) {
    if (phoneme.empty() || phoneme.front() == '_' || phoneme.front() == '|') return kPauseOpcode;
    if (int16_t op = exact(phoneme); op >= 0) return op;
    // Length marks and variant suffixes ("a:", "l/2", "t#") keep the sound of the stem.
    std::string_view stem = phoneme;
    while (stem.size() > 1 && (stem.back() == ':' || stem.back() == '#' || stem.back() == '/' ||
                               (stem.back() >= '0' && stem.back() <= '9')))
        stem.remove_suffix(1);
    if (auto slash = stem.find('/'); slash != std::string_view::npos && slash > 0)
        stem = stem.substr(0, slash);
    if (int16_t op = exact(stem); op >= 0) return op;
    if (isVowelLetter(phoneme.front())) return kNeutralVowel;
    if (int16_t op = exact(phoneme.substr(0, 1)); op >= kFirstConsonantOpcode) return op;
    return kOtherConsonant;
}

int16_t letterOpcode(char32_t letter) {
    static constexpr struct {
        char letter;
        int16_t opcode;
    } kLetters[] = {{'a', 2}, {'e', 7}, {'i', 8}, {'o', 4}, {'u', 14}, {'y', 6}};
    if (letter >= 'A' && letter <= 'Z') letter += 'a' - 'A';
    for (const auto& l : kLetters)
        if (letter == static_cast<char32_t>(l.letter)) return l.opcode;
    if (letter >= 'a' && letter <= 'z') {
        const char c = static_cast<char>(letter);
        return phonemeOpcode(std::string_view(&c, 1));
    }
    return kPauseOpcode;
}

}  // namespace platform::speech
