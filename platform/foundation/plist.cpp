// Old-style property lists.
// [SECTION] character classes and UTF-8
// [SECTION] writer
// [SECTION] parser
// [SECTION] files
#include "platform/foundation/plist.h"

#include <fcntl.h>
#include <sys/stat.h>
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>
#include <type_traits>

#include "platform/foundation/utf8.h"
#include "platform/foundation/worker_pool.h"

namespace platform {

const PlistValue* PlistValue::find(std::string_view key) const {
    const Dictionary* d = dictionary();
    if (!d) return nullptr;
    auto it = d->find(key);
    return it == d->end() ? nullptr : &it->second;
}

// [SECTION] character classes and UTF-8 --------------------------------------------------

namespace {

constexpr bool isUnquotedChar(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '$' || c == '+' || c == '/' || c == ':' || c == '.' || c == '-';
}

constexpr std::array<bool, 256> makeUnquotedTable() {
    std::array<bool, 256> t{};
    for (int c = 0; c < 256; ++c) t[c] = isUnquotedChar(static_cast<unsigned char>(c));
    return t;
}
constexpr std::array<bool, 256> kUnquoted = makeUnquotedTable();

// Decodes one UTF-8 sequence at s[i]; on an invalid sequence takes the byte alone as a
// Latin-1 character. Advances i.
uint32_t nextCodePoint(std::string_view s, size_t& i) {
    auto b0 = static_cast<unsigned char>(s[i]);
    auto cont = [&](size_t k) -> int {
        if (i + k >= s.size()) return -1;
        auto b = static_cast<unsigned char>(s[i + k]);
        return (b & 0xC0) == 0x80 ? (b & 0x3F) : -1;
    };
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        int c1 = cont(1);
        if (c1 >= 0) {
            i += 2;
            return ((b0 & 0x1Fu) << 6) | static_cast<uint32_t>(c1);
        }
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        int c1 = cont(1), c2 = cont(2);
        if (c1 >= 0 && c2 >= 0) {
            uint32_t cp = ((b0 & 0x0Fu) << 12) | (static_cast<uint32_t>(c1) << 6) | static_cast<uint32_t>(c2);
            if (cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)) {
                i += 3;
                return cp;
            }
        }
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        int c1 = cont(1), c2 = cont(2), c3 = cont(3);
        if (c1 >= 0 && c2 >= 0 && c3 >= 0) {
            uint32_t cp = ((b0 & 0x07u) << 18) | (static_cast<uint32_t>(c1) << 12) |
                          (static_cast<uint32_t>(c2) << 6) | static_cast<uint32_t>(c3);
            if (cp >= 0x10000 && cp <= 0x10FFFF) {
                i += 4;
                return cp;
            }
        }
    }
    i += 1;
    return b0;
}

void appendUtf8(std::string& out, uint32_t cp) { utf8::append(out, cp); }

// [SECTION] writer -------------------------------------------------------------------------

constexpr char kHex[] = "0123456789abcdef";

void appendUnicodeEscape(std::string& out, uint32_t unit) {
    out += "\\U";
    out.push_back(kHex[(unit >> 12) & 0xF]);
    out.push_back(kHex[(unit >> 8) & 0xF]);
    out.push_back(kHex[(unit >> 4) & 0xF]);
    out.push_back(kHex[unit & 0xF]);
}

// Whether the parser reads the bare string back as itself. The parser takes '+' bare, but
// older readers do not; and a leading "//" or "/*" would be read as a comment.
bool writesBare(std::string_view s) {
    if (s.empty() || s.starts_with("//") || s.starts_with("/*")) return false;
    for (unsigned char c : s)
        if (!kUnquoted[c] || c == '+') return false;
    return true;
}

void appendString(std::string& out, std::string_view s) {
    if (writesBare(s)) {
        out.append(s);
        return;
    }
    out.push_back('"');
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c < 0x7F) {
            if (c == '"' || c == '\\') out.push_back('\\');
            out.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        if (c < 0x80) {
            ++i;
            switch (c) {
                case '\n': out += "\\n"; break;
                case '\t': out += "\\t"; break;
                case '\r': out += "\\r"; break;
                case '\a': out += "\\a"; break;
                case '\b': out += "\\b"; break;
                case '\f': out += "\\f"; break;
                case '\v': out += "\\v"; break;
                default:
                    out.push_back('\\');
                    out.push_back(static_cast<char>('0' + ((c >> 6) & 7)));
                    out.push_back(static_cast<char>('0' + ((c >> 3) & 7)));
                    out.push_back(static_cast<char>('0' + (c & 7)));
            }
            continue;
        }
        uint32_t cp = nextCodePoint(s, i);
        if (cp >= 0x10000) {
            cp -= 0x10000;
            appendUnicodeEscape(out, 0xD800 + (cp >> 10));
            appendUnicodeEscape(out, 0xDC00 + (cp & 0x3FF));
        } else {
            appendUnicodeEscape(out, cp);
        }
    }
    out.push_back('"');
}

// Two hex digits per byte, looked up rather than computed.
constexpr std::array<std::array<char, 2>, 256> makeHexPairs() {
    std::array<std::array<char, 2>, 256> t{};
    for (int b = 0; b < 256; ++b) t[b] = {kHex[b >> 4], kHex[b & 0xF]};
    return t;
}
constexpr std::array<std::array<char, 2>, 256> kHexPairs = makeHexPairs();

// Characters the bytes from..to-1 of a block take: two digits per byte, a blank before
// every fourth byte but the first.
size_t hexTextLength(size_t from, size_t to) {
    auto blanksBefore = [](size_t k) { return k > 0 ? (k - 1) / 4 : 0; };
    return 2 * (to - from) + blanksBefore(to) - blanksBefore(from);
}

// Writes the bytes from..to-1 of a block as their text at w; returns the end.
char* writeHex(char* w, const uint8_t* p, size_t k, size_t to) {
    auto pair = [&](size_t i) {
        std::memcpy(w, kHexPairs[p[i]].data(), 2);
        w += 2;
    };
    for (; k < to && (k == 0 || (k & 3) != 0); ++k) pair(k);  // the group already begun
    for (; k + 4 <= to; k += 4) {
        *w++ = ' ';
        pair(k), pair(k + 1), pair(k + 2), pair(k + 3);
    }
    if (k < to) {
        *w++ = ' ';
        for (; k < to; ++k) pair(k);
    }
    return w;
}

// The text being written: either all of it in memory, or pieces handed to a sink.
class TextOut {
  public:
    static constexpr size_t kPiece = size_t{1} << 20;
    explicit TextOut(const PlistTextSink* sink = nullptr) : sink_(sink) {
        if (sink_) text.reserve(2 * kPiece);
    }
    std::string text;
    bool failed = false;

    // With a sink, passes on the text once a piece has gathered.
    void piece() {
        if (sink_ && text.size() >= kPiece) flush();
    }
    void flush() {
        if (sink_ && !failed && !text.empty() && !(*sink_)(text)) failed = true;
        text.clear();
    }
    bool streaming() const { return sink_ != nullptr; }

  private:
    const PlistTextSink* sink_;
};

void appendData(TextOut& out, const Data& d) {
    const uint8_t* p = d.bytes();
    const size_t n = d.length();
    // Streamed, a block goes out a slice at a time so its text is never held whole.
    const size_t slice = out.streaming() ? TextOut::kPiece / 4 : std::max<size_t>(n, 1);
    out.text.push_back('<');
    for (size_t k = 0; k < n && !out.failed; k += slice) {
        const size_t to = std::min(n, k + slice);
        const size_t start = out.text.size();
        out.text.resize(start + hexTextLength(k, to));
        writeHex(out.text.data() + start, p, k, to);
        out.piece();
    }
    out.text.push_back('>');
}

// Bytes a value will take, roughly, so big documents are written without regrowing.
size_t estimateSize(const PlistValue& v) {
    switch (v.kind()) {
        case PlistValue::Kind::String: return v.string()->size() + 8;
        case PlistValue::Kind::Data: return v.data()->length() * 9 / 4 + 4;
        case PlistValue::Kind::Array: {
            size_t n = 4;
            for (const auto& e : *v.array()) n += estimateSize(e) + 8;
            return n;
        }
        case PlistValue::Kind::Dictionary: {
            size_t n = 4;
            for (const auto& [k, e] : *v.dictionary()) n += k.size() + estimateSize(e) + 12;
            return n;
        }
    }
    return 0;
}

void appendIndent(std::string& out, int level) { out.append(static_cast<size_t>(level) * 4, ' '); }

// The key as the parser will read it back: a byte that is not part of valid UTF-8 is written
// as its Latin-1 character, which reads back as that character's UTF-8. Empty when the key
// is valid UTF-8 already (it reads back as itself).
std::string keyAsReadBack(std::string_view key) {
    size_t i = 0;
    while (i < key.size()) {
        const size_t at = i;
        const uint32_t cp = nextCodePoint(key, i);
        if (cp >= 0x80 && i == at + 1) {
            std::string out(key.substr(0, at));
            for (size_t k = at; k < key.size();) appendUtf8(out, nextCodePoint(key, k));
            return out;
        }
    }
    return {};
}

// A dictionary's entries in the order the parser's map will hold them once the text is read
// back, so that writing what was read gives the same text again. Keys that read back alike
// would come back as one entry, so only one of them is written.
template <typename Entry>
void forEachEntryAsReadBack(const PlistValue::Dictionary& d, const Entry& entry) {
    std::vector<std::pair<std::string, PlistValue::Dictionary::const_iterator>> changed;
    for (auto it = d.begin(); it != d.end(); ++it)
        if (std::string back = keyAsReadBack(it->first); !back.empty()) changed.emplace_back(std::move(back), it);
    if (changed.empty()) {
        for (const auto& [key, e] : d) entry(key, e);
        return;
    }
    std::vector<std::pair<std::string_view, PlistValue::Dictionary::const_iterator>> order;
    order.reserve(d.size());
    size_t next = 0;
    for (auto it = d.begin(); it != d.end(); ++it) {
        if (next < changed.size() && changed[next].second == it)
            order.emplace_back(changed[next++].first, it);
        else
            order.emplace_back(it->first, it);
    }
    // Among keys that read back alike: the one that reads back as itself, else the first of
    // them in byte order.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t k = 0; k < order.size();) {
        size_t end = k + 1;
        while (end < order.size() && order[end].first == order[k].first) ++end;
        size_t pick = k;
        for (size_t j = k; j < end; ++j)
            if (order[j].first == order[j].second->first) pick = j;
        entry(order[pick].second->first, order[pick].second->second);
        k = end;
    }
}

void appendValue(TextOut& out, const PlistValue& v, int level);

void appendEntry(TextOut& out, std::string_view key, const PlistValue& e, int level) {
    appendIndent(out.text, level + 1);
    appendString(out.text, key);
    out.text += " = ";
    appendValue(out, e, level + 1);
    out.text += ";\n";
    out.piece();
}

void appendValue(TextOut& out, const PlistValue& v, int level) {
    switch (v.kind()) {
        case PlistValue::Kind::String: appendString(out.text, *v.string()); break;
        case PlistValue::Kind::Data: appendData(out, *v.data()); break;
        case PlistValue::Kind::Array: {
            const auto& a = *v.array();
            if (a.empty()) {
                out.text += "()";
                break;
            }
            out.text += "(\n";
            for (size_t k = 0; k < a.size(); ++k) {
                appendIndent(out.text, level + 1);
                appendValue(out, a[k], level + 1);
                out.text += k + 1 < a.size() ? ",\n" : "\n";
                out.piece();
            }
            appendIndent(out.text, level);
            out.text += ")";
            break;
        }
        case PlistValue::Kind::Dictionary: {
            const auto& d = *v.dictionary();
            if (d.empty()) {
                out.text += "{}";
                break;
            }
            out.text += "{\n";
            forEachEntryAsReadBack(d, [&](std::string_view key, const PlistValue& e) {
                appendEntry(out, key, e, level);
            });
            appendIndent(out.text, level);
            out.text += "}";
            break;
        }
    }
}

}  // namespace

std::string quotePlistString(std::string_view s) {
    std::string out;
    appendString(out, s);
    return out;
}

std::string writePlist(const PlistValue& value) {
    TextOut out;
    out.text.reserve(estimateSize(value) + 16);
    appendValue(out, value, 0);
    if (value.isArray() || value.isDictionary()) out.text.push_back('\n');
    return std::move(out.text);
}

bool writePlist(const PlistValue& value, const PlistLaterValues& later, const PlistTextSink& sink) {
    TextOut out(&sink);
    const PlistValue::Dictionary* d = value.dictionary();
    if (!d || later.empty()) {
        appendValue(out, value, 0);
        if (value.isArray() || value.isDictionary()) out.text.push_back('\n');
        out.flush();
        return !out.failed;
    }
    // Both maps walked in key order, as one dictionary.
    out.text += "{\n";
    auto a = d->begin();
    auto b = later.begin();
    while ((a != d->end() || b != later.end()) && !out.failed) {
        if (b == later.end() || (a != d->end() && a->first < b->first)) {
            appendEntry(out, a->first, a->second, 0);
            ++a;
            continue;
        }
        if (a != d->end() && a->first == b->first) ++a;
        appendEntry(out, b->first, b->second(), 0);
        ++b;
    }
    out.text += "}\n";
    out.flush();
    return !out.failed;
}

// [SECTION] parser -------------------------------------------------------------------------

namespace {

constexpr std::array<int8_t, 256> makeHexTable() {
    std::array<int8_t, 256> t{};
    for (auto& e : t) e = -1;
    for (int c = '0'; c <= '9'; ++c) t[c] = static_cast<int8_t>(c - '0');
    for (int c = 'a'; c <= 'f'; ++c) t[c] = static_cast<int8_t>(c - 'a' + 10);
    for (int c = 'A'; c <= 'F'; ++c) t[c] = static_cast<int8_t>(c - 'A' + 10);
    return t;
}
constexpr std::array<int8_t, 256> kHexValue = makeHexTable();

// Eight hex digits at s as the four bytes they spell, into `out`; false (nothing written)
// when one of them is no hex digit. Every character is tested and converted side by side
// in one 64-bit word: a byte lookup per character is what made reading notes slow.
inline bool decodeGroup(const char* s, uint8_t* out) {
    constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
    uint64_t x;
    std::memcpy(&x, s, 8);
    if (x & kHigh) return false;
    const uint64_t y = x | (0x20 * kOnes);  // letters to lower case; digits keep their code
    // The top bit of each byte says whether it is at or above a character (no byte carries,
    // every byte being below 0x80).
    auto atLeast = [y](unsigned char c) { return (y + (0x80 - c) * kOnes) & kHigh; };
    const uint64_t digit = atLeast('0') & ~atLeast('9' + 1);
    const uint64_t letter = atLeast('a') & ~atLeast('f' + 1);
    if ((digit | letter) != kHigh) return false;
    const uint64_t nibbles = (y & (0x0F * kOnes)) + (letter >> 7) * 9;
    // Bytes c0 c1 .. c7 (c0 lowest) to (c0 << 4 | c1), (c2 << 4 | c3), ...
    const uint64_t pairs =
        ((nibbles & 0x00FF00FF00FF00FFull) << 4) | ((nibbles >> 8) & 0x00FF00FF00FF00FFull);
    const uint64_t quads = (pairs | (pairs >> 8)) & 0x0000FFFF0000FFFFull;
    const auto bytes = static_cast<uint32_t>(quads | (quads >> 16));
    std::memcpy(out, &bytes, 4);
    return true;
}

#if defined(__x86_64__)
// Four groups of eight hex digits and a blank (36 characters from s, the writer's layout)
// as the sixteen bytes they spell, into `out`; false (nothing written) when one of the 32
// digits is no hex digit or a blank is missing. Sixteen digits a vector step.
__attribute__((target("ssse3"))) bool decodeFourGroups(const char* s, uint8_t* out) {
    if (s[8] != ' ' || s[17] != ' ' || s[26] != ' ' || s[35] != ' ') return false;
    auto two = [s](int a, int b) {
        return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + a)),
                                  _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + b)));
    };
    const __m128i v[2] = {two(0, 9), two(18, 27)};
    __m128i words[2];
    for (int k = 0; k < 2; ++k) {
        const __m128i c = v[k];
        const __m128i lower = _mm_or_si128(c, _mm_set1_epi8(0x20));
        const __m128i digit =
            _mm_and_si128(_mm_cmpgt_epi8(c, _mm_set1_epi8('0' - 1)), _mm_cmplt_epi8(c, _mm_set1_epi8('9' + 1)));
        const __m128i letter = _mm_and_si128(_mm_cmpgt_epi8(lower, _mm_set1_epi8('a' - 1)),
                                             _mm_cmplt_epi8(lower, _mm_set1_epi8('f' + 1)));
        if (_mm_movemask_epi8(_mm_or_si128(digit, letter)) != 0xFFFF) return false;
        const __m128i nibbles = _mm_add_epi8(_mm_and_si128(c, _mm_set1_epi8(0x0F)),
                                             _mm_and_si128(letter, _mm_set1_epi8(9)));
        // Each pair of nibbles (first, second) to first * 16 + second.
        words[k] = _mm_maddubs_epi16(nibbles, _mm_set1_epi16(0x0110));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(words[0], words[1]));
    return true;
}
const bool kDecodeVectors = __builtin_cpu_supports("ssse3");

// Eight groups of eight hex digits and a blank (72 characters from s) as the 32 bytes they
// spell, into `out`, as decodeFourGroups does four; thirty-two digits a vector step.
__attribute__((target("avx2"))) bool decodeEightGroups(const char* s, uint8_t* out) {
    if (((s[8] ^ ' ') | (s[17] ^ ' ') | (s[26] ^ ' ') | (s[35] ^ ' ') | (s[44] ^ ' ') | (s[53] ^ ' ') |
         (s[62] ^ ' ') | (s[71] ^ ' ')) != 0)
        return false;
    __m256i v[2];
    for (int k = 0; k < 2; ++k) {
        const char* g = s + 36 * k;
        const __m128i low = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(g)),
                                               _mm_loadl_epi64(reinterpret_cast<const __m128i*>(g + 9)));
        const __m128i high = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(g + 18)),
                                                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(g + 27)));
        v[k] = _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
    }
    __m256i words[2];
    __m256i hex = _mm256_set1_epi8(-1);
    for (int k = 0; k < 2; ++k) {
        const __m256i c = v[k];
        const __m256i lower = _mm256_or_si256(c, _mm256_set1_epi8(0x20));
        const __m256i digit = _mm256_and_si256(_mm256_cmpgt_epi8(c, _mm256_set1_epi8('0' - 1)),
                                               _mm256_cmpgt_epi8(_mm256_set1_epi8('9' + 1), c));
        const __m256i letter = _mm256_and_si256(_mm256_cmpgt_epi8(lower, _mm256_set1_epi8('a' - 1)),
                                                _mm256_cmpgt_epi8(_mm256_set1_epi8('f' + 1), lower));
        hex = _mm256_and_si256(hex, _mm256_or_si256(digit, letter));
        const __m256i nibbles = _mm256_add_epi8(_mm256_and_si256(c, _mm256_set1_epi8(0x0F)),
                                                _mm256_and_si256(letter, _mm256_set1_epi8(9)));
        words[k] = _mm256_maddubs_epi16(nibbles, _mm256_set1_epi16(0x0110));
    }
    if (_mm256_movemask_epi8(hex) != -1) return false;
    // The pack works within each half: groups 0-1, 4-5, 2-3, 6-7 in that order, put back.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                        _mm256_permute4x64_epi64(_mm256_packus_epi16(words[0], words[1]), 0xD8));
    return true;
}
const bool kDecodeWideVectors = __builtin_cpu_supports("avx2");
#endif

constexpr bool isSpace(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// One run of data text decoded: hex digits (white space between them ignored) go into
// `into` (at most `room` bytes), up to '>' or a character data cannot hold.
// `high` carries a digit waiting for its partner from one run to the next.
struct HexRun {
    enum Stop { More, End, Bad };
    size_t used = 0;   // characters taken
    size_t bytes = 0;  // bytes made
    Stop stop = More;
};

HexRun decodeHex(const char* s, size_t n, uint8_t* into, size_t room, int& high) {
    size_t i = 0, b = 0;
    while (i < n && b < room) {
        // Whole groups of eight digits and a blank, as the writer puts them: eight or four at
        // a time where the processor has the instructions, then one at a time.
#if defined(__x86_64__)
        if (kDecodeWideVectors)
            while (high < 0 && i + 72 <= n && b + 32 <= room && decodeEightGroups(s + i, into + b)) {
                b += 32;
                i += 72;
            }
        if (kDecodeVectors)
            while (high < 0 && i + 36 <= n && b + 16 <= room && decodeFourGroups(s + i, into + b)) {
                b += 16;
                i += 36;
            }
#endif
        while (high < 0 && i + 9 <= n && b + 4 <= room && s[i + 8] == ' ' && decodeGroup(s + i, into + b)) {
            b += 4;
            i += 9;
        }
        if (b >= room) break;
        if (i >= n) break;
        const auto c = static_cast<unsigned char>(s[i]);
        const int v = kHexValue[c];
        if (v >= 0) {
            if (high < 0) {
                high = v;
            } else {
                into[b] = static_cast<uint8_t>((high << 4) | v);
                ++b;
                high = -1;
            }
        } else if (c == '>') {
            return {i, b, HexRun::End};
        } else if (!isSpace(c)) {
            return {i, b, HexRun::Bad};
        }
        ++i;
    }
    return {i, b, HexRun::More};
}

#if defined(__x86_64__)
// The whole steps of countHex, 32 characters each: hex digits and blanks only. Returns the
// characters taken.
__attribute__((target("avx2"))) size_t countHexAvx2(const char* s, size_t n, uint64_t& digits) {
    const __m256i belowZero = _mm256_set1_epi8('0' - 1), aboveNine = _mm256_set1_epi8('9' + 1);
    const __m256i belowA = _mm256_set1_epi8('a' - 1), aboveF = _mm256_set1_epi8('f' + 1);
    const __m256i blank = _mm256_set1_epi8(' '), lowerCase = _mm256_set1_epi8(0x20);
    __m256i counted = _mm256_setzero_si256();  // four running sums of the digits seen
    size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        const __m256i digit =
            _mm256_and_si256(_mm256_cmpgt_epi8(c, belowZero), _mm256_cmpgt_epi8(aboveNine, c));
        const __m256i lower = _mm256_or_si256(c, lowerCase);
        const __m256i letter =
            _mm256_and_si256(_mm256_cmpgt_epi8(lower, belowA), _mm256_cmpgt_epi8(aboveF, lower));
        const __m256i hex = _mm256_or_si256(digit, letter);
        if (static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_or_si256(hex, _mm256_cmpeq_epi8(c, blank)))) !=
            0xFFFFFFFFu)
            break;
        counted = _mm256_add_epi64(counted, _mm256_sad_epu8(_mm256_abs_epi8(hex), _mm256_setzero_si256()));
    }
    alignas(32) uint64_t sums[4];
    _mm256_store_si256(reinterpret_cast<__m256i*>(sums), counted);
    digits += sums[0] + sums[1] + sums[2] + sums[3];
    return i;
}
const bool kCountAvx2 = __builtin_cpu_supports("avx2");
#endif

// Counts the hex digits of a run of data text (checking it the way decodeHex does, without
// decoding), up to '>' or a character data cannot hold; 16 or 32 characters a step where
// the processor has the instructions for it.
HexRun countHex(const char* s, size_t n, uint64_t& digits) {
    size_t i = 0;
    while (i < n) {
#if defined(__x86_64__)
        if (kCountAvx2) i += countHexAvx2(s + i, n - i, digits);
        const __m128i belowZero = _mm_set1_epi8('0' - 1), aboveNine = _mm_set1_epi8('9' + 1);
        const __m128i belowA = _mm_set1_epi8('a' - 1), aboveF = _mm_set1_epi8('f' + 1);
        const __m128i blank = _mm_set1_epi8(' '), lowerCase = _mm_set1_epi8(0x20), one = _mm_set1_epi8(1);
        __m128i counted = _mm_setzero_si128();  // two running sums of the digits seen
        for (; i + 16 <= n; i += 16) {
            const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            const __m128i digit = _mm_and_si128(_mm_cmpgt_epi8(c, belowZero), _mm_cmplt_epi8(c, aboveNine));
            const __m128i lower = _mm_or_si128(c, lowerCase);
            const __m128i letter =
                _mm_and_si128(_mm_cmpgt_epi8(lower, belowA), _mm_cmplt_epi8(lower, aboveF));
            const __m128i hex = _mm_or_si128(digit, letter);
            if (_mm_movemask_epi8(_mm_or_si128(hex, _mm_cmpeq_epi8(c, blank))) != 0xFFFF) break;
            counted = _mm_add_epi64(counted, _mm_sad_epu8(_mm_and_si128(hex, one), _mm_setzero_si128()));
        }
        digits += static_cast<uint64_t>(_mm_cvtsi128_si64(counted)) +
                  static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(counted, counted)));
#endif
        // Anything else (the end, other white space, a fault) a character at a time.
        for (const size_t stop = std::min(n, i + 16); i < stop; ++i) {
            const auto c = static_cast<unsigned char>(s[i]);
            if (kHexValue[c] >= 0)
                ++digits;
            else if (c == '>')
                return {i, 0, HexRun::End};
            else if (!isSpace(c))
                return {i, 0, HexRun::Bad};
        }
    }
    return {i, 0, HexRun::More};
}

constexpr size_t kReadChunk = size_t{1} << 20;
// How far apart the marks of a block left in a file are, at least.
constexpr uint64_t kMarkApart = uint64_t{1} << 20;
// The same for an array, and how much of it is parsed before the rest is counted side by
// side: its decimal elements are slower to read than hex digits, so a read of one piece
// between two marks takes longer than a block's.
constexpr uint64_t kArrayMarkApart = uint64_t{1} << 16;
// What one read of a large block's text takes at a time: small enough to stay in the
// processor's cache for the count or decode that follows.
constexpr size_t kReadPiece = size_t{1} << 17;
constexpr size_t kMaxReadThreads = 16;

ssize_t readAt(int fd, char* into, size_t length, uint64_t offset) {
    for (;;) {
        const ssize_t n = ::pread(fd, into, length, static_cast<off_t>(offset));
        if (n >= 0 || errno != EINTR) return n;
    }
}

// An array's text counted side by side is taken only where it is plain: words (numbers and
// other unquoted strings), white space and commas. Anything else (a quote, a comment, a
// nested value, the closing parenthesis) is left to the parser, which reads it and names
// any fault as it would anyway.
enum PlainKind : uint8_t { kPlainSpace, kPlainWord, kPlainComma, kPlainOther };
constexpr std::array<uint8_t, 256> makePlainTable() {
    std::array<uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c) {
        const auto u = static_cast<unsigned char>(c);
        t[u] = isSpace(u) ? kPlainSpace : u == ',' ? kPlainComma : kUnquoted[u] && u != '/' ? kPlainWord : kPlainOther;
    }
    return t;
}
constexpr std::array<uint8_t, 256> kPlain = makePlainTable();

// The plain text between two commas (or a piece's text before its first or after its last):
// how many runs of word characters it holds and whether it begins and ends inside one, so
// that the halves of an element that a piece boundary cuts join into one.
struct PlainSegment {
    uint64_t words = 0;
    bool empty = true, startsInWord = false, endsInWord = false;
};

PlainSegment joined(const PlainSegment& a, const PlainSegment& b) {
    if (a.empty) return b;
    if (b.empty) return a;
    return {a.words + b.words - (a.endsInWord && b.startsInWord ? 1 : 0), false, a.startsInWord, b.endsInWord};
}

#if defined(__x86_64__)
// 64 characters of an array's text as bit masks (added to the three given, zero) of its white
// space (blanks, tabs, line breaks), commas and the word characters of decimal numbers
// (digits, signs, points). False where any other character is among them: it is in none.
__attribute__((target("avx2"))) bool plainMasks(const char* s, uint64_t& space, uint64_t& comma,
                                                uint64_t& word) {
    for (int half = 0; half < 2; ++half) {
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 32 * half));
        // (A lambda would not take this function's target.)
#define XELO_IS(k) _mm256_cmpeq_epi8(c, _mm256_set1_epi8(k))
        const __m256i digit = _mm256_and_si256(_mm256_cmpgt_epi8(c, _mm256_set1_epi8('0' - 1)),
                                               _mm256_cmpgt_epi8(_mm256_set1_epi8('9' + 1), c));
        const __m256i w = _mm256_or_si256(_mm256_or_si256(digit, XELO_IS('-')),
                                          _mm256_or_si256(XELO_IS('+'), XELO_IS('.')));
        const __m256i b = _mm256_or_si256(_mm256_or_si256(XELO_IS(' '), XELO_IS('\n')),
                                          _mm256_or_si256(XELO_IS('\t'), XELO_IS('\r')));
        const int shift = 32 * half;
        word |= uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(w))} << shift;
        comma |= uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(XELO_IS(',')))} << shift;
#undef XELO_IS
        space |= uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(b))} << shift;
    }
    return (space | comma | word) == ~uint64_t{0};
}
const bool kScanVectors = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2");
#endif

// A megabyte of an array's text counted side by side, up to where it stops being plain.
struct PlainPiece {
    static constexpr size_t kNone = SIZE_MAX;
    PlainSegment head;  // before the first comma
    PlainSegment open;  // since the last comma (all of it while there is none)
    uint64_t commas = 0;  // each ends an element of one word (the head's is checked on joining)
    size_t firstComma = kNone, lastComma = kNone;  // offsets in the piece
    // Past the first comma after every kArrayMarkApart of the piece but the first: (offset in
    // the piece, commas up to it).
    std::vector<std::pair<size_t, uint64_t>> marks;
    size_t nextMark = kArrayMarkApart;
    size_t scanned = 0;
    bool cut = false;  // the plain text ends in the piece

    // Takes the next `n` characters of the piece; false once the plain text ends.
    bool scan(const char* text, size_t n) {
        // The state in locals: the text is chars, which may alias any member, so stores to
        // the members would be reloaded after every character.
        PlainSegment seg = open;
        uint64_t count = commas;
        size_t first = firstComma, last = lastComma, next = nextMark;
        bool more = true;
        for (size_t j = 0; j < n && more;) {
#if defined(__x86_64__)
            // Past the first comma, 64 characters a step where they are plainly in order.
            if (kScanVectors && first != kNone)
                while (j + 64 <= n && vectorBlock(text + j, scanned + j, seg, count, last, next)) j += 64;
#endif
            // At least the next 64 characters one at a time, where the step could not take them.
            for (const size_t stop = std::min(n, j + 64); j < stop; ++j) {
                const uint8_t kind = kPlain[static_cast<unsigned char>(text[j])];
                if (kind == kPlainComma) {
                    if (first == kNone) {
                        head = seg;
                        first = scanned + j;
                    } else if (seg.words != 1) {
                        // An empty or two-word element: the parser reads it from the last comma.
                        more = false;
                        break;
                    }
                    last = scanned + j;
                    ++count;
                    seg = {};
                    if (last >= next) {
                        if (count > 1) marks.emplace_back(last + 1, count);
                        next = last + kArrayMarkApart;
                    }
                } else if (kind == kPlainOther) {
                    more = false;
                    break;
                } else {
                    // Without a branch on word or space: they alternate every few characters.
                    const bool word = kind == kPlainWord;
                    seg.words += word && !seg.endsInWord;
                    seg.startsInWord = seg.startsInWord || (seg.empty && word);
                    seg.endsInWord = word;
                    seg.empty = false;
                }
            }
        }
        open = seg;
        commas = count;
        firstComma = first;
        lastComma = last;
        nextMark = next;
        if (!more) {
            cut = true;
            return false;
        }
        scanned += n;
        return true;
    }

#if defined(__x86_64__)
    // 64 characters at `at` in the piece, past its first comma, taken as the loop above would
    // take them one at a time. False, nothing changed, unless they are only the characters
    // of decimal numbers, white space and commas, with word starts and commas alternating
    // (every element one word), ending with at most one word since the last comma.
    __attribute__((target("avx2,bmi2"))) bool vectorBlock(const char* s, size_t at, PlainSegment& seg,
                                                          uint64_t& count, size_t& last, size_t& next) {
        uint64_t space = 0, comma = 0, word = 0;
        if (seg.words > 1 || !plainMasks(s, space, comma, word)) return false;
        const uint64_t before = !seg.empty && seg.endsInWord ? 1 : 0;  // the character before was a word's
        const uint64_t starts = word & ~((word << 1) | before);
        const uint64_t events = starts | comma;
        const int n = __builtin_popcountll(events);
        // After a word a comma is due first, after a comma a word.
        const uint64_t pattern = seg.words == 1 ? 0x5555555555555555u : 0xAAAAAAAAAAAAAAAAu;
        if (_pext_u64(comma, events) != (n == 64 ? pattern : pattern & ((uint64_t{1} << n) - 1)))
            return false;
        if (comma == 0) {
            seg.words += static_cast<uint64_t>(__builtin_popcountll(starts));
            seg.startsInWord = seg.startsInWord || (seg.empty && (word & 1) != 0);
            seg.empty = false;
            seg.endsInWord = (word >> 63) != 0;
            return true;
        }
        // The first comma at or past the next mark's place (marks lie far further apart
        // than 64 characters: one at most here).
        if (next <= at + 63) {
            const uint64_t due = comma & (~uint64_t{0} << (next > at ? next - at : 0));
            if (due != 0) {
                const int p = __builtin_ctzll(due);
                const uint64_t upTo = p == 63 ? ~uint64_t{0} : (uint64_t{2} << p) - 1;
                const uint64_t counted = count + static_cast<uint64_t>(__builtin_popcountll(comma & upTo));
                if (counted > 1) marks.emplace_back(at + static_cast<size_t>(p) + 1, counted);
                next = at + static_cast<size_t>(p) + kArrayMarkApart;
            }
        }
        count += static_cast<uint64_t>(__builtin_popcountll(comma));
        const int h = 63 - __builtin_clzll(comma);
        last = at + static_cast<size_t>(h);
        if (h == 63) {
            seg = {};
        } else {
            seg.words = static_cast<uint64_t>(__builtin_popcountll(starts >> (h + 1)));
            seg.empty = false;
            seg.startsInWord = ((word >> (h + 1)) & 1) != 0;
            seg.endsInWord = (word >> 63) != 0;
        }
        return true;
    }
#endif
};

// The parser's view of its text: positions count from the start of the text.
class TextSource {
  public:
    // Whether large blocks left in the file are counted side by side (countLeftBlock).
    static constexpr bool kCountsSideBySide = false;
    explicit TextSource(std::string_view text) : s_(text) {}
    bool has(size_t p) { return p < s_.size(); }
    char at(size_t p) const { return s_[p]; }
    std::string_view view(size_t from, size_t to) const { return s_.substr(from, to - from); }
    // The text from p on that is at hand without reading further.
    std::string_view rest(size_t p) const { return s_.substr(p); }
    size_t size() const { return s_.size(); }
    void release(size_t) {}
    bool readFailed() const { return false; }
    size_t lineOf(size_t p) const {
        return 1 + static_cast<size_t>(std::count(
                       s_.begin(), s_.begin() + static_cast<std::ptrdiff_t>(std::min(p, s_.size())), '\n'));
    }

  private:
    std::string_view s_;
};

// A file read a piece at a time; the text before the last released position may be dropped.
class FileSource {
  public:
    static constexpr bool kCountsSideBySide = true;
    // `chunk`: how much one read takes (a reader of one piece of a large array, one of
    // several at once, takes less).
    FileSource(int fd, uint64_t size, size_t chunk = kChunk) : fd_(fd), size_(size), chunk_(chunk) {}
    // The file's length when it was opened.
    uint64_t size() const { return size_; }
    // Reads up to `length` characters from `at` into `into`, for any thread; the count read,
    // 0 at the end of the file, negative on a fault.
    ssize_t readInto(char* into, size_t length, uint64_t at) const { return readAt(fd_, into, length, at); }
    bool has(size_t p) {
        while (p >= base_ + buf_.size())
            if (!more()) return false;
        return true;
    }
    char at(size_t p) const { return buf_[p - base_]; }
    std::string_view view(size_t from, size_t to) const {
        return std::string_view(buf_).substr(from - base_, to - from);
    }
    std::string_view rest(size_t p) const { return std::string_view(buf_).substr(p - base_); }
    void release(size_t p) { keep_ = std::max(keep_, p); }
    bool readFailed() const { return failed_; }
    // Only for a fault: the dropped text is read again to count its lines.
    size_t lineOf(size_t p) const {
        size_t lines = 1;
        std::vector<char> chunk(kChunk);
        for (uint64_t at = 0; at < p;) {
            const ssize_t n = readAt(fd_, chunk.data(), std::min<uint64_t>(kChunk, p - at), at);
            if (n <= 0) break;
            lines += static_cast<size_t>(std::count(chunk.begin(), chunk.begin() + n, '\n'));
            at += static_cast<uint64_t>(n);
        }
        return lines;
    }

  private:
    static constexpr size_t kChunk = size_t{1} << 20;
    bool more() {
        if (eof_) return false;
        if (keep_ >= base_ + buf_.size()) {
            // Everything held is released (a block counted side by side may have been
            // passed): the next read starts where the parse goes on.
            buf_.clear();
            base_ = keep_;
        } else if (keep_ > base_) {
            buf_.erase(0, keep_ - base_);
            base_ = keep_;
        }
        const size_t old = buf_.size();
        buf_.resize(old + chunk_);
        const ssize_t n = readAt(fd_, buf_.data() + old, chunk_, base_ + old);
        if (n <= 0) {
            failed_ = n < 0;
            eof_ = true;
            buf_.resize(old);
            return false;
        }
        buf_.resize(old + static_cast<size_t>(n));
        return true;
    }
    int fd_;
    uint64_t size_;
    size_t chunk_;
    std::string buf_;
    size_t base_ = 0, keep_ = 0;
    bool eof_ = false, failed_ = false;
};

// Where this thread reads a piece of a large block's text (the workers and the caller each
// read into their own).
char* readBuffer() {
    thread_local std::unique_ptr<char[]> buffer(new char[kReadPiece]);
    return buffer.get();
}

// Deep enough for any real document; keeps hostile input from exhausting the stack.
constexpr int kMaxDepth = 200;

template <class Source>
class Parser {
  public:
    Parser(Source& source, const std::function<bool(std::string_view)>* leaveInFile = nullptr,
           PlistDataLeftInFile* left = nullptr, std::function<WorkerPool*()> pool = {},
           const std::function<void(double)>* progress = nullptr)
        : src_(source), leaveInFile_(leaveInFile), left_(left), pool_(std::move(pool)), progress_(progress) {}

    std::optional<PlistValue> parseDocument() {
        skipSpace();
        if (failed_) return std::nullopt;
        if (!src_.has(pos_)) return fail(src_.readFailed() ? "the text could not be read" : "empty text");
        auto v = parseValue(0);
        if (!v) return std::nullopt;
        skipSpace();
        if (failed_) return std::nullopt;
        if (src_.has(pos_)) return fail("unexpected text after the value");
        if (src_.readFailed()) return fail("the text could not be read");
        return v;
    }

    PlistParseError error() const {
        PlistParseError e;
        e.message = message_;
        e.line = src_.lineOf(errorPos_);
        return e;
    }

  private:
    std::nullopt_t fail(const char* why) {
        if (!failed_) {
            failed_ = true;
            message_ = why;
            errorPos_ = pos_;
        }
        return std::nullopt;
    }

    // White space and both comment forms.
    void skipSpace() {
        while (src_.has(pos_)) {
            src_.release(pos_);
            char c = src_.at(pos_);
            if (isSpace(static_cast<unsigned char>(c))) {
                // The whole run of white space at hand at once: an older note's sample
                // arrays are mostly the line breaks and indents between their numbers.
                const std::string_view rest = src_.rest(pos_);
                size_t run = 1;
                while (run < rest.size() && isSpace(static_cast<unsigned char>(rest[run]))) ++run;
                pos_ += run;
            } else if (c == '/' && src_.has(pos_ + 1) && src_.at(pos_ + 1) == '/') {
                while (src_.has(pos_) && src_.at(pos_) != '\n' && src_.at(pos_) != '\r') ++pos_;
            } else if (c == '/' && src_.has(pos_ + 1) && src_.at(pos_ + 1) == '*') {
                size_t end = pos_ + 2;
                while (src_.has(end + 1) && !(src_.at(end) == '*' && src_.at(end + 1) == '/')) ++end;
                if (!src_.has(end + 1)) {
                    fail("unterminated comment");
                    return;
                }
                pos_ = end + 2;
            } else {
                return;
            }
        }
    }

    std::optional<PlistValue> parseValue(int depth) {
        if (depth > kMaxDepth) return fail("nesting too deep");
        if (!src_.has(pos_)) return fail("unexpected end of text");
        src_.release(pos_);
        char c = src_.at(pos_);
        if (c == '{') return parseDictionary(depth);
        if (c == '(') return parseArray(depth);
        if (c == '<') return parseData(false);
        if (c == '"') return parseQuoted();
        if (kUnquoted[static_cast<unsigned char>(c)]) return parseUnquoted();
        return fail("unexpected character");
    }

    std::optional<PlistValue> parseDictionary(int depth) {
        ++pos_;
        PlistValue::Dictionary d;
        for (;;) {
            skipSpace();
            if (failed_) return std::nullopt;
            if (!src_.has(pos_)) return fail("unterminated dictionary");
            if (src_.at(pos_) == '}') {
                ++pos_;
                return PlistValue(std::move(d));
            }
            std::optional<PlistValue> key;
            if (src_.at(pos_) == '"')
                key = parseQuoted();
            else if (kUnquoted[static_cast<unsigned char>(src_.at(pos_))])
                key = parseUnquoted();
            else
                return fail("dictionary key expected");
            if (!key) return std::nullopt;
            skipSpace();
            if (failed_) return std::nullopt;
            if (!src_.has(pos_) || src_.at(pos_) != '=') return fail("'=' expected after a dictionary key");
            ++pos_;
            skipSpace();
            if (failed_) return std::nullopt;
            // A large block or array of the top level may stay in the file.
            const char opener = depth == 0 && leaveInFile_ && src_.has(pos_) ? src_.at(pos_) : '\0';
            const bool leave = (opener == '<' || opener == '(') && (*leaveInFile_)(*key->string());
            auto value = !leave ? parseValue(depth + 1) : opener == '<' ? parseData(true) : parseArrayLeft(depth);
            if (!value) return std::nullopt;
            if (depth == 0 && left_) {
                if (leave)
                    left_->insert_or_assign(*key->string(), lastLeft_);
                else
                    left_->erase(*key->string());
            }
            d.insert_or_assign(std::move(*key->string()), std::move(*value));
            skipSpace();
            if (failed_) return std::nullopt;
            if (src_.has(pos_) && src_.at(pos_) == ';') {
                ++pos_;
            } else if (!src_.has(pos_) || src_.at(pos_) != '}') {
                return fail("';' expected after a dictionary entry");
            }
        }
    }

    std::optional<PlistValue> parseArray(int depth) {
        ++pos_;
        PlistValue::Array a;
        for (;;) {
            skipSpace();
            if (failed_) return std::nullopt;
            if (!src_.has(pos_)) return fail("unterminated array");
            if (src_.at(pos_) == ')') {
                ++pos_;
                return PlistValue(std::move(a));
            }
            auto value = parseValue(depth + 1);
            if (!value) return std::nullopt;
            a.push_back(std::move(*value));
            skipSpace();
            if (failed_) return std::nullopt;
            if (src_.has(pos_) && src_.at(pos_) == ',') {
                ++pos_;
            } else if (!src_.has(pos_) || src_.at(pos_) != ')') {
                return fail("',' expected between array elements");
            }
        }
    }

    // An array of the top level that stays in the file: each element is checked and let go,
    // so the text of a large one is never held whole (lastLeft_ says where it is, with a mark
    // past a comma about every quarter megabyte). Past its first marks, long runs of plain
    // elements (an older note's numbers) are counted side by side.
    std::optional<PlistValue> parseArrayLeft(int depth) {
        const size_t open = pos_++;
        uint64_t count = 0;
        std::vector<std::pair<uint64_t, uint64_t>> marks;
        size_t marked = open, serialFrom = open;
        for (;;) {
            skipSpace();
            if (failed_) return std::nullopt;
            if (!src_.has(pos_)) return fail("unterminated array");
            if (src_.at(pos_) == ')') {
                ++pos_;
                break;
            }
            // Here an element is due (the ')' was not): the count side by side starts in step.
            if (pool_ && pos_ - serialFrom > kArrayMarkApart && countSideBySide()) {
                countPlainElements(count, marks, marked);
                serialFrom = pos_;
                continue;
            }
            if (std::string_view word; !plainElement(word) && !parseValue(depth + 1)) return std::nullopt;
            ++count;
            skipSpace();
            if (failed_) return std::nullopt;
            if (src_.has(pos_) && src_.at(pos_) == ',') {
                ++pos_;
                if (pos_ - marked >= kArrayMarkApart) marks.emplace_back(marked = pos_, count);
            } else if (!src_.has(pos_) || src_.at(pos_) != ')') {
                return fail("',' expected between array elements");
            }
        }
        lastLeft_ = {open, count, std::move(marks)};
        return PlistValue(PlistValue::Array());
    }

    // An element that is one word between white space, read straight from the text at hand
    // (an older note's samples, a few million of them): the word, with pos_ left at the ','
    // or ')' after it. False, pos_ unmoved, for anything else (a comment, a quote, a nested
    // value, the text at hand ending first): the parser reads that as usual.
    bool plainElement(std::string_view& word) {
        if (!src_.has(pos_)) return false;
        const std::string_view rest = src_.rest(pos_);
        auto kind = [&rest](size_t i) { return kPlain[static_cast<unsigned char>(rest[i])]; };
        size_t i = 0;
        while (i < rest.size() && kind(i) == kPlainSpace) ++i;
        const size_t from = i;
        while (i < rest.size() && kind(i) == kPlainWord) ++i;
        const size_t to = i;
        while (i < rest.size() && kind(i) == kPlainSpace) ++i;
        if (to == from || i == rest.size() || (rest[i] != ',' && rest[i] != ')')) return false;
        word = rest.substr(from, to - from);
        pos_ += i;
        src_.release(pos_);
        return true;
    }

#if defined(__x86_64__)
    // Up to `limit` elements from pos_ that are each one decimal word followed by a comma,
    // found 64 characters at a time in the text at hand, each given to `each` as its text
    // and passed with its comma. Stops before an element that is anything else, ends the
    // array or runs past the text at hand: the parser takes that one as usual. `stopped`:
    // `each` answered false. Gives the elements passed.
    template <class Each>
    uint64_t plainRun(uint64_t limit, Each& each, bool& stopped) {
        uint64_t done = 0;
        while (done < limit && src_.has(pos_)) {
            const std::string_view rest = src_.rest(pos_);
            if (rest.size() < 64) break;
            uint64_t space = 0, comma = 0, word = 0;
            plainMasks(rest.data(), space, comma, word);
            unsigned c = 0;  // past the last comma taken
            bool more = true;
            while (done < limit) {
                const uint64_t ahead = c < 64 ? ~space & (~uint64_t{0} << c) : 0;
                if (ahead == 0) {
                    c = 64;  // white space to the window's end: passed
                    break;
                }
                const auto from = static_cast<unsigned>(__builtin_ctzll(ahead));
                if (((word >> from) & 1) == 0) {
                    more = false;
                    break;
                }
                const uint64_t afterWord = ~word & (~uint64_t{0} << from);
                const uint64_t beyond = afterWord == 0 ? 0 : ~space & afterWord;
                if (beyond == 0) break;  // the element goes on past the window
                const auto to = static_cast<unsigned>(__builtin_ctzll(afterWord));
                const auto stop = static_cast<unsigned>(__builtin_ctzll(beyond));
                if (((comma >> stop) & 1) == 0) {
                    more = false;
                    break;
                }
                if (!each(rest.substr(from, to - from))) {
                    stopped = true;
                    return done;
                }
                ++done;
                c = stop + 1;
            }
            pos_ += c;
            src_.release(pos_);
            if (!more || c == 0) break;
        }
        return done;
    }
#endif

  public:
    // `n` elements of an array to `each`, from `at`: the array's '(' when `opens`, else a
    // place just past a comma (a mark); `each` answers false to stop there. False for a fault
    // in the text or fewer elements. An element of one word comes as its text (a string
    // view, valid during the call), any other as a PlistValue.
    template <class Each>
    bool elementsAt(size_t at, bool opens, uint64_t n, Each&& each) {
        src_.release(at);
        pos_ = at;
        if (opens) {
            if (!src_.has(pos_) || src_.at(pos_) != '(') return false;
            ++pos_;
        }
        for (uint64_t k = 0; k < n; ++k) {
#if defined(__x86_64__)
            if (kScanVectors) {
                bool stopped = false;
                k += plainRun(n - k, each, stopped);
                if (stopped) return true;
                if (k == n) break;
            }
#endif
            if (std::string_view word; plainElement(word)) {
                if (!each(word)) return true;
            } else {
                skipSpace();
                if (failed_ || !src_.has(pos_) || src_.at(pos_) == ')') return false;
                auto value = parseValue(1);
                if (!value) return false;
                if (!each(std::move(*value))) return true;
                skipSpace();
                if (failed_ || !src_.has(pos_)) return false;
            }
            if (src_.at(pos_) == ',')
                ++pos_;
            else if (src_.at(pos_) != ')' || k + 1 < n)
                return false;
        }
        return true;
    }
    size_t position() const { return pos_; }

  private:
    // `leave`: the block is only checked and measured (lastLeft_ says where it is).
    std::optional<PlistValue> parseData(bool leave) {
        const size_t open = pos_++;
        std::vector<uint8_t> bytes;
        uint64_t digits = 0;
        int high = -1;
        std::vector<std::pair<uint64_t, uint64_t>> marks;
        for (;;) {
            // A large block of a file is counted a megabyte a piece on the workers once its
            // first megabyte is passed (a small one is not worth waking them).
            if (leave && pool_ && pos_ - open > kReadChunk && countSideBySide()) {
                if (!countLeftBlock(open, digits, marks)) return std::nullopt;
                break;
            }
            if (!src_.has(pos_)) {
                pos_ = open + 1;
                return fail("unterminated data");
            }
            // A megabyte at a time, so a mark can fall between two runs; both readers stop
            // at the '>'.
            std::string_view run = src_.rest(pos_).substr(0, kReadChunk);
            HexRun r;
            if (leave) {
                r = countHex(run.data(), run.size(), digits);
            } else {
                const size_t before = bytes.size();
                bytes.resize(before + run.size() / 2 + 1);
                r = decodeHex(run.data(), run.size(), bytes.data() + before, SIZE_MAX, high);
                bytes.resize(before + r.bytes);
            }
            pos_ += r.used;
            if (r.stop == HexRun::Bad) return fail("bad character in data");
            if (r.stop == HexRun::End) break;
            const uint64_t lastMark = marks.empty() ? open : marks.back().first;
            if (leave && digits % 2 == 0 && pos_ - lastMark >= kMarkApart) marks.emplace_back(pos_, digits / 2);
            src_.release(pos_);
        }
        if (high >= 0 || digits % 2 != 0) return fail("odd number of hex digits in data");
        ++pos_;
        if (leave) {
            lastLeft_ = {open, digits / 2, std::move(marks)};
            return PlistValue(Data());
        }
        return PlistValue(Data(std::move(bytes)));
    }

    bool countSideBySide() {
        if constexpr (Source::kCountsSideBySide)
            return src_.size() > pos_ && src_.size() - pos_ > 2 * kReadChunk;
        return false;
    }

    // The text from `base` to the end of the file side by side, a megabyte a piece: each
    // piece read into the worker's own buffer (no mapping of the text to fault in and give
    // back) and given to `scan(i, text, n)` a read at a time, until the piece is done or scan
    // answers false (what it counts ends there). No piece after one that ended is started.
    // Gives, for each piece, the characters read (fewer than the piece holds: a read fault,
    // the file cut meanwhile, or a piece not started).
    template <class Scan>
    std::vector<size_t> scanSideBySide(size_t base, Scan&& scan) {
        const size_t count = (src_.size() - base + kReadChunk - 1) / kReadChunk;
        std::vector<size_t> read(count, 0);
        // The first piece that ended; no piece after it is started.
        std::atomic<size_t> last{count};
        WorkerPool* workers = pool_();
        const std::thread::id caller = std::this_thread::get_id();
        auto scanPiece = [&](int k) {
            const auto i = static_cast<size_t>(k);
            if (i > last.load(std::memory_order_relaxed)) return;
            char* text = readBuffer();
            const uint64_t at = base + i * kReadChunk;
            const size_t length = static_cast<size_t>(std::min<uint64_t>(kReadChunk, src_.size() - at));
            size_t n = 0;
            bool more = true;
            // A piece found to lie past the end stops reading at once.
            while (n < length && more && i <= last.load(std::memory_order_relaxed)) {
                const ssize_t got = src_.readInto(text, std::min(kReadPiece, length - n), at + n);
                if (got <= 0) break;
                more = scan(i, text, static_cast<size_t>(got));
                n += static_cast<size_t>(got);
            }
            read[i] = n;
            // A piece read short (the file cut meanwhile) ends the count as well.
            if (n < length || !more) {
                size_t seen = last.load(std::memory_order_relaxed);
                while (i < seen && !last.compare_exchange_weak(seen, i, std::memory_order_relaxed)) {}
            }
            // Told on the calling thread only, never going back (a piece counted past the
            // end runs ahead of what follows).
            if (progress_ && *progress_ && std::this_thread::get_id() == caller) {
                const double passed = static_cast<double>(at + n) / static_cast<double>(src_.size());
                if (passed > progressed_) (*progress_)(progressed_ = passed);
            }
        };
        workers->run(static_cast<int>(count), scanPiece);
        return read;
    }

    // Counts the rest of the block from pos_ (its '<' at `open`) side by side, the pieces
    // taken in order until one meets the '>' (what was counted past it is left aside). Leaves
    // pos_ at the '>', adds the digits and a mark every megabyte or so where a byte begins.
    // False (the fault set) for a bad character, the end of the file or a read fault.
    bool countLeftBlock(size_t open, uint64_t& digits, std::vector<std::pair<uint64_t, uint64_t>>& marks) {
        if constexpr (Source::kCountsSideBySide) {
            struct Piece {
                HexRun r;
                uint64_t digits = 0;
            };
            const size_t base = pos_;
            std::vector<Piece> pieces((src_.size() - base + kReadChunk - 1) / kReadChunk);
            const std::vector<size_t> read = scanSideBySide(base, [&pieces](size_t i, const char* text, size_t n) {
                Piece& piece = pieces[i];
                const HexRun r = countHex(text, n, piece.digits);
                piece.r.used += r.used;
                piece.r.stop = r.stop;
                return r.stop == HexRun::More;
            });
            for (size_t i = 0; i < pieces.size(); ++i) {
                const Piece& piece = pieces[i];
                if (read[i] == 0) {
                    pos_ = open + 1;
                    fail("unterminated data");
                    return false;
                }
                digits += piece.digits;
                pos_ = base + i * kReadChunk + piece.r.used;
                if (piece.r.stop == HexRun::Bad) {
                    fail("bad character in data");
                    return false;
                }
                if (piece.r.stop == HexRun::End) {
                    src_.release(pos_);
                    return true;
                }
                const uint64_t lastMark = marks.empty() ? open : marks.back().first;
                if (digits % 2 == 0 && pos_ - lastMark >= kMarkApart) marks.emplace_back(pos_, digits / 2);
            }
            pos_ = open + 1;
            fail("unterminated data");
            return false;
        } else {
            (void)open, (void)digits, (void)marks;
            return false;
        }
    }

    // Counts the plain elements of an array from pos_ (where an element or the ')' is due)
    // side by side, in order up to where the text stops being plain or an element is not one
    // word. Moves pos_ past the last comma the count vouches for, adds the elements before it
    // to `count` and a mark past the first comma of each piece (`marked`: the last mark's
    // place). What follows, and any fault in it, is left to the parse.
    void countPlainElements(uint64_t& count, std::vector<std::pair<uint64_t, uint64_t>>& marks, size_t& marked) {
        if constexpr (Source::kCountsSideBySide) {
            const size_t base = pos_;
            std::vector<PlainPiece> pieces((src_.size() - base + kReadChunk - 1) / kReadChunk);
            const std::vector<size_t> read = scanSideBySide(
                base, [&pieces](size_t i, const char* text, size_t n) { return pieces[i].scan(text, n); });
            PlainSegment open;  // the text since the last comma vouched for
            for (size_t i = 0; i < pieces.size(); ++i) {
                const PlainPiece& piece = pieces[i];
                const size_t at = base + i * kReadChunk;
                if (piece.firstComma == PlainPiece::kNone) {
                    open = joined(open, piece.open);
                } else {
                    if (joined(open, piece.head).words != 1) break;
                    // Every piece's first comma, unless the last mark lies close before it.
                    if (at + piece.firstComma + 1 - marked >= kArrayMarkApart / 2)
                        marks.emplace_back(marked = at + piece.firstComma + 1, count + 1);
                    for (const auto& [offset, commas] : piece.marks)
                        marks.emplace_back(marked = at + offset, count + commas);
                    count += piece.commas;
                    pos_ = at + piece.lastComma + 1;
                    open = piece.open;
                }
                if (piece.cut || read[i] < std::min<uint64_t>(kReadChunk, src_.size() - at)) break;
            }
            src_.release(pos_);
        } else {
            (void)count, (void)marks, (void)marked;
        }
    }

    std::optional<PlistValue> parseUnquoted() {
        size_t start = pos_;
        while (src_.has(pos_) && kUnquoted[static_cast<unsigned char>(src_.at(pos_))]) ++pos_;
        return PlistValue(std::string(src_.view(start, pos_)));
    }

    std::optional<PlistValue> parseQuoted() {
        ++pos_;
        std::string out;
        uint32_t pendingHigh = 0;  // a high surrogate waiting for its partner
        auto flushHigh = [&] {
            if (pendingHigh) appendUtf8(out, 0xFFFD);
            pendingHigh = 0;
        };
        for (;;) {
            size_t run = pos_;
            while (src_.has(run) && src_.at(run) != '"' && src_.at(run) != '\\') ++run;
            if (run > pos_) {
                flushHigh();
                out.append(src_.view(pos_, run));
                pos_ = run;
            }
            if (!src_.has(pos_)) return fail("unterminated string");
            if (src_.at(pos_) == '"') {
                ++pos_;
                flushHigh();
                return PlistValue(std::move(out));
            }
            ++pos_;  // the backslash
            if (!src_.has(pos_)) return fail("unterminated string");
            char e = src_.at(pos_++);
            if (e == 'U') {
                uint32_t unit = 0;
                int digits = 0;
                while (digits < 4 && src_.has(pos_) &&
                       kHexValue[static_cast<unsigned char>(src_.at(pos_))] >= 0) {
                    unit = unit * 16 +
                           static_cast<uint32_t>(kHexValue[static_cast<unsigned char>(src_.at(pos_))]);
                    ++pos_;
                    ++digits;
                }
                if (digits == 0) {
                    --pos_;
                    return fail("\\U without hex digits");
                } else if (unit >= 0xD800 && unit <= 0xDBFF) {
                    flushHigh();
                    pendingHigh = unit;
                } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
                    if (pendingHigh) {
                        appendUtf8(out, 0x10000 + ((pendingHigh - 0xD800) << 10) + (unit - 0xDC00));
                        pendingHigh = 0;
                    } else {
                        appendUtf8(out, 0xFFFD);
                    }
                } else {
                    flushHigh();
                    appendUtf8(out, unit);
                }
                continue;
            }
            flushHigh();
            if (e >= '0' && e <= '7') {
                uint32_t v = static_cast<uint32_t>(e - '0');
                for (int k = 0; k < 2 && src_.has(pos_) && src_.at(pos_) >= '0' && src_.at(pos_) <= '7'; ++k)
                    v = v * 8 + static_cast<uint32_t>(src_.at(pos_++) - '0');
                appendUtf8(out, v & 0xFF);
                continue;
            }
            switch (e) {
                case 'n': out.push_back('\n'); break;
                case 't': out.push_back('\t'); break;
                case 'r': out.push_back('\r'); break;
                case 'a': out.push_back('\a'); break;
                case 'b': out.push_back('\b'); break;
                case 'f': out.push_back('\f'); break;
                case 'v': out.push_back('\v'); break;
                default: out.push_back(e); break;  // \" \\ \' and any other character stand for themselves
            }
        }
    }

    Source& src_;
    const std::function<bool(std::string_view)>* leaveInFile_;
    PlistDataLeftInFile* left_;
    // Counts large blocks left in a file held whole, when given (made on first use).
    std::function<WorkerPool*()> pool_;
    // Told the share of the text passed after each round of counting, when given.
    const std::function<void(double)>* progress_;
    PlistDataInFile lastLeft_;
    double progressed_ = 0.0;  // the last share told to progress_
    size_t pos_ = 0;
    bool failed_ = false;
    std::string message_;
    size_t errorPos_ = 0;
};

// A block's or array's text between two of its marks: where it starts and, but for the
// last, where the next begins; the bytes or elements it gives.
struct MarkedPiece {
    static constexpr uint64_t kUnknown = UINT64_MAX;
    uint64_t at, end, from, to;
};

// The pieces of the first `count` bytes or elements of a text starting at `first`.
std::vector<MarkedPiece> piecesBetweenMarks(uint64_t first, const std::vector<std::pair<uint64_t, uint64_t>>& marks,
                                            uint64_t count) {
    std::vector<MarkedPiece> pieces{{first, MarkedPiece::kUnknown, 0, count}};
    for (const auto& [at, before] : marks) {
        if (before >= count) break;
        if (before <= pieces.back().from) continue;
        pieces.back().to = before;
        pieces.back().end = at;
        pieces.push_back({at, MarkedPiece::kUnknown, before, count});
    }
    return pieces;
}

// `read(piece, i)` for every piece, on several threads when there are several (the pool
// taken under `poolMutex`), until one answers false. False when one did.
template <class Read>
bool readSideBySide(const std::vector<MarkedPiece>& pieces, std::mutex& poolMutex,
                    const std::function<WorkerPool*()>& pool, Read&& read) {
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    auto work = [&] {
        for (size_t p; !failed.load(std::memory_order_relaxed) && (p = next.fetch_add(1)) < pieces.size();)
            if (!read(pieces[p], p)) failed = true;
    };
    if (pieces.size() == 1) {
        work();
    } else {
        std::lock_guard lock(poolMutex);
        WorkerPool* workers = pool();
        auto each = [&](int) { work(); };
        workers->run(std::min(workers->threads() + 1, static_cast<int>(pieces.size())), each);
    }
    return !failed;
}

}  // namespace

std::optional<PlistValue> parsePlist(std::string_view text, PlistParseError* error) {
    TextSource source(text);
    Parser parser(source);
    auto v = parser.parseDocument();
    if (!v && error) *error = parser.error();
    return v;
}

// [SECTION] files --------------------------------------------------------------------------

PlistFile::PlistFile() = default;
PlistFile::~PlistFile() { close(); }

void PlistFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    size_ = 0;
}

bool PlistFile::open(const std::string& path) {
    close();
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return false;
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        close();
        return false;
    }
    size_ = static_cast<uint64_t>(st.st_size);
    ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
    return true;
}

std::optional<PlistValue> PlistFile::parse(const std::function<bool(std::string_view key)>& leaveInFile,
                                           PlistDataLeftInFile* left, PlistParseError* error,
                                           const std::function<void(double)>& progress) {
    if (left) left->clear();
    if (fd_ < 0) {
        if (error) *error = {1, "no file"};
        return std::nullopt;
    }
    std::lock_guard lock(poolMutex_);
    // A file large enough for its blocks to be counted side by side starts its workers now:
    // they come up while the text before the first block is parsed.
    if (leaveInFile && size_ > 4 * kReadChunk) pool();
    FileSource source(fd_, size_);
    Parser parser(source, leaveInFile ? &leaveInFile : nullptr, left, [this] { return pool(); }, &progress);
    auto v = parser.parseDocument();
    if (!v) {
        if (error) *error = parser.error();
        if (left) left->clear();
    }
    return v;
}

bool PlistFile::readData(const PlistDataInFile& block, uint8_t* into, size_t length) const {
    length = static_cast<size_t>(std::min<uint64_t>(length, block.length));
    if (length == 0) return true;
    if (fd_ < 0) return false;
    // A large block is decoded on several threads: one thread turns text into bytes more
    // slowly than the page cache gives it. Each piece's text is read into the thread's own
    // buffer and decoded straight into place. The first piece starts past the '<'.
    return readSideBySide(
        piecesBetweenMarks(block.offset + 1, block.marks, length), poolMutex_, [this] { return pool(); },
        [&](const MarkedPiece& piece, size_t) {
            char* text = readBuffer();
            uint64_t at = piece.at;
            auto got = static_cast<size_t>(piece.from);
            const auto to = static_cast<size_t>(piece.to);
            int high = -1;
            while (got < to) {
                // No more than the piece's text where its end is known.
                const size_t want = static_cast<size_t>(piece.end > at && piece.end != MarkedPiece::kUnknown
                                                            ? std::min<uint64_t>(kReadPiece, piece.end - at)
                                                            : kReadPiece);
                const ssize_t n = readAt(fd_, text, want, at);
                HexRun r = n > 0 ? decodeHex(text, static_cast<size_t>(n), into + got, to - got, high)
                                 : HexRun{0, 0, HexRun::Bad};
                got += r.bytes;
                at += r.used;
                if (got < to && (r.stop != HexRun::More || r.used == 0)) return false;
            }
            return true;
        });
}

bool PlistFile::readArray(const PlistDataInFile& array, const std::function<bool(const PlistValue&)>& each) const {
    if (fd_ < 0) return false;
    FileSource source(fd_, size_);
    Parser parser(source);
    return parser.elementsAt(static_cast<size_t>(array.offset), true, array.length,
                             [&](const PlistValue& v) { return each(v); });
}

bool PlistFile::readArrayElements(const PlistDataInFile& array, uint64_t count, const PlistElementRun& each) const {
    count = std::min(count, array.length);
    if (count == 0) return true;
    if (fd_ < 0) return false;
    // Small enough runs that every thread's few stay in its cache.
    constexpr size_t kRun = 1024;
    // One thread turns decimal text into values more slowly than the page cache gives it.
    // The first piece starts at the '(', every other just past a comma.
    return readSideBySide(
        piecesBetweenMarks(array.offset, array.marks, count), poolMutex_, [this] { return pool(); },
        [&](const MarkedPiece& piece, size_t p) {
            FileSource source(fd_, size_, kReadPiece);
            Parser parser(source);
            // The run's values are kept and written over: a word (nearly every element)
            // goes into the string a slot already holds, without making a value for it.
            std::vector<PlistValue> run(kRun);
            size_t filled = 0;
            uint64_t first = piece.from;
            auto give = [&] {
                each(first, std::span<const PlistValue>(run.data(), filled));
                first += filled;
                filled = 0;
            };
            const bool read = parser.elementsAt(piece.at, p == 0, piece.to - piece.from, [&](auto&& v) {
                PlistValue& slot = run[filled];
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string_view>) {
                    if (std::string* text = slot.string())
                        text->assign(v);
                    else
                        slot = PlistValue(v);
                } else {
                    slot = std::move(v);
                }
                if (++filled == kRun) give();
                return true;
            });
            if (filled > 0) give();
            // A piece must end where the next one was found to begin.
            return read && (piece.end == MarkedPiece::kUnknown || parser.position() == piece.end);
        });
}

WorkerPool* PlistFile::pool() const {
    if (!pool_) {
        const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        // Each worker faults in its read buffer (and its allocator's heap) as it starts:
        // a dozen threads doing that at once in the middle of the first count queue up
        // behind each other.
        pool_ = std::make_unique<WorkerPool>(std::min<int>(cores, kMaxReadThreads),
                                             [] { std::memset(readBuffer(), 0, kReadPiece); });
    }
    return pool_.get();
}

}  // namespace platform
