// [lists]      element lists by key, insertion and removal through the document
// [evaluators] range and relative specifiers
// [align]      the align command
// [commands]   the object model's commands against the open brain notes
#include "desktop/editor/scripting_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "desktop/display-kit/window_color.h"
#include "desktop/document/document.h"
#include "desktop/document/globals.h"
#include "desktop/document/registry.h"
#include "desktop/editor/Xelo4Image.h"
#include "desktop/editor/Xelo4TextArea.h"
#include "desktop/editor/globals.h"
#include "desktop/editor/graphic_classes.h"
#include "desktop/editor/shapes.h"
#include "desktop/editor/window_graphics.h"
#include "platform/foundation/log.h"
#include "platform/script/reply.h"
#include "platform/script/runner.h"

using platform::script::ObjectCommand;
using platform::script::ScriptValue;
using platform::script::Specifier;

namespace {

template <class T>
bool is(const Xelo4Graphic& g) {
    return dynamic_cast<const T*>(&g) != nullptr;
}

// The class lists and the window lists: key, the class a new element is made of, who
// belongs to the list, the window kind (window lists) and the getter's trace line.
struct ListRow {
    const char* key;
    const char* className;
    bool (*member)(const Xelo4Graphic&);
    int windowKind;
    const char* trace;
};
constexpr ListRow kLists[] = {
    {"rectangles", "Xelo4Rectangle", is<Xelo4Rectangle>, 0, nullptr},
    {"circles", "Xelo4Circle", is<Xelo4Circle>, 0, "circles class"},
    {"lines", "Xelo4Line", is<Xelo4Line>, 0, "lines class"},
    {"textAreas", "Xelo4TextArea", is<Xelo4TextArea>, 0, "textAreas class"},
    {"images", "Xelo4Image", is<Xelo4Image>, 0, "images class"},
    {"rawwaveWindows", kWindowGraphicProfiles[0].className, nullptr, 1, nullptr},
    {"bargraphWindows", kWindowGraphicProfiles[1].className, nullptr, 2, nullptr},
    {"waterfallWindows", kWindowGraphicProfiles[2].className, nullptr, 3, nullptr},
    {"waterfallBSWindows", kWindowGraphicProfiles[3].className, nullptr, 4, nullptr},
};

const ListRow* listRow(std::string_view key) {
    for (const ListRow& row : kLists)
        if (key == row.key) return &row;
    return nullptr;
}

ScriptRefusal noSuchObject() { return {platform::errAENoSuchObject, {}}; }

}  // namespace

// ---- [lists] ----------------------------------------------------------------------------------

bool Xelo4ScriptingExtras::isEvaluatorKey(std::string_view key) {
    static constexpr std::string_view kKeys[] = {"graphics", "graphicWindows", "rectangles", "circles",
                                                 "lines",    "textAreas",      "images"};
    return std::find(std::begin(kKeys), std::end(kKeys), key) != std::end(kKeys);
}

bool Xelo4ScriptingExtras::isElementKey(std::string_view key) { return key == "graphics" || listRow(key); }

int Xelo4ScriptingExtras::windowKindOfKey(std::string_view key) {
    const ListRow* row = listRow(key);
    return row ? row->windowKind : 0;
}

Xelo4ScriptingExtras::Graphics Xelo4ScriptingExtras::elements(std::string_view key) {
    Graphics all;
    for (const GraphicPtr& g : document_.graphics())
        all.push_back(std::dynamic_pointer_cast<Xelo4Graphic>(g));
    if (key == "graphics") return all;
    const ListRow* row = listRow(key);
    if (!row) return {};
    if (row->windowKind == 0) return graphicsWithClass(key);
    // A note without graphics answers an empty list; the kind is pending all the same, so
    // a window graphic made next still opens its window.
    Graphics first;
    if (!all.empty() && all.front()) first.push_back(all.front());
    graphicWindowClass = row->windowKind;
    graphicWindowClassActive = 1;
    if (fillColorChanged == 1) {
        setWindowColorValue(row->windowKind);
        fillColorChanged = 0;
    }
    return first;
}

Xelo4ScriptingExtras::Graphics Xelo4ScriptingExtras::graphicsWithClass(std::string_view key) const {
    const ListRow* row = listRow(key);
    Graphics out;
    if (!row || !row->member) return out;
    if (row->trace) platform::logf("%s\n", row->trace);
    for (const GraphicPtr& g : document_.graphics())
        if (auto graphic = std::dynamic_pointer_cast<Xelo4Graphic>(g); graphic && row->member(*graphic))
            out.push_back(graphic);
    return out;
}

ScriptRefusal Xelo4ScriptingExtras::setElements(std::string_view key) const {
    return {kErrAENotModifiable, "Setting '" + std::string(key) + "' key is not supported."};
}

std::optional<long> Xelo4ScriptingExtras::indexInGraphics(const Xelo4GraphicPtr& graphic) const {
    const auto& all = document_.graphics();
    for (size_t k = 0; k < all.size(); ++k)
        if (all[k].get() == graphic.get()) return static_cast<long>(k);
    return std::nullopt;
}

void Xelo4ScriptingExtras::addIn(std::string_view, const Xelo4GraphicPtr& graphic) {
    document_.insertGraphic(graphic, document_.graphics().size());
}

std::optional<ScriptRefusal> Xelo4ScriptingExtras::insertIn(std::string_view key,
                                                            const Xelo4GraphicPtr& graphic, size_t index) {
    if (key == "graphics") {
        if (index > document_.graphics().size()) return noSuchObject();
        document_.insertGraphic(graphic, index);
        return std::nullopt;
    }
    const bool window = windowKindOfKey(key) != 0;
    if (index > elements(key).size()) return noSuchObject();
    if (window) {
        platform::logf("insertInGraphicWindows\n");
        document_.openGraphWindow();
    }
    const Graphics list = elements(key);
    if (index >= list.size()) {
        addIn(key, graphic);
    } else if (auto at = indexInGraphics(list[index])) {
        document_.insertGraphic(graphic, static_cast<size_t>(*at));
    }
    return std::nullopt;
}

std::optional<ScriptRefusal> Xelo4ScriptingExtras::removeFrom(std::string_view key, size_t index) {
    const Graphics list = elements(key);
    if (index >= list.size()) return noSuchObject();
    if (auto at = indexInGraphics(list[index])) document_.removeGraphicAtIndex(static_cast<size_t>(*at));
    return std::nullopt;
}

std::optional<ScriptRefusal> Xelo4ScriptingExtras::replaceIn(std::string_view key,
                                                             const Xelo4GraphicPtr& graphic, size_t index) {
    const Graphics list = elements(key);
    if (index >= list.size()) return noSuchObject();
    if (auto at = indexInGraphics(list[index])) {
        document_.removeGraphicAtIndex(static_cast<size_t>(*at));
        document_.insertGraphic(graphic, static_cast<size_t>(*at));
    }
    return std::nullopt;
}

// ---- [evaluators] ----------------------------------------------------------------------------

std::optional<std::vector<long>> Xelo4ScriptingExtras::indicesOfObjectsByEvaluatingRangeSpecifier(
    const Specifier& range, const Evaluate& evaluate) {
    platform::logf("indicesOfObjectsByEvaluatingRangeSpecifier\n");
    const std::string& key = range.key;
    if (!isEvaluatorKey(key)) return std::nullopt;
    if (!range.start && !range.end) return std::nullopt;
    const long count = static_cast<long>(document_.graphics().size());
    if (count == 0) return std::vector<long>{};
    if ((range.start && !isEvaluatorKey(range.start->key)) || (range.end && !isEvaluatorKey(range.end->key)))
        return std::nullopt;
    auto endPoint = [&](const Specifier& s, bool first) -> std::optional<long> {
        auto objects = evaluate(s);
        if (!objects || objects->empty()) return std::nullopt;
        return indexInGraphics(first ? objects->front() : objects->back());
    };
    long start = 0, end = count - 1;
    if (range.start) {
        auto at = endPoint(*range.start, true);
        if (!at) return std::nullopt;
        start = *at;
    }
    if (range.end) {
        auto at = endPoint(*range.end, false);
        if (!at) return std::nullopt;
        end = *at;
    }
    if (end < start) std::swap(start, end);
    std::vector<long> out;
    const Graphics list = key == "graphics" ? Graphics{} : elements(key);
    const auto& all = document_.graphics();
    for (long j = start; j <= end; ++j) {
        if (key == "graphics") {
            out.push_back(j);
            continue;
        }
        for (size_t k = 0; k < list.size(); ++k)
            if (list[k].get() == all[static_cast<size_t>(j)].get()) out.push_back(static_cast<long>(k));
    }
    return out;
}

std::optional<std::vector<long>> Xelo4ScriptingExtras::indicesOfObjectsByEvaluatingRelativeSpecifier(
    const Specifier& relative, const Evaluate& evaluate) {
    platform::logf("indicesOfObjectsByEvaluatingRelativeSpecifier\n");
    const std::string& key = relative.key;
    if (!isEvaluatorKey(key) || !relative.base) return std::nullopt;
    const long count = static_cast<long>(document_.graphics().size());
    if (count == 0) return std::vector<long>{};
    if (!isEvaluatorKey(relative.base->key)) return std::nullopt;
    auto objects = evaluate(*relative.base);
    if (!objects || objects->empty()) return std::nullopt;
    auto base = indexInGraphics(relative.after ? objects->back() : objects->front());
    if (!base) return std::nullopt;
    const Graphics list = key == "graphics" ? Graphics{} : elements(key);
    const auto& all = document_.graphics();
    const long step = relative.after ? 1 : -1;
    for (long j = *base + step; j >= 0 && j < count; j += step) {
        if (key == "graphics") return std::vector<long>{j};
        for (size_t k = 0; k < list.size(); ++k)
            if (list[k].get() == all[static_cast<size_t>(j)].get())
                return std::vector<long>{static_cast<long>(k)};
    }
    return std::vector<long>{};
}

// ---- [align] ---------------------------------------------------------------------------------

std::vector<Xelo4GraphicPtr> Xelo4AlignCommand::performDefaultImplementation() {
    std::vector<Xelo4GraphicPtr> result;
    for (const auto& g : directParameter)
        if (g) result.push_back(g);
    int error = 0;
    const long long* code = toEdge ? std::get_if<long long>(&*toEdge) : nullptr;
    const double* real = toEdge ? std::get_if<double>(&*toEdge) : nullptr;
    // A list that resolved to no graphic has no reference to align to: nothing moves.
    if ((code || real) && !result.empty()) {
        const long long edge = code ? *code : static_cast<long long>(*real);
        const GraphicRect r = result.front()->bounds();
        const float rx = static_cast<float>(r.x), ry = static_cast<float>(r.y);
        const float rw = static_cast<float>(r.width), rh = static_cast<float>(r.height);
        using platform::fourCharCode;
        const bool known = edge == fourCharCode("left") || edge == fourCharCode("righ") ||
                           edge == fourCharCode("top ") || edge == fourCharCode("bott") ||
                           edge == fourCharCode("horc") || edge == fourCharCode("verc");
        if (!known) error = platform::errAECoercionFail;
        for (const auto& g : result) {
            if (!known) break;
            GraphicRect b = g->bounds();
            const float bx = static_cast<float>(b.x), by = static_cast<float>(b.y);
            const float bw = static_cast<float>(b.width), bh = static_cast<float>(b.height);
            bool moves = false;
            if (edge == fourCharCode("left") && bx != rx) {
                b.x = rx, moves = true;
            } else if (edge == fourCharCode("righ") && bx + bw != rx + rw) {
                b.x = static_cast<float>((rx + rw) - bw), moves = true;
            } else if (edge == fourCharCode("top ") && by != ry) {
                b.y = ry, moves = true;
            } else if (edge == fourCharCode("bott") && by + bh != ry + rh) {
                b.y = static_cast<float>((ry + rh) - bh), moves = true;
            } else if (edge == fourCharCode("horc") && bx + 0.5f * bw != rx + 0.5f * rw) {
                b.x = static_cast<float>((rx + 0.5 * rw) - bw / 2.0), moves = true;
            } else if (edge == fourCharCode("verc") && by + 0.5f * bh != ry + 0.5f * rh) {
                b.y = static_cast<float>((ry + 0.5 * rh) - bh / 2.0), moves = true;
            }
            if (moves) g->setBounds(b);
        }
    }
    if (error != 0) scriptErrorNumber = error;
    return result;
}

// ---- [commands] ---------------------------------------------------------------------------------

namespace {

struct Resolved {
    std::string key;
    std::vector<Xelo4GraphicPtr> objects;
    std::vector<long> positions;  // in the list named by key
    bool single = false;
};

std::shared_ptr<Xelo4DrawDocument> documentOf(const platform::script::DocumentRef& ref) {
    auto& registry = DocumentRegistry::shared();
    if (ref.kind == platform::script::DocumentRef::Kind::byIndex)
        return ref.index >= 1 ? registry.document(static_cast<size_t>(ref.index - 1)) : nullptr;
    const auto names = registry.names();
    for (size_t k = 0; k < names.size(); ++k)
        if (names[k] == ref.name) return registry.document(k);
    return nullptr;
}

int resolve(const Specifier& s, Resolved& out) {
    auto document = documentOf(s.document);
    if (!document || !Xelo4ScriptingExtras::isElementKey(s.key)) return platform::errAENoSuchObject;
    Xelo4ScriptingExtras model(*document);
    out.key = s.key;
    std::vector<long> positions;
    std::optional<std::vector<long>> evaluated;
    auto evaluate = [](const Specifier& sub) -> std::optional<Xelo4ScriptingExtras::Graphics> {
        Resolved r;
        if (resolve(sub, r) != 0) return std::nullopt;
        return r.objects;
    };
    switch (s.form) {
        case Specifier::Form::every: break;
        case Specifier::Form::index: out.single = true; break;
        case Specifier::Form::range:
            evaluated = model.indicesOfObjectsByEvaluatingRangeSpecifier(s, evaluate);
            break;
        case Specifier::Form::relative:
            out.single = true;
            evaluated = model.indicesOfObjectsByEvaluatingRelativeSpecifier(s, evaluate);
            if (!evaluated) return platform::errAENoSuchObject;
            break;
    }
    const auto list = model.elements(s.key);
    const long n = static_cast<long>(list.size());
    if (s.form == Specifier::Form::every) {
        for (long k = 0; k < n; ++k) positions.push_back(k);
    } else if (s.form == Specifier::Form::index) {
        const long k = s.index > 0 ? s.index - 1 : n + s.index;
        if (s.index == 0 || k < 0 || k >= n) return platform::errAENoSuchObject;
        positions.push_back(k);
    } else if (evaluated) {
        positions = *evaluated;
    } else {
        // The default rules: a range between two indexes of the list itself.
        const Specifier* ends[] = {s.start.get(), s.end.get()};
        long at[2] = {0, n - 1};
        for (int e = 0; e < 2; ++e) {
            if (!ends[e]) continue;
            if (ends[e]->form != Specifier::Form::index || ends[e]->key != s.key)
                return platform::errAENoSuchObject;
            at[e] = ends[e]->index > 0 ? ends[e]->index - 1 : n + ends[e]->index;
        }
        if (at[1] < at[0]) std::swap(at[0], at[1]);
        for (long k = at[0]; k <= at[1]; ++k) positions.push_back(k);
    }
    for (long k : positions) {
        if (k < 0 || k >= n) return platform::errAENoSuchObject;
        out.objects.push_back(list[static_cast<size_t>(k)]);
    }
    out.positions = positions;
    if (out.single && out.objects.empty()) return platform::errAENoSuchObject;
    return 0;
}

std::string numberText(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

std::string listText(const std::vector<std::string>& items, bool single) {
    if (single && items.size() == 1) return items.front();
    std::string out = "{";
    for (size_t k = 0; k < items.size(); ++k) out += (k ? ", " : "") + items[k];
    return out + "}";
}

// The status a setter left in the reply of the command being handled.
template <class Fn>
int withReply(Fn&& fn) {
    platform::AppleEventReply reply;
    platform::ScopedReplyAppleEvent scope(reply);
    fn();
    return reply.descriptor(platform::keyErrorNumber).value_or(0);
}

int setProperty(Xelo4Graphic& g, const std::string& key, const ScriptValue& v) {
    auto* rectangle = dynamic_cast<Xelo4Rectangle*>(&g);
    auto* window = dynamic_cast<Xelo4WindowGraphic*>(&g);
    using SV = ScriptValue::Kind;
    static constexpr struct {
        const char* key;
        void (Xelo4Graphic::*set)(float);
    } kGeometry[] = {{"xPosition", &Xelo4Graphic::setXPosition},
                     {"yPosition", &Xelo4Graphic::setYPosition},
                     {"width", &Xelo4Graphic::setWidth},
                     {"height", &Xelo4Graphic::setHeight}};
    for (const auto& row : kGeometry) {
        if (key != row.key) continue;
        if (v.kind != SV::number || !std::isfinite(v.number)) return platform::errAECoercionFail;
        (g.*row.set)(static_cast<float>(v.number));
        return 0;
    }
    if (key == "fillColor") {
        if (v.kind != SV::list || v.items.size() != 3) return platform::errAECoercionFail;
        double c[3];
        for (int k = 0; k < 3; ++k) {
            if (v.items[k].kind != SV::number) return platform::errAECoercionFail;
            c[k] = std::clamp(v.items[k].number, 0.0, 65535.0) / 65535.0;
        }
        g.setFillColor(platform::Color{c[0], c[1], c[2], 1});
        return 0;
    }
    if (v.kind != SV::constant) return platform::errAECoercionFail;
    if (key == "brainChannel" && window) return withReply([&] { window->setBrainChannel(v.code); });
    if (!rectangle) return platform::errAEEventFailed;
    if (key == "brainRhythm") return withReply([&] { rectangle->setBrainRhythm(v.code); });
    if (key == "brainChannel") return withReply([&] { rectangle->setBrainChannel(v.code); });
    if (key == "view") return withReply([&] { rectangle->setView(v.code); });
    if (key == "orientation") return withReply([&] { rectangle->setOrientation(v.code); });
    return platform::errAEEventFailed;
}

std::optional<std::string> propertyText(const Xelo4Graphic& g, const std::string& key) {
    using platform::script::termOfCode;
    if (key == "xPosition") return numberText(g.xPosition());
    if (key == "yPosition") return numberText(g.yPosition());
    if (key == "width") return numberText(g.width());
    if (key == "height") return numberText(g.height());
    if (key == "fillColor") {
        const auto& c = g.fillColor();
        if (!c) return std::string("missing value");
        auto component = [](double x) { return numberText(std::lround(std::clamp(x, 0.0, 1.0) * 65535)); };
        return "{" + component(c->red) + ", " + component(c->green) + ", " + component(c->blue) + "}";
    }
    const auto* rectangle = dynamic_cast<const Xelo4Rectangle*>(&g);
    const auto* window = dynamic_cast<const Xelo4WindowGraphic*>(&g);
    if (key == "brainChannel" && window) return termOfCode(key, window->brainChannel());
    if (!rectangle) return std::nullopt;
    if (key == "brainRhythm") return termOfCode(key, rectangle->brainRhythm());
    if (key == "brainChannel") return termOfCode(key, rectangle->brainChannel());
    if (key == "view") return termOfCode(key, rectangle->view());
    if (key == "orientation") return termOfCode(key, rectangle->orientation());
    return std::nullopt;
}

std::string objectsText(const Resolved& r) {
    std::vector<std::string> items;
    const std::string name = platform::script::singularOfKey(r.key);
    for (long k : r.positions) items.push_back(name + " " + std::to_string(k + 1));
    return listText(items, r.single);
}

int applyAll(const std::vector<Xelo4GraphicPtr>& objects,
             const std::vector<platform::script::PropertySetting>& settings) {
    for (const auto& g : objects)
        for (const auto& s : settings)
            if (const int status = setProperty(*g, s.key, s.value); status != 0) return status;
    return 0;
}

int makeGraphic(const ObjectCommand& c, std::string& result) {
    const ListRow* row = listRow(c.classKey);
    if (!row) return platform::errAEEventFailed;
    auto document = documentOf(c.document);
    if (!document) return platform::errAENoSuchObject;
    Xelo4ScriptingExtras model(*document);
    // Where it goes is known before the graphic exists: reading a window list makes its
    // kind pending, so the colour and frame set next reach that window.
    size_t index = 0;
    std::string key = c.classKey;
    if (c.position == ObjectCommand::Position::end || c.position == ObjectCommand::Position::beginning) {
        const size_t count = model.elements(key).size();
        index = c.position == ObjectCommand::Position::end ? count : 0;
    } else {
        Resolved anchor;
        if (const int status = resolve(*c.target, anchor); status != 0) return status;
        const auto& all = document->graphics();
        const auto& g =
            c.position == ObjectCommand::Position::before ? anchor.objects.front() : anchor.objects.back();
        auto at =
            std::find_if(all.begin(), all.end(), [&](const GraphicPtr& p) { return p.get() == g.get(); });
        if (at == all.end()) return platform::errAENoSuchObject;
        index =
            static_cast<size_t>(at - all.begin()) + (c.position == ObjectCommand::Position::after ? 1 : 0);
        key = "graphics";
    }
    auto graphic = makeGraphicOfClass(row->className);
    if (!graphic) return platform::errAEEventFailed;
    if (const int status = applyAll({graphic}, c.properties); status != 0) return status;
    if (auto refused = model.insertIn(key, graphic, index)) return refused->status;
    const auto list = model.graphicsWithClass(c.classKey);
    for (size_t k = 0; k < list.size(); ++k)
        if (list[k] == graphic)
            result = platform::script::singularOfKey(c.classKey) + " " + std::to_string(k + 1);
    return 0;
}

int run(const ObjectCommand& c, std::string& result) {
    using Kind = ObjectCommand::Kind;
    Resolved r;
    switch (c.kind) {
        case Kind::make: return makeGraphic(c, result);
        case Kind::setElements: {
            auto document = documentOf(c.document);
            if (!document) return platform::errAENoSuchObject;
            ScriptRefusal refused = Xelo4ScriptingExtras(*document).setElements(c.classKey);
            result = refused.message;
            return refused.status;
        }
        case Kind::count: {
            auto document = documentOf(c.document);
            if (!document) return platform::errAENoSuchObject;
            result = std::to_string(Xelo4ScriptingExtras(*document).elements(c.classKey).size());
            return 0;
        }
        case Kind::align: {
            Xelo4AlignCommand align;
            std::vector<std::string> items;
            for (const auto& target : c.targets) {
                Resolved part;
                if (resolve(*target, part) != 0) continue;  // resolves to nothing: adds nothing
                const std::string name = platform::script::singularOfKey(part.key);
                for (size_t k = 0; k < part.objects.size(); ++k) {
                    align.directParameter.push_back(part.objects[k]);
                    items.push_back(name + " " + std::to_string(part.positions[k] + 1));
                }
            }
            if (c.value.kind == ScriptValue::Kind::constant)
                align.toEdge = static_cast<long long>(c.value.code);
            if (c.value.kind == ScriptValue::Kind::number) align.toEdge = c.value.number;
            align.performDefaultImplementation();
            result = listText(items, false);
            return align.scriptErrorNumber;
        }
        default: break;
    }
    if (const int status = resolve(*c.target, r); status != 0) return status;
    switch (c.kind) {
        case Kind::setProperties: return applyAll(r.objects, c.properties);
        case Kind::setProperty: return applyAll(r.objects, {{c.property, c.value}});
        case Kind::get: {
            if (c.property.empty()) {
                result = objectsText(r);
                return 0;
            }
            std::vector<std::string> items;
            for (const auto& g : r.objects) {
                auto text = propertyText(*g, c.property);
                if (!text) return platform::errAEEventFailed;
                items.push_back(*text);
            }
            result = listText(items, r.single);
            return 0;
        }
        case Kind::remove: {
            auto document = documentOf(c.target->document);
            Xelo4ScriptingExtras model(*document);
            std::vector<long> positions = r.positions;
            std::sort(positions.rbegin(), positions.rend());
            positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
            for (long k : positions)
                if (auto refused = model.removeFrom(r.key, static_cast<size_t>(k))) return refused->status;
            return 0;
        }
        case Kind::rotate: {
            platform::ScriptCommand command;
            if (c.value.kind == ScriptValue::Kind::number) {
                if (c.value.integral)
                    command.evaluatedArguments["byDegrees"] = static_cast<long long>(c.value.number);
                else
                    command.evaluatedArguments["byDegrees"] = c.value.number;
            }
            for (const auto& g : r.objects) {
                auto* rectangle = dynamic_cast<Xelo4Rectangle*>(g.get());
                if (!rectangle) return platform::errAEEventFailed;
                rectangle->rotate(command);
                if (command.scriptErrorNumber != 0) return command.scriptErrorNumber;
            }
            return 0;
        }
        default: break;
    }
    return platform::errAEEventFailed;
}

}  // namespace

int runObjectCommand(const ObjectCommand& command, std::string& result) {
    // One undo step per command, in every note it touches.
    std::vector<std::shared_ptr<Xelo4DrawDocument>> documents;
    for (size_t k = 0; auto d = DocumentRegistry::shared().document(k); ++k) documents.push_back(d);
    for (auto& d : documents) d->undoManager().beginUndoGrouping();
    const int status = run(command, result);
    for (auto& d : documents) d->undoManager().endUndoGrouping();
    return status;
}
