#include "platform/script/object_forms.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "platform/foundation/four_char_code.h"

namespace platform::script {

namespace {

using K = Term::Kind;
constexpr Term cls(const char* name, const char* plural, const char* key) {
    return {K::elementClass, name, plural, key, 0};
}
constexpr Term prop(const char* name, const char* key) { return {K::property, name, nullptr, key, 0}; }
constexpr Term en(const char* name, const char* enumeration, const char (&code)[5]) {
    return {K::enumerator, name, nullptr, enumeration, fourCharCode(code)};
}

}  // namespace

const std::vector<Term>& scriptingTerms() {
    static const std::vector<Term> terms = {
        cls("graphic", "graphics", "graphics"),
        cls("box", "boxes", "rectangles"),
        cls("rectangle", "rectangles", "rectangles"),
        cls("circle", "circles", "circles"),
        cls("line", "lines", "lines"),
        cls("text area", "text areas", "textAreas"),
        cls("image", "images", "images"),
        cls("raw-wave window", "raw-wave windows", "rawwaveWindows"),
        cls("bar-graph window", "bar-graph windows", "bargraphWindows"),
        cls("waterfall window", "waterfall windows", "waterfallWindows"),
        cls("waterfall BS window", "waterfall BS windows", "waterfallBSWindows"),
        prop("fill color", "fillColor"),
        prop("x position", "xPosition"),
        prop("y position", "yPosition"),
        prop("width", "width"),
        prop("height", "height"),
        prop("brain rhythm", "brainRhythm"),
        prop("brain channel", "brainChannel"),
        prop("view", "view"),
        prop("orientation", "orientation"),
        en("eye", "brainRhythm", "eye "),
        en("delta", "brainRhythm", "delt"),
        en("theta", "brainRhythm", "thet"),
        en("alpha", "brainRhythm", "alph"),
        en("low beta", "brainRhythm", "betl"),
        en("middle beta", "brainRhythm", "betm"),
        en("high beta", "brainRhythm", "beth"),
        en("gamma", "brainRhythm", "ganm"),
        en("beta", "brainRhythm", "beta"),
        en("channel 1", "brainChannel", "bcha"),
        en("channel 2", "brainChannel", "bchb"),
        en("channel 3", "brainChannel", "bchd"),
        en("channel 4", "brainChannel", "bche"),
        en("channels 1 and 2", "brainChannel", "bcba"),
        en("channels 3 and 4", "brainChannel", "bcbb"),
        en("coherence 1 and 2", "brainChannel", "bcca"),
        en("coherence 3 and 4", "brainChannel", "bccb"),
        en("back to beginning", "brainChannel", "bcbe"),
        en("FFT 256", "brainChannel", "bcfa"),
        en("FFT 512", "brainChannel", "bcfb"),
        en("FFT 1024", "brainChannel", "bcfc"),
        en("pause", "brainChannel", "bcpa"),
        en("play", "brainChannel", "bcpl"),
        en("record", "brainChannel", "bcre"),
        en("port off", "brainChannel", "bcof"),
        en("port on", "brainChannel", "bcon"),
        en("sampling 120", "brainChannel", "bcsa"),
        en("sampling 240", "brainChannel", "bcsb"),
        en("sampling 480", "brainChannel", "bcsc"),
        en("normal view", "view", "vien"),
        en("full view", "view", "vief"),
        en("front view", "view", "vifr"),
        en("left view", "view", "vile"),
        en("right view", "view", "viri"),
        en("top view", "view", "vito"),
        en("alpha max", "view", "viam"),
        en("alpha high", "view", "viah"),
        en("alpha mid", "view", "viad"),
        en("alpha low", "view", "vial"),
        en("alpha anime", "view", "viaa"),
        en("portrait", "orientation", "port"),
        en("landscape", "orientation", "land"),
        en("square", "orientation", "squa"),
        en("left edges", "edge", "left"),
        en("right edges", "edge", "righ"),
        en("top edges", "edge", "top "),
        en("bottom edges", "edge", "bott"),
        en("horizontal centers", "edge", "horc"),
        en("vertical centers", "edge", "verc"),
    };
    return terms;
}

std::string termOfCode(std::string_view enumeration, uint32_t code) {
    for (const Term& t : scriptingTerms())
        if (t.kind == K::enumerator && t.code == code && enumeration == t.key) return t.name;
    return {};
}

std::string singularOfKey(std::string_view key) {
    for (const Term& t : scriptingTerms())
        if (t.kind == K::elementClass && key == t.key) return t.name;
    return std::string(key);
}

namespace {

struct Token {
    enum class Kind { word, number, text, punct, constant };
    Kind kind;
    std::string text;  // words lower-cased; numbers as written
    uint32_t code = 0;
};

// Splits a statement into words ("raw-wave" is one), numbers ("-12", "0415", "381.5"),
// quoted texts, punctuation and raw constants («constant ****abcd»). Nothing on a character
// no statement has.
std::optional<std::vector<Token>> tokenize(std::string_view s) {
    std::vector<Token> out;
    size_t i = 0;
    auto isDigit = [&](size_t k) { return k < s.size() && std::isdigit(static_cast<unsigned char>(s[k])); };
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (std::isspace(c)) {
            ++i;
        } else if (std::isalpha(c)) {
            size_t j = i;
            while (j < s.size() &&
                   (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '_' ||
                    (s[j] == '-' && j + 1 < s.size() && std::isalpha(static_cast<unsigned char>(s[j + 1])))))
                ++j;
            std::string w(s.substr(i, j - i));
            for (char& ch : w) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            out.push_back({Token::Kind::word, w});
            i = j;
        } else if (isDigit(i) ||
                   ((c == '-' || c == '+') && (isDigit(i + 1) || (s[i + 1] == '.' && isDigit(i + 2))))) {
            size_t j = i + 1;
            while (isDigit(j)) ++j;
            if (j < s.size() && s[j] == '.' && isDigit(j + 1)) {
                ++j;
                while (isDigit(j)) ++j;
            }
            out.push_back({Token::Kind::number, std::string(s.substr(i, j - i))});
            i = j;
        } else if (c == '"') {
            const size_t end = s.find('"', i + 1);
            if (end == std::string_view::npos) return std::nullopt;
            out.push_back({Token::Kind::text, std::string(s.substr(i + 1, end - i - 1))});
            i = end + 1;
        } else if (c == '{' || c == '}' || c == ',' || c == ':' || c == '(' || c == ')') {
            out.push_back({Token::Kind::punct, std::string(1, static_cast<char>(c))});
            ++i;
        } else if (s.substr(i, 2) == "\xC2\xAB") {  // «constant ****abcd»
            static constexpr std::string_view head = "constant ****";
            if (s.substr(i + 2, head.size()) != head || s.size() < i + 2 + head.size() + 4 + 2)
                return std::nullopt;
            const std::string_view chars = s.substr(i + 2 + head.size(), 4);
            if (s.substr(i + 2 + head.size() + 4, 2) != "\xC2\xBB") return std::nullopt;
            Token t{Token::Kind::constant, std::string(chars)};
            for (char ch : chars) t.code = (t.code << 8) | static_cast<unsigned char>(ch);
            out.push_back(t);
            i += 2 + head.size() + 4 + 2;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

// The words and numbers of a term's name, lower-cased.
std::vector<std::string> termWords(const char* name) {
    std::vector<std::string> words;
    std::string w;
    for (const char* p = name;; ++p) {
        if (*p == ' ' || *p == '\0') {
            if (!w.empty()) words.push_back(w);
            w.clear();
            if (*p == '\0') break;
        } else {
            w += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
        }
    }
    return words;
}

class Parser {
  public:
    explicit Parser(std::vector<Token> tokens) : t_(std::move(tokens)) {}

    std::optional<ObjectCommand> statement() {
        ObjectCommand c;
        if (accept("make")) {
            if (!accept("new")) return std::nullopt;
            auto key = elementClass(false);
            if (!key) return std::nullopt;
            c.kind = ObjectCommand::Kind::make;
            c.classKey = *key;
            c.document = {};
            const Token* t = peek();
            const bool placed = accept("at") || (t && t->kind == Token::Kind::word &&
                                                 (t->text == "before" || t->text == "after"));
            if (placed && !location(c)) return std::nullopt;
            if (accept("with")) {
                if (!accept("properties") || !record(c.properties)) return std::nullopt;
            }
        } else if (accept("set")) {
            accept("the");
            if (accept("properties")) {
                c.kind = ObjectCommand::Kind::setProperties;
                if (!accept("of") || !(c.target = specifier()) || !accept("to") || !record(c.properties))
                    return std::nullopt;
            } else if (auto p = match(Term::Kind::property)) {
                c.kind = ObjectCommand::Kind::setProperty;
                c.property = p->key;
                auto v = (accept("of") && (c.target = specifier()) && accept("to")) ? value() : std::nullopt;
                if (!v) return std::nullopt;
                c.value = *v;
            } else if (auto key = elementClass(true)) {
                c.kind = ObjectCommand::Kind::setElements;
                c.classKey = *key;
                auto v = accept("of") && document(c.document) && accept("to") ? value() : std::nullopt;
                if (!v) return std::nullopt;
                c.value = *v;
            } else {
                return std::nullopt;
            }
        } else if (accept("get")) {
            if (!getter(c)) return std::nullopt;
        } else if (accept("count")) {
            accept("every") || accept("the");
            auto key = elementClass(true);
            if (!key) key = elementClass(false);
            if (!key || !accept("of") || !document(c.document)) return std::nullopt;
            c.kind = ObjectCommand::Kind::count;
            c.classKey = *key;
        } else if (accept("delete")) {
            c.kind = ObjectCommand::Kind::remove;
            if (!(c.target = specifier())) return std::nullopt;
        } else if (accept("rotate")) {
            c.kind = ObjectCommand::Kind::rotate;
            if (!(c.target = specifier()) || !accept("by")) return std::nullopt;
            auto v = value();
            if (!v) return std::nullopt;
            c.value = *v;
        } else if (accept("align")) {
            c.kind = ObjectCommand::Kind::align;
            if (punct("{")) {
                do {
                    auto s = specifier();
                    if (!s) return std::nullopt;
                    c.targets.push_back(s);
                } while (punct(","));
                if (!punct("}")) return std::nullopt;
            } else {
                auto s = specifier();
                if (!s) return std::nullopt;
                c.targets.push_back(s);
            }
            if (!accept("to")) return std::nullopt;
            auto v = value();
            if (!v) return std::nullopt;
            c.value = *v;
        } else if (!getter(c)) {
            return std::nullopt;
        }
        if (pos_ != t_.size()) return std::nullopt;
        return c;
    }

  private:
    const Token* peek(size_t ahead = 0) const {
        return pos_ + ahead < t_.size() ? &t_[pos_ + ahead] : nullptr;
    }
    bool accept(std::string_view word) {
        const Token* t = peek();
        if (!t || t->kind != Token::Kind::word || t->text != word) return false;
        ++pos_;
        return true;
    }
    bool punct(std::string_view p) {
        const Token* t = peek();
        if (!t || t->kind != Token::Kind::punct || t->text != p) return false;
        ++pos_;
        return true;
    }
    std::optional<double> number(bool* integral = nullptr) {
        const Token* t = peek();
        if (!t || t->kind != Token::Kind::number) return std::nullopt;
        ++pos_;
        if (integral) *integral = t->text.find('.') == std::string::npos;
        return std::strtod(t->text.c_str(), nullptr);
    }

    // The longest term of a kind whose words stand here (for classes, by singular or plural).
    const Term* match(Term::Kind kind, bool plural = false) {
        const Term* best = nullptr;
        size_t bestLength = 0;
        for (const Term& term : scriptingTerms()) {
            if (term.kind != kind) continue;
            const auto words =
                termWords(kind == Term::Kind::elementClass && plural ? term.plural : term.name);
            if (words.size() <= bestLength || pos_ + words.size() > t_.size()) continue;
            bool same = true;
            for (size_t k = 0; k < words.size() && same; ++k) {
                const Token& tok = t_[pos_ + k];
                same = (tok.kind == Token::Kind::word || tok.kind == Token::Kind::number) &&
                       tok.text == words[k];
            }
            if (same) best = &term, bestLength = words.size();
        }
        pos_ += bestLength;
        return best;
    }
    std::optional<std::string> elementClass(bool plural) {
        const Term* term = match(Term::Kind::elementClass, plural);
        if (!term) return std::nullopt;
        return std::string(term->key);
    }

    bool document(DocumentRef& ref) {
        accept("the");
        if (accept("front") || accept("first")) return accept("document");
        if (!accept("document")) return false;
        ref = {};
        if (const Token* t = peek(); t && t->kind == Token::Kind::text) {
            ref.kind = DocumentRef::Kind::byName;
            ref.name = t->text;
            ++pos_;
            return true;
        }
        bool integral = false;
        auto n = number(&integral);
        if (!n || !integral || *n < 1 || *n > 1e6) return false;
        ref.index = static_cast<int>(*n);
        return true;
    }

    bool location(ObjectCommand& c) {
        accept("the");
        if (accept("end") || accept("beginning")) {
            c.position = t_[pos_ - 1].text == "end" ? ObjectCommand::Position::end
                                                    : ObjectCommand::Position::beginning;
            return accept("of") && document(c.document);
        }
        if (accept("before") || accept("after")) {
            c.position = t_[pos_ - 1].text == "after" ? ObjectCommand::Position::after
                                                      : ObjectCommand::Position::before;
            c.target = specifier();
            if (c.target) c.document = c.target->document;
            return c.target != nullptr;
        }
        return false;
    }

    // An element without its container.
    std::shared_ptr<Specifier> element() {
        accept("the");
        auto s = std::make_shared<Specifier>();
        if (accept("every")) {
            auto key = elementClass(false);
            if (!key) return nullptr;
            s->form = Specifier::Form::every;
            s->key = *key;
            return s;
        }
        if (accept("first") || accept("last")) {
            const bool last = t_[pos_ - 1].text == "last";
            auto key = elementClass(false);
            if (!key) return nullptr;
            s->key = *key;
            s->index = last ? -1 : 1;
            return s;
        }
        if (auto key = elementClass(true)) {
            s->key = *key;
            s->form = Specifier::Form::every;
            bool integral = false;
            const size_t mark = pos_;
            if (auto a = number(&integral)) {
                bool integralB = false;
                std::optional<double> b;
                if (integral && (accept("thru") || accept("through")) && (b = number(&integralB)) &&
                    integralB) {
                    s->form = Specifier::Form::range;
                    s->start = indexOf(*key, *a);
                    s->end = indexOf(*key, *b);
                    return s;
                }
                pos_ = mark;
                return nullptr;
            }
            if (accept("from")) {
                auto from = element();
                if (!from || !accept("to")) return nullptr;
                auto to = element();
                if (!to) return nullptr;
                s->form = Specifier::Form::range;
                s->start = from;
                s->end = to;
            }
            return s;
        }
        auto key = elementClass(false);
        if (!key) return nullptr;
        s->key = *key;
        bool integral = false;
        if (auto n = number(&integral)) {
            if (!integral || std::fabs(*n) > 1e9) return nullptr;
            s->index = static_cast<long>(*n);
            return s;
        }
        if (accept("before") || accept("after")) {
            s->form = Specifier::Form::relative;
            s->after = t_[pos_ - 1].text == "after";
            s->base = element();
            return s->base ? s : nullptr;
        }
        s->form = Specifier::Form::every;  // "box of front document": every box
        return s;
    }
    static SpecifierPtr indexOf(const std::string& key, double n) {
        auto s = std::make_shared<Specifier>();
        s->key = key;
        s->index = static_cast<long>(std::fabs(n) > 1e9 ? 0 : n);
        return s;
    }
    static void setDocument(Specifier& s, const DocumentRef& ref) {
        s.document = ref;
        for (const SpecifierPtr* part : {&s.start, &s.end, &s.base})
            if (*part) setDocument(const_cast<Specifier&>(**part), ref);
    }
    SpecifierPtr specifier() {
        auto s = element();
        if (!s) return nullptr;
        DocumentRef ref;
        if (accept("of") && !document(ref)) return nullptr;
        setDocument(*s, ref);
        return s;
    }

    bool getter(ObjectCommand& c) {
        c.kind = ObjectCommand::Kind::get;
        accept("the");
        const size_t mark = pos_;
        if (const Term* p = match(Term::Kind::property); p && accept("of")) {
            c.property = p->key;
        } else {
            pos_ = mark;
        }
        c.target = specifier();
        return c.target != nullptr;
    }

    std::optional<ScriptValue> value() {
        ScriptValue v;
        const Token* t = peek();
        if (!t) return std::nullopt;
        if (punct("{")) {
            v.kind = ScriptValue::Kind::list;
            if (punct("}")) return v;
            do {
                auto item = value();
                if (!item) return std::nullopt;
                v.items.push_back(std::move(*item));
            } while (punct(","));
            if (!punct("}")) return std::nullopt;
            return v;
        }
        if (t->kind == Token::Kind::number) {
            v.kind = ScriptValue::Kind::number;
            v.number = *number(&v.integral);
            return v;
        }
        if (t->kind == Token::Kind::text) {
            v.kind = ScriptValue::Kind::text;
            v.text = t->text;
            ++pos_;
            return v;
        }
        if (t->kind == Token::Kind::constant) {
            v.kind = ScriptValue::Kind::constant;
            v.code = t->code;
            ++pos_;
            return v;
        }
        if (const Term* e = match(Term::Kind::enumerator)) {
            v.kind = ScriptValue::Kind::constant;
            v.code = e->code;
            return v;
        }
        return std::nullopt;
    }

    bool record(std::vector<PropertySetting>& out) {
        if (!punct("{")) return false;
        if (punct("}")) return true;
        do {
            const Term* p = match(Term::Kind::property);
            if (!p || !punct(":")) return false;
            auto v = value();
            if (!v) return false;
            out.push_back({p->key, std::move(*v)});
        } while (punct(","));
        return punct("}");
    }

    std::vector<Token> t_;
    size_t pos_ = 0;
};

}  // namespace

std::optional<ObjectCommand> parseObjectStatement(std::string_view statement) {
    auto tokens = tokenize(statement);
    if (!tokens || tokens->empty()) return std::nullopt;
    return Parser(std::move(*tokens)).statement();
}

}  // namespace platform::script
