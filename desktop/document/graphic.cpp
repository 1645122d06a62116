#include "desktop/document/graphic.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

GraphicRect unionRect(const GraphicRect& a, const GraphicRect& b) {
    if (a.isEmpty()) return b;
    if (b.isEmpty()) return a;
    double x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    double x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

GraphicRect NSRectFromString(std::string_view view) {
    std::string text(view);
    double v[4] = {0, 0, 0, 0};
    int n = 0;
    const char* p = text.c_str();
    while (*p && n < 4) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '.') {
            char* end = nullptr;
            double value = std::strtod(p, &end);
            if (end == p) {
                ++p;
                continue;
            }
            // "-inf" and "-nan" from a hostile file read as 0, as text that is no number does.
            v[n++] = std::isfinite(value) ? value : 0;
            p = end;
        } else {
            ++p;
        }
    }
    return {v[0], v[1], v[2], v[3]};
}

namespace {

GraphicFactory& factory() {
    static GraphicFactory f;
    return f;
}

GraphicsPainter& painter() {
    static GraphicsPainter p;
    return p;
}

}  // namespace

StoredGraphic::StoredGraphic(platform::PlistValue dictionary) : dictionary_(std::move(dictionary)) {
    if (const auto* b = dictionary_.find("Bounds"); b && b->string())
        bounds_ = NSRectFromString(*b->string());
    if (const auto* w = dictionary_.find("StrokeLineWidth"); w && w->string())
        strokeWidth_ = std::max(0.0, std::strtod(w->string()->c_str(), nullptr));
}

GraphicRect StoredGraphic::drawingBounds() const {
    // Half the stroke outside the bounds, and room for the selection handles.
    constexpr double kHandleHalfWidth = 3.0;
    double outset = strokeWidth_ / 2 + kHandleHalfWidth + 1;
    return {bounds_.x - outset, bounds_.y - outset, bounds_.width + 2 * outset, bounds_.height + 2 * outset};
}

void setGraphicFactory(GraphicFactory f) { factory() = std::move(f); }
void setGraphicsPainter(GraphicsPainter p) { painter() = std::move(p); }
const GraphicsPainter& graphicsPainter() { return painter(); }

GraphicPtr graphicWithPropertyListRepresentation(const platform::PlistValue& dictionary) {
    if (!dictionary.isDictionary()) return nullptr;
    if (factory()) return factory()(dictionary);
    return std::make_shared<StoredGraphic>(dictionary);
}
