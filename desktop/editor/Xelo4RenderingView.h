#pragma once
// Xelo4RenderingView: an off-screen view that draws graphics on white, without handles, in
// the canvas's flipped space; the document draws its PDF and TIFF through it and printing
// uses it. Also the two small helpers the canvas and the document share: the rectangle
// two points span, and sending one message for each element of a collection. Main thread
// only.
#include <vector>

#include "desktop/document/graphic.h"
#include "platform/quartz/canvas2d.h"

class Xelo4RenderingView : public platform::QuartzView {
  public:
    // The graphics in the document's order (the first is the front-most).
    Xelo4RenderingView(const GraphicRect& frame, std::vector<GraphicPtr> graphics);
    bool isFlipped() const override { return true; }
    bool isOpaque() const { return true; }
    const std::vector<GraphicPtr>& graphics() const { return graphics_; }
    // White over the rectangle, then the graphics whose drawing bounds meet it, from the last
    // to the first, each clipped to its drawing bounds.
    void drawRect(platform::Canvas2D& canvas, platform::Rect rect) override;

    // The drawing itself; `opaque` lays the white down first. The document's painter.
    static void drawGraphics(platform::Canvas2D& canvas, const std::vector<GraphicPtr>& graphics,
                             const GraphicRect& rect, bool opaque);

  private:
    std::vector<GraphicPtr> graphics_;
};

// The rectangle two points span: origin at the smaller coordinates, size the distances.
GraphicRect Xelo4RectFromPoints(platform::Point a, platform::Point b);

// Sends one message for each element, from the first on; the elements are taken once at the
// start, so the message may change the collection it came from.
template <class Collection, class Message>
void performWithEachObject(const Collection& collection, Message&& message) {
    const std::vector<typename Collection::value_type> elements(collection.begin(), collection.end());
    for (const auto& element : elements) message(element);
}
