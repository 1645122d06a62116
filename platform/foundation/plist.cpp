// Old-style property lists.
// [SECTION] character classes and UTF-8
// [SECTION] writer
// [SECTION] parser
#include "platform/foundation/plist.h"

#include <array>
#include <cstring>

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

void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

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

void appendData(std::string& out, const Data& d) {
    const uint8_t* p = d.bytes();
    size_t n = d.length();
    size_t start = out.size();
    // Two digits per byte, a blank after every fourth byte but the last.
    size_t textLength = 2 + 2 * n + (n > 0 ? (n - 1) / 4 : 0);
    out.resize(start + textLength);
    char* w = out.data() + start;
    *w++ = '<';
    for (size_t k = 0; k < n; ++k) {
        if (k > 0 && (k & 3) == 0) *w++ = ' ';
        *w++ = kHex[p[k] >> 4];
        *w++ = kHex[p[k] & 0xF];
    }
    *w++ = '>';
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

void appendValue(std::string& out, const PlistValue& v, int level) {
    switch (v.kind()) {
        case PlistValue::Kind::String: appendString(out, *v.string()); break;
        case PlistValue::Kind::Data: appendData(out, *v.data()); break;
        case PlistValue::Kind::Array: {
            const auto& a = *v.array();
            if (a.empty()) {
                out += "()";
                break;
            }
            out += "(\n";
            for (size_t k = 0; k < a.size(); ++k) {
                appendIndent(out, level + 1);
                appendValue(out, a[k], level + 1);
                out += k + 1 < a.size() ? ",\n" : "\n";
            }
            appendIndent(out, level);
            out += ")";
            break;
        }
        case PlistValue::Kind::Dictionary: {
            const auto& d = *v.dictionary();
            if (d.empty()) {
                out += "{}";
                break;
            }
            out += "{\n";
            for (const auto& [key, e] : d) {
                appendIndent(out, level + 1);
                appendString(out, key);
                out += " = ";
                appendValue(out, e, level + 1);
                out += ";\n";
            }
            appendIndent(out, level);
            out += "}";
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
    std::string out;
    out.reserve(estimateSize(value) + 16);
    appendValue(out, value, 0);
    if (value.isArray() || value.isDictionary()) out.push_back('\n');
    return out;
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

// Deep enough for any real document; keeps hostile input from exhausting the stack.
constexpr int kMaxDepth = 200;

class Parser {
  public:
    explicit Parser(std::string_view text) : s_(text) {}

    std::optional<PlistValue> parseDocument() {
        skipSpace();
        if (failed_) return std::nullopt;
        if (pos_ >= s_.size()) return fail("empty text");
        auto v = parseValue(0);
        if (!v) return std::nullopt;
        skipSpace();
        if (failed_) return std::nullopt;
        if (pos_ < s_.size()) return fail("unexpected text after the value");
        return v;
    }

    PlistParseError error() const {
        PlistParseError e;
        e.message = message_;
        e.line = 1;
        for (size_t k = 0; k < errorPos_ && k < s_.size(); ++k)
            if (s_[k] == '\n') ++e.line;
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
        while (pos_ < s_.size()) {
            char c = s_[pos_];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
                ++pos_;
            } else if (c == '/' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '/') {
                while (pos_ < s_.size() && s_[pos_] != '\n' && s_[pos_] != '\r') ++pos_;
            } else if (c == '/' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '*') {
                size_t end = s_.find("*/", pos_ + 2);
                if (end == std::string_view::npos) {
                    fail("unterminated comment");
                    pos_ = s_.size();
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
        if (pos_ >= s_.size()) return fail("unexpected end of text");
        char c = s_[pos_];
        if (c == '{') return parseDictionary(depth);
        if (c == '(') return parseArray(depth);
        if (c == '<') return parseData();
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
            if (pos_ >= s_.size()) return fail("unterminated dictionary");
            if (s_[pos_] == '}') {
                ++pos_;
                return PlistValue(std::move(d));
            }
            std::optional<PlistValue> key;
            if (s_[pos_] == '"')
                key = parseQuoted();
            else if (kUnquoted[static_cast<unsigned char>(s_[pos_])])
                key = parseUnquoted();
            else
                return fail("dictionary key expected");
            if (!key) return std::nullopt;
            skipSpace();
            if (failed_) return std::nullopt;
            if (pos_ >= s_.size() || s_[pos_] != '=') return fail("'=' expected after a dictionary key");
            ++pos_;
            skipSpace();
            if (failed_) return std::nullopt;
            auto value = parseValue(depth + 1);
            if (!value) return std::nullopt;
            d.insert_or_assign(std::move(*key->string()), std::move(*value));
            skipSpace();
            if (failed_) return std::nullopt;
            if (pos_ < s_.size() && s_[pos_] == ';') {
                ++pos_;
            } else if (pos_ >= s_.size() || s_[pos_] != '}') {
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
            if (pos_ >= s_.size()) return fail("unterminated array");
            if (s_[pos_] == ')') {
                ++pos_;
                return PlistValue(std::move(a));
            }
            auto value = parseValue(depth + 1);
            if (!value) return std::nullopt;
            a.push_back(std::move(*value));
            skipSpace();
            if (failed_) return std::nullopt;
            if (pos_ < s_.size() && s_[pos_] == ',') {
                ++pos_;
            } else if (pos_ >= s_.size() || s_[pos_] != ')') {
                return fail("',' expected between array elements");
            }
        }
    }

    std::optional<PlistValue> parseData() {
        ++pos_;
        size_t end = s_.find('>', pos_);
        if (end == std::string_view::npos) return fail("unterminated data");
        std::vector<uint8_t> bytes;
        bytes.reserve((end - pos_) / 2);
        int high = -1;
        for (size_t k = pos_; k < end; ++k) {
            auto c = static_cast<unsigned char>(s_[k]);
            int v = kHexValue[c];
            if (v < 0) {
                if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') continue;
                pos_ = k;
                return fail("bad character in data");
            }
            if (high < 0) {
                high = v;
            } else {
                bytes.push_back(static_cast<uint8_t>((high << 4) | v));
                high = -1;
            }
        }
        if (high >= 0) {
            pos_ = end;
            return fail("odd number of hex digits in data");
        }
        pos_ = end + 1;
        return PlistValue(Data(std::move(bytes)));
    }

    std::optional<PlistValue> parseUnquoted() {
        size_t start = pos_;
        while (pos_ < s_.size() && kUnquoted[static_cast<unsigned char>(s_[pos_])]) ++pos_;
        return PlistValue(std::string(s_.substr(start, pos_ - start)));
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
            while (run < s_.size() && s_[run] != '"' && s_[run] != '\\') ++run;
            if (run > pos_) {
                flushHigh();
                out.append(s_.substr(pos_, run - pos_));
                pos_ = run;
            }
            if (pos_ >= s_.size()) return fail("unterminated string");
            if (s_[pos_] == '"') {
                ++pos_;
                flushHigh();
                return PlistValue(std::move(out));
            }
            ++pos_;  // the backslash
            if (pos_ >= s_.size()) return fail("unterminated string");
            char e = s_[pos_++];
            if (e == 'U') {
                uint32_t unit = 0;
                int digits = 0;
                while (digits < 4 && pos_ < s_.size() &&
                       kHexValue[static_cast<unsigned char>(s_[pos_])] >= 0) {
                    unit = unit * 16 + static_cast<uint32_t>(kHexValue[static_cast<unsigned char>(s_[pos_])]);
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
                for (int k = 0; k < 2 && pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '7'; ++k)
                    v = v * 8 + static_cast<uint32_t>(s_[pos_++] - '0');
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

    std::string_view s_;
    size_t pos_ = 0;
    bool failed_ = false;
    std::string message_;
    size_t errorPos_ = 0;
};

}  // namespace

std::optional<PlistValue> parsePlist(std::string_view text, PlistParseError* error) {
    Parser parser(text);
    auto v = parser.parseDocument();
    if (!v && error) *error = parser.error();
    return v;
}

}  // namespace platform
