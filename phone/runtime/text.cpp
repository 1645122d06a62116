#include "phone/runtime/text.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/quartz/attributed_string.h"

namespace phone {

namespace {

platform::TextAttributes attributesOf(const Font& font, std::optional<Color> color = {}) {
    platform::TextAttributes a;
    a.fontName = font.bold ? "Helvetica-Bold" : "Helvetica";
    a.fontSize = font.size;
    a.foreground = color;
    return a;
}

// Byte length of the UTF-8 character starting at s[i].
size_t charLength(std::string_view s, size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    return std::min(n, s.size() - i);
}

}  // namespace

Size textSize(std::string_view text, const Font& font) {
    if (text.empty()) {
        // An empty line is as tall as a line of text.
        Size s = Canvas2D::attributedStringSize(platform::AttributedString("X", attributesOf(font)));
        return {0, s.height};
    }
    return Canvas2D::attributedStringSize(platform::AttributedString(std::string(text), attributesOf(font)));
}

std::string truncateTail(std::string_view text, const Font& font, double width) {
    if (textSize(text, font).width <= width) return std::string(text);
    std::vector<size_t> ends;
    for (size_t i = 0; i < text.size(); i += charLength(text, i)) ends.push_back(i);
    // The longest prefix that fits with the ellipsis, found by halving.
    size_t lo = 0, hi = ends.size();
    while (lo < hi) {
        const size_t mid = (lo + hi + 1) / 2;
        std::string candidate = std::string(text.substr(0, ends[mid - 1] + charLength(text, ends[mid - 1]))) + "\u2026";
        if (textSize(candidate, font).width <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    if (lo == 0) return "\u2026";
    return std::string(text.substr(0, ends[lo - 1] + charLength(text, ends[lo - 1]))) + "\u2026";
}

std::vector<std::string> wrapLines(std::string_view text, const Font& font, double width) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t newline = text.find('\n', start);
        std::string_view paragraph =
            text.substr(start, newline == std::string_view::npos ? std::string_view::npos : newline - start);
        std::string line;
        size_t i = 0;
        while (i < paragraph.size()) {
            size_t space = paragraph.find(' ', i);
            if (space == std::string_view::npos) space = paragraph.size();
            std::string word(paragraph.substr(i, space - i));
            std::string candidate = line.empty() ? word : line + " " + word;
            if (textSize(candidate, font).width <= width || line.empty()) {
                if (line.empty() && textSize(word, font).width > width) {
                    // A word wider than the line is cut at characters.
                    std::string part;
                    for (size_t k = 0; k < word.size(); k += charLength(word, k)) {
                        std::string next = part + word.substr(k, charLength(word, k));
                        if (!part.empty() && textSize(next, font).width > width) {
                            lines.push_back(part);
                            part = word.substr(k, charLength(word, k));
                        } else {
                            part = next;
                        }
                    }
                    line = part;
                } else {
                    line = candidate;
                }
            } else {
                lines.push_back(line);
                line = word;
            }
            i = space + 1;
        }
        lines.push_back(line);
        if (newline == std::string_view::npos) break;
        start = newline + 1;
    }
    return lines;
}

void drawText(Canvas2D& canvas, std::string_view text, const Font& font, Color color, double x, double y) {
    if (text.empty()) return;
    canvas.drawAttributedString({x, y}, platform::AttributedString(std::string(text), attributesOf(font, color)));
}

void drawTextInRect(Canvas2D& canvas, std::string_view text, const Font& font, Color color, Rect r,
                    TextAlignment alignment) {
    const Size s = textSize(text, font);
    double x = r.origin.x;
    if (alignment == TextAlignment::Center) x = r.origin.x + (r.size.width - s.width) / 2;
    if (alignment == TextAlignment::Right) x = r.origin.x + r.size.width - s.width;
    drawText(canvas, text, font, color, x, r.origin.y + (r.size.height - s.height) / 2);
}

std::string validUTF8(std::string_view text, char replacement) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        size_t n = 0;
        unsigned long code = 0;
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        if (c >= 0xC2 && c <= 0xDF) n = 1, code = c & 0x1F;
        else if (c >= 0xE0 && c <= 0xEF) n = 2, code = c & 0x0F;
        else if (c >= 0xF0 && c <= 0xF4) n = 3, code = c & 0x07;
        bool ok = n > 0 && i + n < text.size();
        for (size_t k = 1; ok && k <= n; ++k) {
            const auto d = static_cast<unsigned char>(text[i + k]);
            if ((d & 0xC0) != 0x80) ok = false;
            else code = (code << 6) | (d & 0x3F);
        }
        // Overlong forms, surrogates and codes past the last one are not characters.
        if (ok && ((n == 2 && code < 0x800) || (n == 3 && (code < 0x10000 || code > 0x10FFFF)) ||
                   (code >= 0xD800 && code <= 0xDFFF)))
            ok = false;
        if (ok) {
            out.append(text.substr(i, n + 1));
            i += n + 1;
        } else {
            out += replacement;
            ++i;
        }
    }
    return out;
}

}  // namespace phone
