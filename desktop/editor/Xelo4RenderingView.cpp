#include "desktop/editor/Xelo4RenderingView.h"

#include <cmath>

#include "desktop/editor/Xelo4Graphic.h"

Xelo4RenderingView::Xelo4RenderingView(const GraphicRect& frame, std::vector<GraphicPtr> graphics)
    : platform::QuartzView(frame), graphics_(std::move(graphics)) {}

void Xelo4RenderingView::drawRect(platform::Canvas2D& canvas, platform::Rect rect) {
    drawGraphics(canvas, graphics_, rect, true);
}

void Xelo4RenderingView::drawGraphics(platform::Canvas2D& canvas, const std::vector<GraphicPtr>& graphics,
                                      const GraphicRect& rect, bool opaque) {
    if (opaque) {
        canvas.setFillColor(platform::Color::white());
        canvas.fillRect(rect);
    }
    for (size_t k = graphics.size(); k-- > 0;) {
        auto* graphic = dynamic_cast<Xelo4Graphic*>(graphics[k].get());
        if (!graphic) continue;
        GraphicRect area = graphic->drawingBounds();
        if (!area.intersects(rect)) continue;
        canvas.saveGState();
        canvas.beginPath();
        canvas.addRect(area);
        canvas.clip();
        graphic->drawInView(canvas, nullptr, false);
        canvas.restoreGState();
    }
}

GraphicRect Xelo4RectFromPoints(platform::Point a, platform::Point b) {
    return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}
