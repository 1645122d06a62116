#pragma once
// Laying out styled text in a container, as a layout manager with one text container
// does: lines wrap at the container's width, and only the lines that fit in its height
// are laid out (measured, drawn, hit). Positions are bytes of the UTF-8 text; container
// coordinates have their origin at the top left, y growing downwards. One layout belongs
// to one thread at a time.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/appkit/geometry.h"
#include "platform/quartz/attributed_string.h"

typedef struct _PangoLayout PangoLayout;

namespace platform {

class Canvas2D;

class TextLayout {
  public:
    TextLayout();
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    Size containerSize() const { return container_; }
    void setContainerSize(Size size);
    // Lays the text out. Handing in the same text again under the same non-zero tag (a
    // text storage and its edit count, say) skips the work.
    void setText(const AttributedString& text, uint64_t tag = 0);
    const AttributedString& text() const { return text_; }

    // Whether any glyph lies in the container (false for an empty text).
    bool hasGlyphsInContainer() const;
    // The area the laid-out lines use, in container coordinates.
    Rect usedRect() const;
    // Draws the laid-out lines with the container's top-left corner at the point; text
    // without a colour of its own takes the canvas's fill colour.
    void draw(Canvas2D& canvas, Point containerOrigin) const;

    // Editing: the character position nearest a point, and the caret's rectangle at one.
    size_t characterIndexForPoint(Point p) const;
    Rect caretRect(size_t position) const;
    // The rectangles a selection covers, one per line it touches.
    std::vector<Rect> selectionRects(size_t start, size_t end) const;
    // The position one character before or after another (clamped to the text).
    size_t previousPosition(size_t position) const;
    size_t nextPosition(size_t position) const;

  private:
    void layOut();
    PangoLayout* layout_ = nullptr;
    AttributedString text_;
    uint64_t tag_ = 0;
    Size container_{1000000, 1000000};
    double fittedHeight_ = 0;  // bottom of the last line inside the container
    double usedWidth_ = 0;
    int fittedLines_ = 0;
};

}  // namespace platform
