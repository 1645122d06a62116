#pragma once
// Phoneme opcodes as the speech windows receive them: 0 for a pause, 1 for a breath,
// 2..17 for the sixteen vowels, 18 and up for the consonants. One table maps the
// synthesizer's phoneme names onto them. Any thread.
#include <cstdint>
#include <string_view>

namespace platform::speech {

inline constexpr int16_t kPauseOpcode = 0;
inline constexpr int16_t kBreathOpcode = 1;
inline constexpr int16_t kFirstVowelOpcode = 2;
inline constexpr int16_t kLastVowelOpcode = 17;
inline constexpr int16_t kFirstConsonantOpcode = 18;

struct PhonemeOpcode {
    std::string_view phoneme;  // espeak-ng's name of the phoneme
    int16_t opcode;
};

// The vowels, by the sound they stand for:
//  2 bat  3 bait  4 caught  5 about  6 beet  7 bet  8 bit  9 bite
// 10 roses  11 cot  12 boot  13 book  14 bud  15 boat  16 bout  17 boy
// and the consonants 18 b, 19 chin, 20 d, 21 then, 22 f, 23 g, 24 h, 25 jump, 26 k, 27 l,
// 28 m, 29 n, 30 sing, 31 p, 32 r, 33 s, 34 ship, 35 t, 36 thin, 37 v, 38 w, 39 yes, 40 z,
// 41 measure, 42 the glottal stop and any other consonant.
inline constexpr PhonemeOpcode kPhonemeOpcodes[] = {
    {"a", 2},    {"aa", 2},  {"&", 2},   {"eI", 3},   {"O:", 4},  {"O@", 4},  {"O", 4},   {"@", 5},
    {"@2", 5},   {"@5", 5},  {"@L", 5},  {"3", 5},    {"a#", 5},  {"i", 6},   {"i:", 6},  {"i@", 6},
    {"i@3", 6},  {"E", 7},   {"E2", 7},  {"E3", 7},   {"e", 7},   {"e@", 7},  {"I", 8},   {"I2", 8},
    {"aI", 9},   {"aI@", 9}, {"aI3", 9}, {"I#", 10},  {"A:", 11}, {"A@", 11}, {"0", 11},  {"0#", 11},
    {"u:", 12},  {"u", 12},  {"u@", 12}, {"U", 13},   {"U@", 13}, {"V", 14},  {"3:", 14}, {"oU", 15},
    {"oU#", 15}, {"o", 15},  {"aU", 16}, {"aU@", 16}, {"OI", 17}, {"b", 18},  {"tS", 19}, {"d", 20},
    {"D", 21},   {"f", 22},  {"g", 23},  {"h", 24},   {"dZ", 25}, {"k", 26},  {"l", 27},  {"m", 28},
    {"n", 29},   {"N", 30},  {"p", 31},  {"r", 32},   {"r-", 32}, {"s", 33},  {"S", 34},  {"t", 35},
    {"T", 36},   {"v", 37},  {"w", 38},  {"j", 39},   {"z", 40},  {"Z", 41},  {"?", 42},
};
static_assert(std::size(kPhonemeOpcodes) == 71);

// The opcode of a phoneme name. Names outside the table fall back by their form: pauses
// ('_' and '|' names, or no name) are 0, a name that starts with a vowel letter is the
// neutral vowel 5, anything else the consonant of its first letter or 42.
int16_t phonemeOpcode(std::string_view phoneme);

// The opcode of a letter, for the silent voice: vowels and consonants as above, a pause
// for anything that is no letter.
int16_t letterOpcode(char32_t letter);

}  // namespace platform::speech
