#include "desktop/editor/shapes.h"

#include <climits>
#include <cmath>
#include <cstdlib>

#include "platform/foundation/log.h"

// ---- rectangle ----------------------------------------------------------------------------

uint32_t Xelo4Rectangle::orientation() const {
    if (height() > width()) return kXelo4OrientationPortrait;
    if (width() > height()) return kXelo4OrientationLandscape;
    return kXelo4OrientationSquare;
}

void Xelo4Rectangle::setOrientation(uint32_t code) {
    platform::logf("ME Xelo4RectangleOrientation setOrientation: %d\n", static_cast<int32_t>(code));
    uint32_t current = orientation();
    int error = 0;
    if (code == kXelo4OrientationPortrait || code == kXelo4OrientationLandscape) {
        if (code != current && current != kXelo4OrientationSquare) {
            float h = height(), w = width();
            setWidth(h);
            setHeight(w);
        }
    } else if (code == kXelo4OrientationSquare) {
        if (current != kXelo4OrientationSquare) error = kXelo4CannotMakeSquare;
    } else {
        error = platform::errAECoercionFail;
    }
    if (error) platform::replyWithError(error);
}

namespace {
// A number's integer value as a script number gives it (truncated, saturated); none for
// anything that is no number.
std::optional<long long> longValue(const platform::Value& value) {
    if (const auto* n = std::get_if<long long>(&value)) return *n;
    if (const auto* d = std::get_if<double>(&value)) {
        if (std::isnan(*d)) return 0;
        if (*d >= static_cast<double>(LLONG_MAX)) return LLONG_MAX;
        if (*d <= static_cast<double>(LLONG_MIN)) return LLONG_MIN;
        return static_cast<long long>(*d);
    }
    return std::nullopt;
}
}  // namespace

Xelo4Rectangle& Xelo4Rectangle::rotate(platform::ScriptCommand& command) {
    auto argument = command.evaluatedArguments.find("byDegrees");
    if (argument == command.evaluatedArguments.end()) return *this;
    std::optional<long long> degrees = longValue(argument->second);
    if (!degrees) return *this;
    if (*degrees % 90 != 0) {
        command.setScriptErrorNumber(kXelo4NotQuarterTurn);
        return *this;
    }
    long long quarters = ((*degrees / 90) % 4 + 4) % 4;
    if (quarters == 1 || quarters == 3) {
        float h = height(), w = width(), x = xPosition(), y = yPosition();
        setWidth(h);
        setHeight(w);
        setXPosition(x + (w - h) / 2);
        setYPosition(y + (h - w) / 2);
    }
    return *this;
}

// ---- circle ---------------------------------------------------------------------------------

std::optional<GraphicPath> Xelo4Circle::bezierPath() const {
    return GraphicPath{GraphicPath::Shape::Oval, storedBounds(), {}, {}, strokeLineWidth()};
}

// ---- line -------------------------------------------------------------------------------------

std::optional<GraphicPath> Xelo4Line::bezierPath() const {
    const GraphicRect& b = storedBounds();
    GraphicPath path{GraphicPath::Shape::Segment, b, {b.x, b.y}, {b.maxX(), b.maxY()}, strokeLineWidth()};
    if (startsAtLowerLeft_) {
        path.from = {b.x, b.maxY()};
        path.to = {b.maxX(), b.y};
    }
    return path;
}

unsigned Xelo4Line::knobMask() const {
    return startsAtLowerLeft_ ? (1u << UpperRightKnob) | (1u << LowerLeftKnob)
                              : (1u << UpperLeftKnob) | (1u << LowerRightKnob);
}

bool Xelo4Line::hitTest(platform::Point point, bool selected) const {
    if (selected && knobUnderPoint(point) != NoKnob) return true;
    const GraphicRect& b = storedBounds();
    double tolerance = strokeLineWidth() / 2.0 + 2;
    if (b.width == 0) return std::fabs(point.x - b.x) <= tolerance;
    double slope = b.height / b.width;
    if (startsAtLowerLeft_) slope = -slope;
    double base = startsAtLowerLeft_ ? b.y + b.height : b.y;
    return std::fabs((point.x - b.x) * slope - (point.y - base)) <= tolerance;
}

platform::PlistValue Xelo4Line::propertyListRepresentation() const {
    platform::PlistValue dictionary = Xelo4Graphic::propertyListRepresentation();
    dictionary.dictionary()->insert_or_assign(Xelo4LineStartsAtLowerLeftKey, yesNo(startsAtLowerLeft_));
    return dictionary;
}

void Xelo4Line::loadPropertyListRepresentation(const platform::PlistValue& dictionary) {
    Xelo4Graphic::loadPropertyListRepresentation(dictionary);
    if (auto flag = flagEntry(dictionary, Xelo4LineStartsAtLowerLeftKey)) setStartsAtLowerLeft(*flag);
}

void Xelo4Line::takeCopiedState(const Xelo4Graphic& original) {
    Xelo4Graphic::takeCopiedState(original);
    setStartsAtLowerLeft(static_cast<const Xelo4Line&>(original).startsAtLowerLeft_);
}
