#pragma once
// Xelo4Graphic: the model object of everything drawn on a brain note: its bounds in the
// canvas's flipped space (origin top left, y down), fill and stroke, eight resize knobs,
// the creation drag, undo of every change, the change notification, its dictionary form
// and the scripting position and size. Subclasses add a path or a drawing of their own and
// their own dictionary keys. Main thread only.
//
// [SECTION] life cycle, document link   Xelo4Graphic.cpp
// [SECTION] geometry and knobs          Xelo4Graphic.cpp
// [SECTION] fill and stroke             Xelo4Graphic.cpp
// [SECTION] drawing and hit testing     Xelo4Graphic.cpp
// [SECTION] creation drag               Xelo4Graphic.cpp
// [SECTION] dictionary form             graphic_dictionary.cpp
// [SECTION] scripting accessors         Xelo4Graphic.cpp
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "desktop/document/graphic.h"
#include "platform/appkit/cursor.h"
#include "platform/appkit/event.h"
#include "platform/appkit/geometry.h"
#include "platform/appkit/undo.h"
#include "platform/foundation/data.h"
#include "platform/foundation/plist.h"

namespace platform {
class Canvas2D;
}
class GraphicCanvas;

// Dictionary keys. Two constants carry names that do not match their keys; the key strings
// are the stored format.
inline constexpr const char* Xelo4ClassKey = "Class";
inline constexpr const char* Xelo4BoundsKey = "Bounds";
inline constexpr const char* Xelo4DrawsFillKey = "DrawsFill";
inline constexpr const char* Xelo4FillColorKey = "FillColor";
inline constexpr const char* Xelo4DrawsStrokeKey = "DrawsStroke";
inline constexpr const char* Xelo4StrokeLineWidthKey = "StrokeColor";
inline constexpr const char* Xelo4Range = "StrokeLineWidth";

// Knobs 1..8 (0: none) and their mask bits (bit k for knob k).
enum Xelo4Knob : int {
    NoKnob = 0,
    UpperLeftKnob,
    UpperMiddleKnob,
    UpperRightKnob,
    MiddleLeftKnob,
    MiddleRightKnob,
    LowerLeftKnob,
    LowerMiddleKnob,
    LowerRightKnob,
};
inline constexpr unsigned kAllKnobsMask = 0x1FE;

// The outline a shape graphic fills and strokes.
struct GraphicPath {
    enum class Shape { Rectangle, Oval, Segment };
    Shape shape = Shape::Rectangle;
    GraphicRect rect;          // rectangle and oval
    platform::Point from, to;  // segment
    double lineWidth = 1;
    // Whether the area the path encloses holds the point (a segment encloses none).
    bool contains(platform::Point p) const;
    void addTo(platform::Canvas2D& canvas) const;
};

// Where a script finds a graphic: element `index` of the document's "graphics".
struct GraphicSpecifier {
    const Xelo4DrawDocument* container = nullptr;
    std::string key;
    size_t index = 0;
    friend bool operator==(const GraphicSpecifier&, const GraphicSpecifier&) = default;
};

class Xelo4Graphic : public DocumentGraphic, public std::enable_shared_from_this<Xelo4Graphic> {
  public:
    Xelo4Graphic();
    ~Xelo4Graphic() override = default;
    Xelo4Graphic(const Xelo4Graphic&) = delete;
    Xelo4Graphic& operator=(const Xelo4Graphic&) = delete;

    // ---- life cycle and document link ------------------------------------------------------
    static Xelo4Graphic& sharedXelo4Graphic();
    // The class name, "Xelo4Rectangle" and so on.
    virtual const char* className() const { return "Xelo4Graphic"; }
    std::string graphicType() const { return className(); }
    // The text of the dictionary form.
    std::string description() const;
    // A new graphic of the same class with the same look; the document link is not copied.
    std::shared_ptr<Xelo4Graphic> copy() const;
    void setDocument(Xelo4DrawDocument* document) override { document_ = document; }
    Xelo4DrawDocument* document() const { return document_; }
    // The document's undo manager; none without a document (changes then register nothing).
    platform::UndoManager* undoManager() const;

    // ---- geometry ------------------------------------------------------------------------------
    // While AlwaysUpdateBSX is 0 and the bounds are being manipulated, every read posts
    // "WaterfallBSupdate".
    GraphicRect bounds() const override;
    virtual void setBounds(const GraphicRect& bounds);
    void startBoundsManipulation();
    void stopBoundsManipulation();
    bool isManipulatingBounds() const { return manipulatingBounds_; }
    void moveBy(double dx, double dy);
    GraphicRect drawingBounds() const override;
    // Moves a knob to a point, flipping the graphic when it crosses the opposite edge;
    // answers the knob being dragged from now on.
    virtual int resizeByMovingKnob(int knob, platform::Point point);
    virtual void flipHorizontally() {}
    virtual void flipVertically() {}
    virtual void makeNaturalSize() {}
    virtual bool hasNaturalSize() const { return true; }
    // The knob a knob becomes when the graphic is mirrored.
    static int flipKnob(int knob, bool horizontal);
    // A knob's point and its 6 x 6 square.
    static platform::Point knobPoint(const GraphicRect& bounds, int knob);
    static GraphicRect knobRect(const GraphicRect& bounds, int knob);

    // ---- fill and stroke -------------------------------------------------------------------------
    virtual bool drawsFill() const { return drawsFill_; }
    const std::optional<platform::Color>& fillColor() const { return fillColor_; }
    virtual bool drawsStroke() const { return drawsStroke_; }
    const std::optional<platform::Color>& strokeColor() const { return strokeColor_; }
    float strokeLineWidth() const { return lineWidth_; }
    void setDrawsFill(bool flag);
    void setDrawsStroke(bool flag);
    void setFillColor(const std::optional<platform::Color>& color);
    void setStrokeColor(const std::optional<platform::Color>& color);
    void setStrokeLineWidth(float width);
    virtual bool canDrawFill() const { return true; }
    virtual bool canDrawStroke() const { return true; }

    // ---- drawing and hit testing -----------------------------------------------------------------
    virtual std::optional<GraphicPath> bezierPath() const { return std::nullopt; }
    // Draws into a flipped canvas; `view` is the canvas drawn on (none off screen).
    virtual void drawInView(platform::Canvas2D& canvas, const GraphicCanvas* view, bool selected);
    virtual unsigned knobMask() const { return kAllKnobsMask; }
    int knobUnderPoint(platform::Point point) const;
    void drawHandlesInView(platform::Canvas2D& canvas, const GraphicCanvas* view) const;
    void drawHandleAtPoint(platform::Point point, platform::Canvas2D& canvas,
                           const GraphicCanvas* view) const;
    virtual bool hitTest(platform::Point point, bool selected) const;

    // ---- creation and editing ----------------------------------------------------------------------
    // The crosshair shown while a creation tool is selected, shared by every class.
    static const platform::Cursor& creationCursor();
    // Tracks the mouse from a mouse-down until it is released, sizing the new graphic from
    // the click to the pointer; answers whether it has any size (the canvas keeps it).
    virtual bool createWithEvent(const platform::Event& mouseDown, GraphicCanvas& canvas);
    // The same drag one event at a time: the mouse-down, each drag and the mouse-up, then
    // the end, which answers whether the graphic has any size.
    void beginCreation(const platform::Event& mouseDown, GraphicCanvas& canvas);
    void continueCreation(const platform::Event& event, GraphicCanvas& canvas);
    bool endCreation(GraphicCanvas& canvas);
    virtual bool isEditable() const { return false; }
    virtual void startEditingWithEvent(const platform::Event* /*event*/, GraphicCanvas& /*canvas*/) {}
    virtual void endEditingInView(GraphicCanvas& /*canvas*/) {}

    // Redraws the graphic in its document's windows, posts "Xelo4GraphicDidChange" and sets
    // moveByX.
    void didChange();

    // ---- dictionary form ----------------------------------------------------------------------------
    platform::PlistValue propertyListRepresentation() const override;
    // The graphic a dictionary describes; none when its class is no graphic class.
    static std::shared_ptr<Xelo4Graphic> graphicWithPropertyListRepresentation(
        const platform::PlistValue& dictionary);
    virtual void loadPropertyListRepresentation(const platform::PlistValue& dictionary);

    // ---- scripting accessors -------------------------------------------------------------------------
    // None when the graphic is not (this very object) in its document's graphics.
    std::optional<GraphicSpecifier> objectSpecifier() const;
    float xPosition() const { return static_cast<float>(bounds_.x); }
    float yPosition() const { return static_cast<float>(bounds_.y); }
    float width() const { return static_cast<float>(bounds_.width); }
    float height() const { return static_cast<float>(bounds_.height); }
    void setXPosition(float value);
    void setYPosition(float value);
    void setWidth(float value);
    void setHeight(float value);

  protected:
    // A new graphic of the same class, as init leaves it.
    virtual std::shared_ptr<Xelo4Graphic> newInstance() const;
    // Takes the look of the graphic being copied (subclasses extend).
    virtual void takeCopiedState(const Xelo4Graphic& original);
    // Registers an undo action that runs `undo` on this graphic (when it has a document).
    template <class Self>
    void registerUndo(std::function<void(Self&)> undo) {
        registerUndoAction([undo = std::move(undo)](Xelo4Graphic& g) { undo(static_cast<Self&>(g)); });
    }
    void registerUndoAction(std::function<void(Xelo4Graphic&)> undo);
    // Sets a flag of the graphic as every flag setter does: nothing when it is equal,
    // otherwise undo with the old value, store, flagChanged, didChange.
    template <class Self>
    void setFlag(bool Self::*flag, bool value) {
        Self& self = static_cast<Self&>(*this);
        if (self.*flag == value) return;
        registerUndo<Self>([flag, old = self.*flag](Self& g) { g.setFlag(flag, old); });
        self.*flag = value;
        flagChanged();
        didChange();
    }
    virtual void flagChanged() {}
    // The bounds without the manipulation notification.
    const GraphicRect& storedBounds() const { return bounds_; }
    // Makes the bounds square on their shorter side, keeping the origin; with `trace`,
    // writes "makeNaturalSizeRectangle " in every case.
    void squareOnShorterSide(bool trace = false);
    // A rectangle path of the bounds, stroked at the line width.
    std::optional<GraphicPath> rectanglePath() const;
    // "YES" or "NO".
    static const char* yesNo(bool flag) { return flag ? "YES" : "NO"; }
    // A "YES"/"NO" entry of a dictionary; none when absent or no string.
    static std::optional<bool> flagEntry(const platform::PlistValue& dictionary, const char* key);
    // Writes a value stored as data: the bytes of a form we could not read when kept,
    // else the value's own encoding.
    static void putData(platform::PlistValue::Dictionary& out, const char* key, const platform::Data& kept,
                        const std::optional<platform::Data>& encoded);

  private:
    void setColor(std::optional<platform::Color>& slot, platform::Data& kept,
                  const std::optional<platform::Color>& color, bool fill);
    void setBoundsComponent(int component, float value);

    platform::Point creationPoint(const platform::Event& e, GraphicCanvas& canvas) const;

    struct CreationDrag {
        int knob = LowerRightKnob;
        bool snaps = false;
        double spacing = 8;
        bool rulers = false;
    };
    CreationDrag creation_;
    Xelo4DrawDocument* document_ = nullptr;
    GraphicRect bounds_;
    GraphicRect origBounds_;
    float lineWidth_ = 1.0f;
    std::optional<platform::Color> fillColor_;
    std::optional<platform::Color> strokeColor_;
    bool drawsFill_ = false;
    bool drawsStroke_ = false;
    bool manipulatingBounds_ = false;
    // Colour bytes of a brain note written elsewhere, written back until the colour changes.
    platform::Data keptFillColor_, keptStrokeColor_;
};
using Xelo4GraphicPtr = std::shared_ptr<Xelo4Graphic>;
