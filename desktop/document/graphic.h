#pragma once
// What the document needs of a graphic of the drawing. The brain-note editor provides the
// real graphics and registers their factory; until then a graphic keeps its property-list
// dictionary as it was read, so drawings survive a save and an open unchanged.
#include <functional>
#include <memory>

#include "platform/foundation/plist.h"

class Xelo4DrawDocument;

struct GraphicRect {
    double x = 0, y = 0, width = 0, height = 0;
    bool isEmpty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const GraphicRect&, const GraphicRect&) = default;
};
GraphicRect unionRect(const GraphicRect& a, const GraphicRect& b);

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
