#pragma once
// Styled text: runs of UTF-8 text, each with a font and an optional colour, as the
// window system's attributed strings hold it. Any thread.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/appkit/geometry.h"

namespace platform {

struct TextAttributes {
    // A Mac font name ("Helvetica", "Helvetica-Bold", "Times"), mapped as Canvas2D maps it.
    std::string fontName = "Helvetica";
    double fontSize = 12;
    // None: the text takes the colour current when it is drawn.
    std::optional<Color> foreground;
    friend bool operator==(const TextAttributes&, const TextAttributes&) = default;
};

// Positions and lengths count bytes of the UTF-8 text; callers keep them on character
// boundaries.
class AttributedString {
  public:
    struct Run {
        size_t start = 0, length = 0;  // bytes of text
        TextAttributes attributes;
        friend bool operator==(const Run&, const Run&) = default;
    };
    AttributedString() = default;
    AttributedString(std::string text, TextAttributes attributes) {
        append(std::move(text), std::move(attributes));
    }
    // Adds a run at the end, as it is (no merging with the run before).
    void append(std::string text, TextAttributes attributes);
    const std::string& string() const { return text_; }
    const std::vector<Run>& runs() const { return runs_; }
    size_t length() const { return text_.size(); }

    // The attributes of the character at a position (of the last character at the end);
    // the defaults for an empty text.
    TextAttributes attributesAt(size_t position) const;
    // The part start .. start + length (clamped to the text) with its attributes.
    AttributedString substring(size_t start, size_t length) const;
    // Replaces a range (clamped to the text). Plain characters take the attributes of
    // the first replaced character, or of the character before an insertion point.
    // Afterwards no run is empty and neighbouring runs differ in their attributes.
    void replaceCharacters(size_t start, size_t length, std::string_view text);
    void replaceCharacters(size_t start, size_t length, const AttributedString& text);

    friend bool operator==(const AttributedString&, const AttributedString&) = default;

  private:
    void normalise();
    std::string text_;
    std::vector<Run> runs_;
};

}  // namespace platform
