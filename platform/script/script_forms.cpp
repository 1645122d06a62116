#include "platform/script/script_forms.h"

#include "platform/script/object_forms.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <regex>

namespace platform::script {

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

const std::regex& tellLine() {
    static const std::regex re(R"re(^tell\s+application\s+"([^"]+)"$)re", std::regex::icase);
    return re;
}

bool isEnd(std::string_view line, std::string_view what) {
    // "end tell", "end try", "end if" (AppleScript also accepts a bare "end").
    std::string l = lowerText(line);
    return l == "end" || l == std::string("end ") + std::string(what);
}

const std::regex& ifLine() {
    static const std::regex re(R"re(^if\s+(.+)\s+then$)re", std::regex::icase);
    return re;
}
const std::regex& elseIfLine() {
    static const std::regex re(R"re(^else\s+if\s+(.+)\s+then$)re", std::regex::icase);
    return re;
}

// How a block's reading ended: at its "end", at an "else" line of the "if" it belongs
// to (left for the caller), or at a fault.
enum class BlockEnd { fault, end, elseLine };

// Reads nodes from line i until an "end" that closes `closing` (empty: the top level).
BlockEnd readBlock(const std::vector<std::string>& lines, size_t& i, std::string_view closing,
                   std::vector<Node>& out);

// Reads an "if" block from its first line's condition on: its branches up to "end if".
bool readIf(const std::vector<std::string>& lines, size_t& i, std::string condition, Node& node) {
    node.kind = Node::Kind::ifBlock;
    bool sawElse = false;
    for (;;) {
        Node branch;
        branch.kind = Node::Kind::branch;
        branch.text = std::move(condition);
        branch.firstLine = i;
        ++i;
        const BlockEnd end = readBlock(lines, i, "if", branch.body);
        if (end == BlockEnd::fault) return false;
        branch.endLine = i;
        node.body.push_back(std::move(branch));
        if (end == BlockEnd::end) return true;
        // An "else" line: another branch, none after a plain "else".
        if (sawElse) return false;
        const std::string_view line = trim(lines[i]);
        std::cmatch m;
        if (std::regex_match(line.begin(), line.end(), m, elseIfLine())) {
            condition = m[1].str();
        } else if (sameWord(line, "else")) {
            condition.clear();
            sawElse = true;
        } else {
            return false;
        }
    }
}

BlockEnd readBlock(const std::vector<std::string>& lines, size_t& i, std::string_view closing,
                   std::vector<Node>& out) {
    while (i < lines.size()) {
        const std::string_view line = trim(lines[i]);
        if (line.empty()) {
            ++i;
            continue;
        }
        const std::string lower = lowerText(line);
        if (lower == "end" || lower.rfind("end ", 0) == 0) {
            if (closing.empty() || !isEnd(line, closing)) return BlockEnd::fault;
            ++i;
            return BlockEnd::end;
        }
        if (lower == "else" || lower.rfind("else ", 0) == 0)
            return closing == "if" ? BlockEnd::elseLine : BlockEnd::fault;
        Node node;
        node.firstLine = i;
        std::cmatch m;
        if (lower == "try") {
            node.kind = Node::Kind::tryBlock;
            ++i;
            if (readBlock(lines, i, "try", node.body) != BlockEnd::end) return BlockEnd::fault;
        } else if (std::regex_match(line.begin(), line.end(), m, tellLine())) {
            node.kind = Node::Kind::tellBlock;
            node.application = m[1].str();
            ++i;
            if (readBlock(lines, i, "tell", node.body) != BlockEnd::end) return BlockEnd::fault;
        } else if (std::regex_match(line.begin(), line.end(), m, ifLine())) {
            if (!readIf(lines, i, m[1].str(), node)) return BlockEnd::fault;
        } else {
            node.kind = Node::Kind::statement;
            node.text = std::string(line);
            ++i;
        }
        node.endLine = i;
        out.push_back(std::move(node));
    }
    return closing.empty() ? BlockEnd::end : BlockEnd::fault;
}

// A whole number (digits, an optional minus) or a quoted text.
std::optional<Literal> parseLiteral(std::string_view text) {
    static const std::regex number(R"re(^(-?)0*([0-9]+)$)re");
    static const std::regex quoted(R"re(^"([^"]*)"$)re");
    text = trim(text);
    std::cmatch m;
    Literal literal;
    if (std::regex_match(text.begin(), text.end(), m, number)) {
        literal.number = true;
        literal.text = m[2].str() == "0" ? "0" : m[1].str() + m[2].str();
        return literal;
    }
    if (std::regex_match(text.begin(), text.end(), m, quoted)) {
        literal.text = m[1].str();
        return literal;
    }
    return std::nullopt;
}

// "first document", "the document 2", "document \"Untitled\"", "document myName".
std::optional<DocumentRef> parseDocumentRef(std::string_view text) {
    static const std::regex front(R"re(^(the\s+)?(first|front)\s+document$)re", std::regex::icase);
    static const std::regex index(R"re(^(the\s+)?document\s+(\d+)$)re", std::regex::icase);
    static const std::regex named(R"re(^(the\s+)?document\s+"([^"]*)"$)re", std::regex::icase);
    static const std::regex variable(R"re(^(the\s+)?document\s+([A-Za-z_][A-Za-z0-9_]*)$)re",
                                     std::regex::icase);
    text = trim(text);
    std::cmatch m;
    DocumentRef ref;
    if (std::regex_match(text.begin(), text.end(), m, front)) return ref;
    if (std::regex_match(text.begin(), text.end(), m, index)) {
        ref.index = std::stoi(m[2].str());
        return ref;
    }
    if (std::regex_match(text.begin(), text.end(), m, named)) {
        ref.kind = DocumentRef::Kind::byName;
        ref.name = m[2].str();
        return ref;
    }
    if (std::regex_match(text.begin(), text.end(), m, variable)) {
        ref.kind = DocumentRef::Kind::byVariable;
        ref.name = m[2].str();
        return ref;
    }
    return std::nullopt;
}

}  // namespace

std::string lowerText(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool sameWord(std::string_view a, std::string_view b) { return lowerText(a) == lowerText(b); }

std::string ParsedScript::sourceOf(const Node& node) const {
    std::string out;
    for (size_t i = node.firstLine; i < node.endLine && i < lines.size(); ++i) {
        if (i > node.firstLine) out += '\n';
        out += lines[i];
    }
    return out;
}

std::optional<ParsedScript> parseScript(std::string_view text) {
    ParsedScript script;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of("\n\r", start);
        if (end == std::string_view::npos) end = text.size();
        script.lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    size_t i = 0;
    if (readBlock(script.lines, i, {}, script.nodes) != BlockEnd::end) return std::nullopt;
    return script;
}

std::optional<SelfCommand> parseSelfStatement(std::string_view statement) {
    using K = SelfCommand::Kind;
    static const std::regex documentName(R"re(^set\s+([A-Za-z_][A-Za-z0-9_]*)\s+to\s+name\s+of\s+(.+)$)re",
                                         std::regex::icase);
    static const std::regex closeDocument(R"re(^close\s+(.*document.*)$)re", std::regex::icase);
    static const std::regex saveDocument(R"re(^save\s+(.*document.*)$)re", std::regex::icase);
    static const std::regex makeDocument(
        R"re(^make\s+new\s+document\s+at\s+(beginning|the\s+end\s+of\s+documents|end\s+of\s+documents|end)(\s+with\s+properties\s+\{\s*name\s*:\s*"([^"]*)"\s*\})?$)re",
        std::regex::icase);
    static const std::regex window(R"re(^(close|print)\s+(the\s+)?window\s+"([^"]*)"$)re", std::regex::icase);
    statement = trim(statement);
    SelfCommand c;
    std::cmatch m;
    if (sameWord(statement, "activate")) {
        c.kind = K::activate;
        return c;
    }
    if (sameWord(statement, "quit")) {
        c.kind = K::quit;
        return c;
    }
    if (std::regex_match(statement.begin(), statement.end(), m, documentName)) {
        auto ref = parseDocumentRef(m[2].str());
        if (!ref) return std::nullopt;
        c.kind = K::documentName;
        c.variable = m[1].str();
        c.document = *ref;
        return c;
    }
    if (std::regex_match(statement.begin(), statement.end(), m, makeDocument)) {
        c.kind = K::makeNewDocument;
        c.atBeginning = sameWord(m[1].str(), "beginning");
        if (m[2].matched) c.name = m[3].str();
        return c;
    }
    if (std::regex_match(statement.begin(), statement.end(), m, window)) {
        c.kind = sameWord(m[1].str(), "close") ? K::closeWindow : K::printWindow;
        c.name = m[3].str();
        return c;
    }
    if (std::regex_match(statement.begin(), statement.end(), m, closeDocument) ||
        std::regex_match(statement.begin(), statement.end(), m, saveDocument)) {
        auto ref = parseDocumentRef(m[1].str());
        if (!ref) return std::nullopt;
        c.kind = sameWord(statement.substr(0, 5), "close") ? K::closeDocument : K::saveDocument;
        c.document = *ref;
        return c;
    }
    if (auto object = parseObjectStatement(statement)) {
        c.kind = K::objectCommand;
        c.object = std::make_shared<const ObjectCommand>(std::move(*object));
        return c;
    }
    return std::nullopt;
}

std::optional<Assignment> parseAssignment(std::string_view statement) {
    static const std::regex form(R"re(^set\s+([A-Za-z_][A-Za-z0-9_]*)\s+to\s+(.+)$)re", std::regex::icase);
    statement = trim(statement);
    std::cmatch m;
    if (!std::regex_match(statement.begin(), statement.end(), m, form)) return std::nullopt;
    auto value = parseLiteral(m[2].str());
    if (!value) return std::nullopt;
    return Assignment{m[1].str(), std::move(*value)};
}

std::optional<Condition> parseCondition(std::string_view condition) {
    static const std::regex form(R"re(^([A-Za-z_][A-Za-z0-9_]*)\s*(\s+is\s+equal\s+to\s+|=)\s*(.+)$)re",
                                 std::regex::icase);
    condition = trim(condition);
    std::cmatch m;
    if (!std::regex_match(condition.begin(), condition.end(), m, form)) return std::nullopt;
    auto value = parseLiteral(m[3].str());
    if (!value) return std::nullopt;
    return Condition{m[1].str(), std::move(*value)};
}

bool conditionHolds(const Condition& condition, std::string_view value) {
    if (!condition.value.number) return sameWord(value, condition.value.text);
    auto held = parseLiteral(value);
    return held && held->number && held->text == condition.value.text;
}

std::optional<SelfCommand> parseEventStatement(std::string_view statement) {
    static const std::regex click(
        R"re(^click\s+menu\s+item\s+"[^"]+"(\s+of\s+(menu|menu\s+item|menu\s+bar\s+item)\s+"[^"]+")*\s+of\s+menu\s+bar\s+1(\s+of\s+process\s+"[^"]+")?$)re",
        std::regex::icase);
    static const std::regex title(
        R"re("([^"]+)"\s+of\s+(menu\s+bar\s+1|menu|menu\s+item|menu\s+bar\s+item))re", std::regex::icase);
    statement = trim(statement);
    SelfCommand c;
    if (sameWord(statement, "keystroke return")) {
        c.kind = SelfCommand::Kind::keystrokeReturn;
        return c;
    }
    static const std::regex control(
        R"re(^click\s+(checkbox|button)\s+"([^"]+)"\s+of\s+window\s+"([^"]+)"(\s+of\s+process\s+"[^"]+")?$)re",
        std::regex::icase);
    std::cmatch m;
    if (std::regex_match(statement.begin(), statement.end(), m, control)) {
        c.kind = SelfCommand::Kind::clickControl;
        c.menuPath = {m[2].str()};
        c.name = m[3].str();
        return c;
    }
    // Controls of a window: read, set, and a pop-up's item chosen.
    static const std::string kind =
        R"re((text\s+field|static\s+text|pop\s+up\s+button|slider|checkbox|button|ui\s+element))re";
    static const std::string ofWindow = R"re(\s+"([^"]+)"\s+of\s+window\s+"([^"]+)"(?:\s+of\s+process\s+"[^"]+")?)re";
    static const std::regex get(R"re(^get\s+(value|title)\s+of\s+)re" + kind + ofWindow + "$", std::regex::icase);
    static const std::regex set(R"re(^set\s+value\s+of\s+)re" + kind + ofWindow +
                                    R"re(\s+to\s+(?:"([^"]*)"|(-?[0-9]+(?:\.[0-9]+)?))$)re",
                                std::regex::icase);
    static const std::regex choose(
        R"re(^click\s+menu\s+item\s+"([^"]+)"\s+of\s+(?:menu\s+1\s+of\s+)?pop\s+up\s+button)re" + ofWindow + "$",
        std::regex::icase);
    if (std::regex_match(statement.begin(), statement.end(), m, get)) {
        c.kind = SelfCommand::Kind::controlValue;
        c.value = lowerText(m[1].str());
        c.menuPath = {m[3].str()};
        c.name = m[4].str();
        return c;
    }
    if (std::regex_match(statement.begin(), statement.end(), m, set)) {
        c.kind = SelfCommand::Kind::setControlValue;
        c.menuPath = {m[2].str()};
        c.name = m[3].str();
        c.numeric = m[5].matched;
        c.value = c.numeric ? m[5].str() : m[4].str();
        return c;
    }
    if (std::regex_match(statement.begin(), statement.end(), m, choose)) {
        c.kind = SelfCommand::Kind::choosePopUpItem;
        c.menuPath = {m[2].str(), m[1].str()};
        c.name = m[3].str();
        return c;
    }
    if (!std::regex_match(statement.begin(), statement.end(), click)) return std::nullopt;
    c.kind = SelfCommand::Kind::clickMenuItem;
    // Titles from the item outwards; a menu and the item that holds it share a title.
    std::vector<std::string> inner;
    for (std::cregex_iterator it(statement.begin(), statement.end(), title), end; it != end; ++it)
        if (inner.empty() || inner.back() != (*it)[1].str()) inner.push_back((*it)[1].str());
    c.menuPath.assign(inner.rbegin(), inner.rend());
    return c;
}

std::optional<PlayerCommand> parsePlayerStatement(std::string_view statement) {
    const std::string s = lowerText(trim(statement));
    if (s == "play") return PlayerCommand::play;
    if (s == "pause") return PlayerCommand::pause;
    if (s == "stop") return PlayerCommand::stop;
    if (s == "next" || s == "next track") return PlayerCommand::next;
    if (s == "previous track" || s == "back track") return PlayerCommand::previous;
    if (s == "activate") return PlayerCommand::activate;
    if (s == "quit") return PlayerCommand::quit;
    return std::nullopt;
}

std::optional<int> parsePlayerVolume(std::string_view statement) {
    static const std::regex form(R"re(^set\s+sound\s+volume\s+to\s+([0-9]{1,3})$)re", std::regex::icase);
    const std::string s(trim(statement));
    std::smatch m;
    if (!std::regex_match(s, m, form)) return std::nullopt;
    const int volume = std::stoi(m[1].str());
    if (volume > 100) return std::nullopt;
    return volume;
}

}  // namespace platform::script
