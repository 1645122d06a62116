#pragma once
// Styled text: runs of UTF-8 text, each with a font and an optional colour, as the
// window system's attributed strings hold it. Any thread.
#include <optional>
#include <string>
#include <vector>

#include "platform/appkit/geometry.h"

namespace platform {

struct TextAttributes {
    // A Mac font name ("Helvetica", "Helvetica-Bold", "Times"), mapped as Canvas2D maps it.
    std::string fontName = "Helvetica";
    double fontSize = 12;
    // None: the text takes the colour current when it is drawn.
    std::optional<Color> foreground;
};

class AttributedString {
  public:
    struct Run {
        size_t start = 0, length = 0;  // bytes of text
        TextAttributes attributes;
    };
    AttributedString() = default;
    AttributedString(std::string text, TextAttributes attributes) {
        append(std::move(text), std::move(attributes));
    }
    void append(std::string text, TextAttributes attributes);
    const std::string& string() const { return text_; }
    const std::vector<Run>& runs() const { return runs_; }
    size_t length() const { return text_.size(); }

  private:
    std::string text_;
    std::vector<Run> runs_;
};

}  // namespace platform
