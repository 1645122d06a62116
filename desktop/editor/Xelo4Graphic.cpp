#include "desktop/editor/Xelo4Graphic.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "desktop/display-kit/globals.h"
#include "desktop/display-kit/window_color.h"
#include "desktop/document/document.h"
#include "desktop/document/globals.h"
#include "desktop/document/window_state.h"
#include "desktop/editor/globals.h"
#include "desktop/editor/graphic_canvas.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/plist.h"
#include "platform/quartz/canvas2d.h"

namespace {

// Where each knob sits on the bounds, as fractions of the width and height (knob 0: none).
struct KnobPlace {
    double fx, fy;
};
constexpr KnobPlace kKnobPlaces[] = {{0, 0},   {0, 0}, {0.5, 0}, {1, 0}, {0, 0.5},
                                     {1, 0.5}, {0, 1}, {0.5, 1}, {1, 1}};
static_assert(std::size(kKnobPlaces) == 9);
// The knob each knob becomes when the graphic is mirrored left to right, and top to bottom.
constexpr int kHorizontalFlip[] = {0, 3, 2, 1, 5, 4, 8, 7, 6};
constexpr int kVerticalFlip[] = {0, 6, 7, 8, 4, 5, 1, 2, 3};
static_assert(std::size(kHorizontalFlip) == 9 && std::size(kVerticalFlip) == 9);

bool validKnob(int knob) { return knob >= UpperLeftKnob && knob <= LowerRightKnob; }

// Bounds and widths are 32-bit floats; what does not fit one is brought into its range.
float storable(double v) {
    if (std::isnan(v)) return 0;
    return static_cast<float>(std::clamp(v, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}

GraphicRect storable(const GraphicRect& r) {
    return {storable(r.x), storable(r.y), storable(r.width), storable(r.height)};
}

}  // namespace

// ---- path ---------------------------------------------------------------------------------

bool GraphicPath::contains(platform::Point p) const {
    switch (shape) {
        case Shape::Rectangle:
            return !rect.isEmpty() && p.x >= rect.minX() && p.x <= rect.maxX() && p.y >= rect.minY() &&
                   p.y <= rect.maxY();
        case Shape::Oval: {
            if (rect.isEmpty()) return false;
            double dx = (p.x - rect.midX()) / (rect.width / 2), dy = (p.y - rect.midY()) / (rect.height / 2);
            return dx * dx + dy * dy <= 1;
        }
        case Shape::Segment: return false;
    }
    return false;
}

void GraphicPath::addTo(platform::Canvas2D& canvas) const {
    switch (shape) {
        case Shape::Rectangle: canvas.addRect(rect); break;
        case Shape::Oval: canvas.addEllipseInRect(rect); break;
        case Shape::Segment:
            canvas.moveTo(from.x, from.y);
            canvas.lineTo(to.x, to.y);
            break;
    }
}

GraphicRect GraphicCanvas::centerScanRect(const GraphicRect& r) const {
    return {std::round(r.x), std::round(r.y), std::round(r.width), std::round(r.height)};
}

// ---- life cycle and document link ------------------------------------------------------------

Xelo4Graphic::Xelo4Graphic() {
    setBounds({0, 0, 1, 1});
    setFillColor(platform::Color::white());
    setDrawsFill(false);
    setStrokeColor(platform::Color::black());
    setDrawsStroke(true);
    setStrokeLineWidth(1.0f);
    origBounds_ = {};
    manipulatingBounds_ = false;
}

Xelo4Graphic& Xelo4Graphic::sharedXelo4Graphic() {
    static std::shared_ptr<Xelo4Graphic> shared = std::make_shared<Xelo4Graphic>();
    return *shared;
}

std::string Xelo4Graphic::description() const { return platform::writePlist(propertyListRepresentation()); }

std::shared_ptr<Xelo4Graphic> Xelo4Graphic::newInstance() const { return std::make_shared<Xelo4Graphic>(); }

std::shared_ptr<Xelo4Graphic> Xelo4Graphic::copy() const {
    auto graphic = newInstance();
    graphic->takeCopiedState(*this);
    return graphic;
}

void Xelo4Graphic::takeCopiedState(const Xelo4Graphic& original) {
    // Each flag after the value that would switch it on, so the flags end as the original's.
    setBounds(original.bounds_);
    setFillColor(original.fillColor_);
    setDrawsFill(original.drawsFill());
    setStrokeColor(original.strokeColor_);
    setStrokeLineWidth(original.lineWidth_);
    setDrawsStroke(original.drawsStroke());
    keptFillColor_ = original.keptFillColor_;
    keptStrokeColor_ = original.keptStrokeColor_;
}

platform::UndoManager* Xelo4Graphic::undoManager() const {
    return document_ ? &document_->undoManager() : nullptr;
}

void Xelo4Graphic::registerUndoAction(std::function<void(Xelo4Graphic&)> undo) {
    platform::UndoManager* manager = undoManager();
    if (!manager) return;
    std::shared_ptr<Xelo4Graphic> self = weak_from_this().lock();
    if (!self) return;
    manager->registerUndo([self, undo = std::move(undo)] { undo(*self); });
}

void Xelo4Graphic::didChange() {
    if (document_)
        if (auto self = weak_from_this().lock()) document_->invalidateGraphic(self);
    platform::NotificationCenter::defaultCenter().post(Xelo4GraphicDidChangeNotification,
                                                       static_cast<const void*>(this));
    moveByX = 1;
}

// ---- geometry and knobs -------------------------------------------------------------------------

GraphicRect Xelo4Graphic::bounds() const {
    if (AlwaysUpdateBSX == 0 && manipulatingBounds_)
        platform::NotificationCenter::defaultCenter().post(WaterfallBSupdateNotification,
                                                           static_cast<const void*>(this));
    return bounds_;
}

void Xelo4Graphic::setBounds(const GraphicRect& requested) {
    GraphicRect r = storable(requested);
    if (r == bounds_) return;
    if (manipulatingBounds_) {
        bounds_ = r;  // the caller redraws; stopping the manipulation makes it one change
        return;
    }
    didChange();  // the old area
    registerUndo<Xelo4Graphic>([old = bounds_](Xelo4Graphic& g) { g.setBounds(old); });
    bounds_ = r;
    didChange();
}

void Xelo4Graphic::startBoundsManipulation() {
    manipulatingBounds_ = true;
    origBounds_ = bounds_;
    moveByX = 1;
}

void Xelo4Graphic::stopBoundsManipulation() {
    if (!manipulatingBounds_) return;
    manipulatingBounds_ = false;
    if (bounds_ == origBounds_) return;
    GraphicRect final = bounds_;
    bounds_ = origBounds_;
    setBounds(final);
}

void Xelo4Graphic::moveBy(double dx, double dy) {
    moveByX = 1;
    setBounds({bounds_.x + dx, bounds_.y + dy, bounds_.width, bounds_.height});
}

GraphicRect Xelo4Graphic::drawingBounds() const {
    double d = 3;
    if (drawsStroke()) d = std::max(d, lineWidth_ / 2.0 + 1);
    return bounds_.insetBy(-(d + 1), -(d + 1));
}

int Xelo4Graphic::flipKnob(int knob, bool horizontal) {
    if (!validKnob(knob)) return knob;
    return horizontal ? kHorizontalFlip[knob] : kVerticalFlip[knob];
}

platform::Point Xelo4Graphic::knobPoint(const GraphicRect& b, int knob) {
    const KnobPlace& place = kKnobPlaces[validKnob(knob) ? knob : 0];
    return {b.x + place.fx * b.width, b.y + place.fy * b.height};
}

GraphicRect Xelo4Graphic::knobRect(const GraphicRect& b, int knob) {
    platform::Point p = knobPoint(b, knob);
    return {p.x - 3, p.y - 3, 6, 6};
}

namespace {
// Moves one side of one axis of the bounds (which side: the knob's fraction 0 or 1; 0.5
// moves neither) to a coordinate; answers whether the length went negative and was turned.
bool resizeAxis(double fraction, double start, double length, double to, double& newStart,
                double& newLength) {
    newStart = start;
    newLength = length;
    if (fraction == 0) {
        newLength = (start + length) - to;
        newStart = to;
    } else if (fraction == 1) {
        newLength = to - start;
    }
    if (newLength >= 0) return false;
    newLength = -newLength;
    newStart -= newLength;
    return true;
}
}  // namespace

int Xelo4Graphic::resizeByMovingKnob(int knob, platform::Point point) {
    if (!validKnob(knob)) return knob;
    const GraphicRect b = bounds_;
    const KnobPlace place = kKnobPlaces[knob];
    double x, y, w, h;
    moveByX = 1;
    if (resizeAxis(place.fx, b.x, b.width, point.x, x, w)) {
        knob = flipKnob(knob, true);
        flipHorizontally();
    }
    if (resizeAxis(place.fy, b.y, b.height, point.y, y, h)) {
        knob = flipKnob(knob, false);
        flipVertically();
    }
    setBounds({x, y, w, h});
    return knob;
}

int Xelo4Graphic::knobUnderPoint(platform::Point point) const {
    unsigned mask = knobMask();
    for (int knob = UpperLeftKnob; knob <= LowerRightKnob; ++knob)
        if ((mask & (1u << knob)) && knobRect(bounds_, knob).contains(point)) return knob;
    return NoKnob;
}

// ---- fill and stroke ----------------------------------------------------------------------------

void Xelo4Graphic::setDrawsFill(bool flag) { setFlag(&Xelo4Graphic::drawsFill_, flag); }
void Xelo4Graphic::setDrawsStroke(bool flag) { setFlag(&Xelo4Graphic::drawsStroke_, flag); }

void Xelo4Graphic::setColor(std::optional<platform::Color>& slot, platform::Data& kept,
                            const std::optional<platform::Color>& color, bool fill) {
    if (color == slot) return;
    bool isFill = fill;
    registerUndo<Xelo4Graphic>([old = slot, oldKept = kept, isFill](Xelo4Graphic& g) {
        if (isFill) {
            g.setFillColor(old);
            g.keptFillColor_ = oldKept;
        } else {
            g.setStrokeColor(old);
            g.keptStrokeColor_ = oldKept;
        }
    });
    slot = color;
    kept = {};
    didChange();
}

void Xelo4Graphic::setFillColor(const std::optional<platform::Color>& color) {
    if (color != fillColor_) {
        setColor(fillColor_, keptFillColor_, color, true);
        windowColor = color;
        fillColorChanged = 1;
        if (graphicWindowClassActive != 0) {
            setWindowColorValue(graphicWindowClass);
            graphicWindowClassActive = 0;
        }
    }
    setDrawsFill(fillColor_.has_value());
}

void Xelo4Graphic::setStrokeColor(const std::optional<platform::Color>& color) {
    setColor(strokeColor_, keptStrokeColor_, color, false);
    setDrawsStroke(strokeColor_.has_value());
}

void Xelo4Graphic::setStrokeLineWidth(float width) {
    if (width == lineWidth_) return;
    registerUndo<Xelo4Graphic>([old = lineWidth_](Xelo4Graphic& g) { g.setStrokeLineWidth(old); });
    if (width >= 0) {
        setDrawsStroke(true);
        lineWidth_ = width;
    } else {
        setDrawsStroke(false);
        lineWidth_ = 0;
    }
    didChange();
}

void Xelo4Graphic::squareOnShorterSide(bool trace) {
    const GraphicRect b = bounds_;
    if (b.height > b.width)
        setBounds({b.x, b.y, b.width, b.width});
    else if (b.width > b.height)
        setBounds({b.x, b.y, b.height, b.height});
    if (trace) platform::logText("makeNaturalSizeRectangle \n");
}

std::optional<GraphicPath> Xelo4Graphic::rectanglePath() const {
    return GraphicPath{GraphicPath::Shape::Rectangle, bounds_, {}, {}, lineWidth_};
}

// ---- drawing and hit testing ------------------------------------------------------------------------

void Xelo4Graphic::drawInView(platform::Canvas2D& canvas, const GraphicCanvas* view, bool selected) {
    if (auto path = bezierPath()) {
        if (drawsFill() && fillColor_) {
            canvas.setFillColor(*fillColor_);
            canvas.beginPath();
            path->addTo(canvas);
            canvas.fillPath();
        }
        if (drawsStroke() && strokeColor_) {
            canvas.setStrokeColor(*strokeColor_);
            // A width of 0 is the thinnest line the device draws.
            canvas.setLineWidth(path->lineWidth > 0 ? path->lineWidth : 1.0);
            canvas.beginPath();
            path->addTo(canvas);
            canvas.strokePath();
        }
    }
    if (selected) drawHandlesInView(canvas, view);
}

void Xelo4Graphic::drawHandlesInView(platform::Canvas2D& canvas, const GraphicCanvas* view) const {
    unsigned mask = knobMask();
    for (int knob = UpperLeftKnob; knob <= LowerRightKnob; ++knob)
        if (mask & (1u << knob)) drawHandleAtPoint(knobPoint(bounds_, knob), canvas, view);
}

void Xelo4Graphic::drawHandleAtPoint(platform::Point point, platform::Canvas2D& canvas,
                                     const GraphicCanvas* view) const {
    GraphicRect r{point.x - 2, point.y - 2, 6, 6};
    r = view ? view->centerScanRect(r)
             : GraphicRect{std::round(r.x), std::round(r.y), std::round(r.width), std::round(r.height)};
    canvas.setFillColor(platform::Color::controlDarkShadow());
    canvas.fillRect(r);
    canvas.setFillColor(platform::Color::knob());
    canvas.fillRect(GraphicRect{r.x - 1, r.y - 1, r.width, r.height});
}

bool Xelo4Graphic::hitTest(platform::Point point, bool selected) const {
    if (selected && knobUnderPoint(point) != NoKnob) return true;
    if (auto path = bezierPath()) return path->contains(point);
    return bounds_.contains(point);
}

// ---- creation drag --------------------------------------------------------------------------------

const platform::Cursor& Xelo4Graphic::creationCursor() {
    static const platform::Cursor cursor = [] {
        // A thin black cross with a white edge, so it shows on any backdrop.
        constexpr int kSide = 17;
        platform::Cursor c;
        c.image.resize(kSide, kSide);
        auto put = [&](int x, int y, uint8_t v) {
            uint8_t* p = c.image.row(y) + 4 * x;
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        };
        for (int k = 0; k < kSide; ++k)
            for (int d : {-1, 1}) {
                put(k, kSide / 2 + d, 255);
                put(kSide / 2 + d, k, 255);
            }
        for (int k = 0; k < kSide; ++k) {
            put(k, kSide / 2, 0);
            put(kSide / 2, k, 0);
        }
        c.hotSpot = {c.image.width / 2.0, c.image.height / 2.0};
        return c;
    }();
    return cursor;
}

// The creation drag is three steps, so that a canvas fed one event at a time and the
// tracking loop below run the same code.
platform::Point Xelo4Graphic::creationPoint(const platform::Event& e, GraphicCanvas& canvas) const {
    platform::Point p = canvas.view().convertFromWindow(e.locationInWindow);
    if (creation_.snaps && creation_.spacing > 0) {
        p.x = creation_.spacing * std::floor(0.5 + p.x / creation_.spacing);
        p.y = creation_.spacing * std::floor(0.5 + p.y / creation_.spacing);
    }
    return p;
}

void Xelo4Graphic::beginCreation(const platform::Event& mouseDown, GraphicCanvas& canvas) {
    creation_ = {LowerRightKnob, canvas.snapsToGrid(), canvas.gridSpacing(), canvas.rulersVisible()};
    startBoundsManipulation();
    platform::Point start = creationPoint(mouseDown, canvas);
    setBounds({start.x, start.y, 0, 0});
    if (creation_.rulers) canvas.beginEchoingMoveToRulers(bounds_);
}

void Xelo4Graphic::continueCreation(const platform::Event& e, GraphicCanvas& canvas) {
    if (e.type != platform::EventType::LeftMouseDragged && e.type != platform::EventType::LeftMouseUp) return;
    platform::Point p = creationPoint(e, canvas);
    canvas.setNeedsDisplayInRect(drawingBounds());
    creation_.knob = resizeByMovingKnob(creation_.knob, p);
    canvas.setNeedsDisplayInRect(drawingBounds());
    if (creation_.rulers) canvas.continueEchoingMoveToRulers(bounds_);
}

bool Xelo4Graphic::endCreation(GraphicCanvas& canvas) {
    if (creation_.rulers) canvas.stopEchoingMoveToRulers();
    stopBoundsManipulation();
    return bounds_.width > 0 || bounds_.height > 0;
}

bool Xelo4Graphic::createWithEvent(const platform::Event& mouseDown, GraphicCanvas& canvas) {
    beginCreation(mouseDown, canvas);
    while (auto e = canvas.nextTrackingEvent()) {
        continueCreation(*e, canvas);
        if (e->type == platform::EventType::LeftMouseUp) break;
    }
    return endCreation(canvas);
}

// ---- scripting accessors --------------------------------------------------------------------------

std::optional<GraphicSpecifier> Xelo4Graphic::objectSpecifier() const {
    if (!document_) return std::nullopt;
    const auto& graphics = document_->graphics();
    for (size_t k = 0; k < graphics.size(); ++k)
        if (graphics[k].get() == this) return GraphicSpecifier{document_, "graphics", k};
    return std::nullopt;
}

void Xelo4Graphic::setBoundsComponent(int component, float value) {
    GraphicRect r = bounds_;
    double* parts[] = {&r.x, &r.y, &r.width, &r.height};
    *parts[component] = value;
    setBounds(r);
    float* globals[] = {&setXPositionX, &setYPositionX, &setWidthX, &setHeightX};
    *globals[component] = value;
    ++windowSetupActive;
}

void Xelo4Graphic::setXPosition(float value) { setBoundsComponent(0, value); }
void Xelo4Graphic::setYPosition(float value) { setBoundsComponent(1, value); }
void Xelo4Graphic::setWidth(float value) { setBoundsComponent(2, value); }
void Xelo4Graphic::setHeight(float value) { setBoundsComponent(3, value); }
