// The dictionary form of a graphic: what a brain note stores under "Xelo4graphicsList".
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "desktop/editor/Xelo4Graphic.h"
#include "desktop/editor/graphic_classes.h"
#include "desktop/editor/stored_values.h"

namespace {

// The shortest text that reads back as the same 32-bit float.
std::string shortestFloat(double value) {
    float f = static_cast<float>(value);
    if (f == 0) f = 0;  // no "-0"
    char text[32];
    auto result = std::to_chars(text, text + sizeof text, f);
    return std::string(text, result.ptr);
}

// "{{x, y}, {w, h}}".
std::string NSStringFromRect(const GraphicRect& r) {
    return "{{" + shortestFloat(r.x) + ", " + shortestFloat(r.y) + "}, {" + shortestFloat(r.width) + ", " +
           shortestFloat(r.height) + "}}";
}

// A string's float value as the platform reads it: the leading number, 0 when there is none.
float floatValue(const std::string& text) {
    double value = std::strtod(text.c_str(), nullptr);
    if (!std::isfinite(value)) return 0;
    return static_cast<float>(std::fmax(std::fmin(value, 3.4e38), -3.4e38));
}

const std::string* stringEntry(const platform::PlistValue& dictionary, const char* key) {
    const platform::PlistValue* value = dictionary.find(key);
    return value ? value->string() : nullptr;
}

}  // namespace

std::optional<bool> Xelo4Graphic::flagEntry(const platform::PlistValue& dictionary, const char* key) {
    if (const std::string* text = stringEntry(dictionary, key)) return *text == "YES";
    return std::nullopt;
}

void Xelo4Graphic::putData(platform::PlistValue::Dictionary& out, const char* key, const platform::Data& kept,
                           const std::optional<platform::Data>& encoded) {
    if (!kept.empty())
        out.insert_or_assign(key, platform::PlistValue(kept));
    else if (encoded)
        out.insert_or_assign(key, platform::PlistValue(*encoded));
}

platform::PlistValue Xelo4Graphic::propertyListRepresentation() const {
    platform::PlistValue::Dictionary out;
    std::string name = className();
    if (name.starts_with("Xelo4")) name.erase(0, 5);
    out.insert_or_assign(Xelo4ClassKey, name);
    out.insert_or_assign(Xelo4BoundsKey, NSStringFromRect(bounds_));
    out.insert_or_assign(Xelo4DrawsFillKey, yesNo(drawsFill()));
    if (fillColor_ || !keptFillColor_.empty())
        putData(out, Xelo4FillColorKey, keptFillColor_,
                fillColor_ ? std::optional(encodeColor(*fillColor_)) : std::nullopt);
    out.insert_or_assign(Xelo4DrawsStrokeKey, yesNo(drawsStroke()));
    if (strokeColor_ || !keptStrokeColor_.empty())
        putData(out, Xelo4StrokeLineWidthKey, keptStrokeColor_,
                strokeColor_ ? std::optional(encodeColor(*strokeColor_)) : std::nullopt);
    char width[64];
    std::snprintf(width, sizeof width, "%.2f", static_cast<double>(lineWidth_));
    out.insert_or_assign(Xelo4Range, std::string(width));
    return platform::PlistValue(std::move(out));
}

std::shared_ptr<Xelo4Graphic> Xelo4Graphic::graphicWithPropertyListRepresentation(
    const platform::PlistValue& dictionary) {
    const std::string* name = stringEntry(dictionary, Xelo4ClassKey);
    if (!name) return nullptr;
    std::shared_ptr<Xelo4Graphic> graphic = makeGraphicOfClass(*name);
    if (!graphic) graphic = makeGraphicOfClass("Xelo4" + *name);
    if (!graphic) return nullptr;
    graphic->loadPropertyListRepresentation(dictionary);
    return graphic;
}

void Xelo4Graphic::loadPropertyListRepresentation(const platform::PlistValue& dictionary) {
    // The flags come after the colours and the width, which would switch them on.
    if (const std::string* bounds = stringEntry(dictionary, Xelo4BoundsKey))
        setBounds(NSRectFromString(*bounds));
    auto loadColor = [&](const char* key, platform::Data& kept, bool fill) {
        const platform::PlistValue* value = dictionary.find(key);
        if (!value || !value->data()) return;
        if (auto color = decodeColor(*value->data()))
            fill ? setFillColor(color) : setStrokeColor(color);
        else
            kept = *value->data();
    };
    loadColor(Xelo4FillColorKey, keptFillColor_, true);
    if (auto flag = flagEntry(dictionary, Xelo4DrawsFillKey)) setDrawsFill(*flag);
    loadColor(Xelo4StrokeLineWidthKey, keptStrokeColor_, false);
    if (const std::string* width = stringEntry(dictionary, Xelo4Range))
        setStrokeLineWidth(floatValue(*width));
    if (auto flag = flagEntry(dictionary, Xelo4DrawsStrokeKey)) setDrawsStroke(*flag);
}
