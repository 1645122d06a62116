#pragma once
// What the document needs of a graphic of the drawing. The brain-note editor provides the
// real graphics and registers their factory and their painter when the program starts
// (registerGraphicClasses); a document used without the editor keeps each graphic's
// property-list dictionary as it was read, so drawings survive a save and an open unchanged.
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/appkit/geometry.h"
#include "platform/foundation/plist.h"

class Xelo4DrawDocument;
namespace platform {
class Canvas2D;
}

// A rectangle of the drawing, in the canvas's flipped space (origin top left, y down).
struct GraphicRect {
    double x = 0, y = 0, width = 0, height = 0;
    GraphicRect() = default;
    GraphicRect(double x, double y, double width, double height) : x(x), y(y), width(width), height(height) {}
    GraphicRect(const platform::Rect& r)
        : x(r.origin.x), y(r.origin.y), width(r.size.width), height(r.size.height) {}
    operator platform::Rect() const { return {{x, y}, {width, height}}; }
    bool isEmpty() const { return width <= 0 || height <= 0; }
    double minX() const { return x; }
    double minY() const { return y; }
    double maxX() const { return x + width; }
    double maxY() const { return y + height; }
    double midX() const { return x + 0.5 * width; }
    double midY() const { return y + 0.5 * height; }
    // Half-open: minX <= x < maxX and minY <= y < maxY.
    bool contains(platform::Point p) const { return p.x >= x && p.x < maxX() && p.y >= y && p.y < maxY(); }
    // Whether two non-empty rectangles share any area.
    bool intersects(const GraphicRect& o) const {
        return !isEmpty() && !o.isEmpty() && x < o.maxX() && o.x < maxX() && y < o.maxY() && o.y < maxY();
    }
    GraphicRect insetBy(double dx, double dy) const {
        return {x + dx, y + dy, width - 2 * dx, height - 2 * dy};
    }
    friend bool operator==(const GraphicRect&, const GraphicRect&) = default;
};
GraphicRect unionRect(const GraphicRect& a, const GraphicRect& b);
// The platform's rectangle text "{{x, y}, {w, h}}": the first four numbers in order,
// whatever the punctuation; missing ones are 0.
GraphicRect NSRectFromString(std::string_view text);

class DocumentGraphic {
  public:
    virtual ~DocumentGraphic() = default;
    virtual platform::PlistValue propertyListRepresentation() const = 0;
    virtual GraphicRect bounds() const = 0;
    virtual GraphicRect drawingBounds() const = 0;  // bounds with stroke and handles
    virtual void setDocument(Xelo4DrawDocument*) {}
};
using GraphicPtr = std::shared_ptr<DocumentGraphic>;

// A graphic known only by its dictionary. "Bounds" is read in the "{{x, y}, {w, h}}" form;
// "StrokeLineWidth" widens the drawing bounds.
class StoredGraphic : public DocumentGraphic {
  public:
    explicit StoredGraphic(platform::PlistValue dictionary);
    platform::PlistValue propertyListRepresentation() const override { return dictionary_; }
    GraphicRect bounds() const override { return bounds_; }
    GraphicRect drawingBounds() const override;

  private:
    platform::PlistValue dictionary_;
    GraphicRect bounds_;
    double strokeWidth_ = 1.0;
};

// Makes the graphic a dictionary describes; nothing for an entry that is no graphic.
using GraphicFactory = std::function<GraphicPtr(const platform::PlistValue& dictionary)>;
void setGraphicFactory(GraphicFactory factory);
GraphicPtr graphicWithPropertyListRepresentation(const platform::PlistValue& dictionary);

// Draws graphics into a flipped canvas as the off-screen rendering view does: white under
// the area first when `opaque`, then the graphics from the last to the first, each clipped
// to its drawing bounds, without handles.
using GraphicsPainter =
    std::function<void(platform::Canvas2D& canvas, const std::vector<GraphicPtr>& graphics,
                       const GraphicRect& area, bool opaque)>;
void setGraphicsPainter(GraphicsPainter painter);
const GraphicsPainter& graphicsPainter();
