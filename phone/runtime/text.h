#pragma once
// Fonts and text drawing of the phone's views: the system font (DejaVu Sans here) in
// points, measured and drawn through the platform's Pango text. Main thread only.
#include <string>
#include <string_view>
#include <vector>

#include "phone/runtime/view.h"

namespace phone {

struct Font {
    double size = 17;
    bool bold = false;
    static Font systemFontOfSize(double size) { return {size, false}; }
    static Font boldSystemFontOfSize(double size) { return {size, true}; }
    friend bool operator==(const Font&, const Font&) = default;
};

enum class TextAlignment { Left, Center, Right };
enum class LineBreakMode { WordWrap, CharacterWrap, Clip, HeadTruncation, TailTruncation, MiddleTruncation };

// The size of one line of text.
Size textSize(std::string_view text, const Font& font);
// The longest start of the text, at a character boundary, that fits `width` with "…"
// after it; the whole text when it fits.
std::string truncateTail(std::string_view text, const Font& font, double width);
// Cuts a text into lines of at most `width` at spaces (a word wider than the width is cut
// at characters).
std::vector<std::string> wrapLines(std::string_view text, const Font& font, double width);
// The text with every byte that is not part of a well-formed UTF-8 character replaced by
// `replacement` (text from outside shows and travels as valid text).
std::string validUTF8(std::string_view text, char replacement = '?');
// One line with its box's top-left corner at (x, y).
void drawText(Canvas2D& canvas, std::string_view text, const Font& font, Color color, double x, double y);
// One line placed in a rectangle by the alignment, centred vertically.
void drawTextInRect(Canvas2D& canvas, std::string_view text, const Font& font, Color color, Rect r,
                    TextAlignment alignment);

}  // namespace phone
