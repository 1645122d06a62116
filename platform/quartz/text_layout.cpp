#include "platform/quartz/text_layout.h"

#include <cairo.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/quartz/canvas2d.h"
#include "platform/quartz/pango_text.h"

namespace platform {

namespace {
constexpr double kScale = PANGO_SCALE;

int toPango(double v) {
    return static_cast<int>(std::clamp(v * kScale, 0.0, static_cast<double>(INT_MAX / 2)));
}
}  // namespace

TextLayout::TextLayout() {
    // A layout of its own context, measured without hinting so that what is measured here
    // draws the same on any surface.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(surface);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr, options);
    layout_ = pango_cairo_create_layout(cr);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout_), options);
    pango_layout_context_changed(layout_);
    cairo_font_options_destroy(options);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    pango_layout_set_wrap(layout_, PANGO_WRAP_WORD_CHAR);
    layOut();
}

TextLayout::~TextLayout() { g_object_unref(layout_); }

void TextLayout::setContainerSize(Size size) {
    size = {std::max(size.width, 0.0), std::max(size.height, 0.0)};
    if (size == container_) return;
    container_ = size;
    layOut();
}

void TextLayout::setText(const AttributedString& text, uint64_t tag) {
    if (tag != 0 && tag == tag_) return;
    tag_ = tag;
    text_ = text;
    pango_layout_set_text(layout_, text_.string().data(), static_cast<int>(text_.length()));
    PangoAttrList* list = attributeListOf(text_);
    pango_layout_set_attributes(layout_, list);
    pango_attr_list_unref(list);
    layOut();
}

void TextLayout::layOut() {
    pango_layout_set_width(layout_, toPango(container_.width));
    fittedLines_ = 0;
    fittedHeight_ = 0;
    usedWidth_ = 0;
    int limit = toPango(container_.height);
    PangoLayoutIter* iter = pango_layout_get_iter(layout_);
    do {
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        if (logical.y + logical.height > limit) break;
        ++fittedLines_;
        fittedHeight_ = (logical.y + logical.height) / kScale;
        usedWidth_ = std::max(usedWidth_, (logical.x + logical.width) / kScale);
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
}

bool TextLayout::hasGlyphsInContainer() const { return text_.length() > 0 && fittedLines_ > 0; }

Rect TextLayout::usedRect() const { return {{0, 0}, {usedWidth_, fittedHeight_}}; }

void TextLayout::draw(Canvas2D& canvas, Point containerOrigin) const {
    cairo_t* cr = canvas.cairo();
    if (!cr || !hasGlyphsInContainer()) return;
    cairo_save(cr);
    cairo_translate(cr, containerOrigin.x, containerOrigin.y);
    if (!canvas.isFlipped()) cairo_scale(cr, 1, -1);
    if (fittedLines_ < pango_layout_get_line_count(layout_)) {
        cairo_rectangle(cr, 0, 0, std::max(container_.width, usedWidth_), fittedHeight_);
        cairo_clip(cr);
    }
    Color c = canvas.fillColor();
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
    cairo_move_to(cr, 0, 0);
    pango_cairo_show_layout(cr, layout_);
    cairo_restore(cr);
}

size_t TextLayout::characterIndexForPoint(Point p) const {
    int index = 0, trailing = 0;
    pango_layout_xy_to_index(layout_, static_cast<int>(p.x * kScale), static_cast<int>(p.y * kScale), &index,
                             &trailing);
    size_t position = std::min(static_cast<size_t>(std::max(index, 0)), text_.length());
    for (int k = 0; k < trailing; ++k) position = nextPosition(position);
    return position;
}

Rect TextLayout::caretRect(size_t position) const {
    PangoRectangle strong;
    pango_layout_get_cursor_pos(layout_, static_cast<int>(std::min(position, text_.length())), &strong,
                                nullptr);
    return {{strong.x / kScale, strong.y / kScale}, {1, strong.height / kScale}};
}

std::vector<Rect> TextLayout::selectionRects(size_t start, size_t end) const {
    std::vector<Rect> rects;
    start = std::min(start, text_.length());
    end = std::min(end, text_.length());
    if (start >= end) return rects;
    PangoLayoutIter* iter = pango_layout_get_iter(layout_);
    for (int line = 0; line < fittedLines_; ++line) {
        PangoLayoutLine* l = pango_layout_iter_get_line_readonly(iter);
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        size_t lineStart = static_cast<size_t>(l->start_index),
               lineEnd = lineStart + static_cast<size_t>(l->length);
        int* ranges = nullptr;
        int count = 0;
        if (start <= lineEnd && end > lineStart)
            pango_layout_line_get_x_ranges(l, static_cast<int>(std::max(start, lineStart)),
                                           static_cast<int>(std::min(end, lineEnd)), &ranges, &count);
        for (int k = 0; k < count; ++k)
            rects.push_back({{ranges[2 * k] / kScale, logical.y / kScale},
                             {(ranges[2 * k + 1] - ranges[2 * k]) / kScale, logical.height / kScale}});
        g_free(ranges);
        if (!pango_layout_iter_next_line(iter)) break;
    }
    pango_layout_iter_free(iter);
    return rects;
}

size_t TextLayout::previousPosition(size_t position) const {
    const char* text = text_.string().c_str();
    position = std::min(position, text_.length());
    if (position == 0) return 0;
    const char* p = g_utf8_find_prev_char(text, text + position);
    return p ? static_cast<size_t>(p - text) : 0;
}

size_t TextLayout::nextPosition(size_t position) const {
    const char* text = text_.string().c_str();
    if (position >= text_.length()) return text_.length();
    const char* p = g_utf8_find_next_char(text + position, text + text_.length());
    return p ? std::min(static_cast<size_t>(p - text), text_.length()) : text_.length();
}

}  // namespace platform
