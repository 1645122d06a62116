#include "phone/runtime/webview.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "platform/foundation/runloop.h"
#include "platform/foundation/utf8.h"
#include "platform/net/transfer.h"

namespace phone {

// ---- Loader -------------------------------------------------------------------------------

namespace {

class HTTPLoader : public URLLoader {
  public:
    explicit HTTPLoader(size_t limit) : limit_(limit) {}

    std::shared_ptr<void> load(const std::string& address, std::function<void(const URLResponse&)> done) override {
        struct Load {
            std::shared_ptr<platform::net::Transfer> transfer;
            std::string body;
            std::function<void(const URLResponse&)> done;
        };
        auto state = std::make_shared<Load>();
        state->done = std::move(done);
        Load* load = state.get();
        const size_t limit = limit_;
        // Hands the answer on once; the load may be released inside `done`, so nothing of it
        // is touched afterwards.
        auto finish = [load](URLResponse response) {
            if (!load->done) return;
            auto done = std::move(load->done);
            load->done = nullptr;
            done(response);
        };
        auto drain = [load, limit](platform::net::Transfer& t) {
            uint8_t buffer[16384];
            long n;
            while ((n = t.read(buffer, sizeof buffer)) > 0) {
                if (load->body.size() + static_cast<size_t>(n) > limit) return false;
                load->body.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(n));
            }
            return true;
        };
        state->transfer = platform::net::Transfer::start(
            platform::net::Transfer::Kind::HttpGet, address, {},
            [load, finish, drain](platform::net::Transfer& t, platform::net::StreamEvent event) {
                using platform::net::StreamEvent;
                if (event == StreamEvent::HasBytesAvailable || event == StreamEvent::EndEncountered) {
                    if (!drain(t)) {
                        t.cancel();
                        finish({false, {}, "The page is too large to show."});
                        return;
                    }
                    if (event == StreamEvent::EndEncountered) finish({true, std::move(load->body), {}});
                } else if (event == StreamEvent::ErrorOccurred) {
                    const std::string text = t.errorText();
                    finish({false, {}, text.empty() ? "The page could not be loaded." : text});
                }
            },
            &platform::RunLoop::main());
        return state;
    }

  private:
    size_t limit_;
};

}  // namespace

std::shared_ptr<URLLoader> makeHTTPLoader(size_t limit) { return std::make_shared<HTTPLoader>(limit); }

std::shared_ptr<URLLoader>& defaultURLLoader() {
    static std::shared_ptr<URLLoader> loader = makeHTTPLoader();
    return loader;
}

// ---- Page text ----------------------------------------------------------------------------

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The value of an attribute in a tag's text (quoted or bare), or empty.
std::string attribute(std::string_view tag, std::string_view name) {
    const std::string text = lower(tag);
    size_t at = 0;
    while ((at = text.find(name, at)) != std::string::npos) {
        const bool starts = at > 0 && std::isspace(static_cast<unsigned char>(text[at - 1]));
        size_t i = at + name.size();
        while (i < text.size() && text[i] == ' ') ++i;
        if (!starts || i >= text.size() || text[i] != '=') {
            at += name.size();
            continue;
        }
        ++i;
        while (i < text.size() && text[i] == ' ') ++i;
        if (i < text.size() && (text[i] == '"' || text[i] == '\'')) {
            const char quote = text[i];
            const size_t end = text.find(quote, i + 1);
            return std::string(tag.substr(i + 1, (end == std::string::npos ? text.size() : end) - i - 1));
        }
        size_t end = i;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) && text[end] != '>') ++end;
        return std::string(tag.substr(i, end - i));
    }
    return {};
}

bool parseColor(std::string_view text, Color& out) {
    const std::string c = lower(text);
    struct Named {
        const char* name;
        Color color;
    };
    static const Named named[] = {
        {"black", {0, 0, 0, 1}},      {"white", {1, 1, 1, 1}},        {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5, 0, 1}},    {"blue", {0, 0, 1, 1}},         {"gray", {0.5, 0.5, 0.5, 1}},
        {"grey", {0.5, 0.5, 0.5, 1}}, {"yellow", {1, 1, 0, 1}},       {"orange", {1, 0.65, 0, 1}},
        {"purple", {0.5, 0, 0.5, 1}}, {"navy", {0, 0, 0.5, 1}},       {"maroon", {0.5, 0, 0, 1}},
    };
    for (const auto& n : named)
        if (c == n.name) {
            out = n.color;
            return true;
        }
    if (c.size() == 7 && c[0] == '#') {
        char* end = nullptr;
        const long v = std::strtol(c.c_str() + 1, &end, 16);
        if (end && *end == 0) {
            out = {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0, 1};
            return true;
        }
    }
    return false;
}

// An HTML font size (1..7, or relative to 3 with a sign) in points.
double fontSizeOf(std::string_view text, double current) {
    static const double sizes[8] = {0, 10, 13, 17, 20, 24, 30, 36};
    if (text.empty()) return current;
    const int n = std::atoi(std::string(text[0] == '+' ? text.substr(1) : text).c_str());
    const int step = text[0] == '+' || text[0] == '-' ? 3 + n : n;
    return sizes[std::clamp(step, 1, 7)];
}

std::string decodeEntity(std::string_view name) {
    if (name == "amp") return "&";
    if (name == "lt") return "<";
    if (name == "gt") return ">";
    if (name == "quot") return "\"";
    if (name == "apos") return "'";
    if (name == "nbsp") return " ";
    if (name == "copy") return "\u00a9";
    if (!name.empty() && name[0] == '#') {
        const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
        const long code = std::strtol(std::string(name.substr(hex ? 2 : 1)).c_str(), nullptr, hex ? 16 : 10);
        if (code <= 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return "?";
        std::string out;
        platform::utf8::append(out, static_cast<uint32_t>(code));
        return out;
    }
    return "&" + std::string(name) + ";";
}

bool isBlock(const std::string& tag) {
    static const char* const blocks[] = {"p",  "div", "h1", "h2",    "h3",    "h4",  "h5",   "h6",   "li",
                                         "ul", "ol",  "tr", "table", "center", "pre", "hr",   "body", "html",
                                         "blockquote", "dl", "dt", "dd", "form"};
    for (const char* b : blocks)
        if (tag == b) return true;
    return false;
}

struct Style {
    Color color = Color::black();
    double size = 17;
    bool bold = false;
    std::string tag;  // the tag that set it
};

}  // namespace

std::vector<PageLine> pageLinesOfHTML(std::string_view html) {
    const std::string page = validUTF8(html);
    std::vector<PageLine> lines;
    std::vector<Style> styles{Style{}};
    int centred = 0;
    int hidden = 0;  // inside head, script, style, title
    PageLine line;
    bool pendingSpace = false;
    auto flush = [&](bool always) {
        if (!line.text.empty() || always) lines.push_back(line);
        line = PageLine{};
        pendingSpace = false;
    };
    auto addText = [&](std::string_view text) {
        if (hidden) return;
        for (char ch : text) {
            if (std::isspace(static_cast<unsigned char>(ch))) {
                pendingSpace = !line.text.empty();
                continue;
            }
            if (line.text.empty()) {
                const Style& s = styles.back();
                line.color = s.color;
                line.size = s.size;
                line.bold = s.bold;
                line.centered = centred > 0;
            }
            if (pendingSpace) line.text += ' ';
            pendingSpace = false;
            line.text += ch;
        }
    };
    size_t i = 0;
    std::string text;
    while (i < page.size()) {
        const char c = page[i];
        if (c == '<') {
            if (page.compare(i, 4, "<!--") == 0) {
                const size_t end = page.find("-->", i + 4);
                i = end == std::string::npos ? page.size() : end + 3;
                continue;
            }
            const size_t end = page.find('>', i);
            if (end == std::string::npos) break;
            std::string_view tag(page.data() + i + 1, end - i - 1);
            i = end + 1;
            const bool closing = !tag.empty() && tag[0] == '/';
            if (closing) tag.remove_prefix(1);
            size_t n = 0;
            while (n < tag.size() && (std::isalnum(static_cast<unsigned char>(tag[n])))) ++n;
            const std::string name = lower(tag.substr(0, n));
            if (name.empty()) continue;
            if (name == "head" || name == "script" || name == "style" || name == "title") {
                hidden = std::max(0, hidden + (closing ? -1 : 1));
                continue;
            }
            if (name == "br") {
                flush(true);
                continue;
            }
            if (isBlock(name)) flush(false);
            if (name == "center") centred = std::max(0, centred + (closing ? -1 : 1));
            const bool heading = name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6';
            if (name == "font" || name == "b" || name == "strong" || heading) {
                if (closing) {
                    for (size_t k = styles.size(); k-- > 1;)
                        if (styles[k].tag == name) {
                            styles.resize(k);
                            break;
                        }
                } else {
                    Style s = styles.back();
                    s.tag = name;
                    if (name == "font") {
                        parseColor(attribute(tag, "color"), s.color);
                        s.size = fontSizeOf(attribute(tag, "size"), s.size);
                    } else if (heading) {
                        static const double sizes[6] = {28, 24, 20, 18, 17, 15};
                        s.size = sizes[name[1] - '1'];
                        s.bold = true;
                    } else {
                        s.bold = true;
                    }
                    styles.push_back(s);
                }
            }
            continue;
        }
        if (c == '&') {
            const size_t end = page.find(';', i);
            if (end != std::string::npos && end - i <= 10) {
                addText(decodeEntity(std::string_view(page).substr(i + 1, end - i - 1)));
                i = end + 1;
                continue;
            }
        }
        const size_t next = page.find_first_of("<&", i + 1);
        addText(std::string_view(page).substr(i, (next == std::string::npos ? page.size() : next) - i));
        i = next == std::string::npos ? page.size() : next;
    }
    flush(false);
    // Line breaks at the very end show nothing.
    while (!lines.empty() && lines.back().text.empty()) lines.pop_back();
    return lines;
}

// ---- WebView ------------------------------------------------------------------------------

WebView::WebView(Rect frame) : View(frame), loader_(defaultURLLoader()) {
    setBackgroundColor(Color::white());
    setClipsToBounds(true);
}

WebView::~WebView() = default;

void WebView::loadRequest(const std::string& address) {
    load_.reset();
    address_ = address;
    if (delegate_) delegate_->webViewDidStartLoad(*this);
    if (!loader_) {
        finished({false, {}, "No loader for web pages."});
        return;
    }
    // The answer comes later (never inside load), and never once the handle is dropped, so
    // the view is alive whenever it comes.
    load_ = loader_->load(address, [this](const URLResponse& response) { finished(response); });
}

void WebView::finished(const URLResponse& response) {
    // Dropping the load here is safe: the loader touches nothing of it after the answer.
    auto keep = std::move(load_);
    load_.reset();
    if (response.ok) {
        lines_ = pageLinesOfHTML(response.body);
        setNeedsDisplay();
        if (delegate_) delegate_->webViewDidFinishLoad(*this);
    } else if (delegate_) {
        delegate_->webView_didFailLoadWithError(*this, response.error);
    }
}

void WebView::loadHTMLString(std::string_view html) {
    lines_ = pageLinesOfHTML(html);
    setNeedsDisplay();
}

void WebView::stopLoading() { load_.reset(); }

std::string WebView::pageText() const {
    std::string out;
    for (size_t k = 0; k < lines_.size(); ++k) {
        if (k) out += '\n';
        out += lines_[k].text;
    }
    return out;
}

void WebView::drawRect(Canvas2D& canvas, Rect b) {
    double y = 8;
    const double width = b.size.width - 16;
    for (const PageLine& line : lines_) {
        const Font font{line.size, line.bold};
        const double height = std::ceil(textSize("Ag", font).height);
        if (line.text.empty()) {
            y += height;
            continue;
        }
        for (const std::string& part : wrapLines(line.text, font, width)) {
            if (y > b.size.height) return;
            drawTextInRect(canvas, part, font, line.color, {{8, y}, {width, height}},
                           line.centered ? TextAlignment::Center : TextAlignment::Left);
            y += height;
        }
    }
}

}  // namespace phone
