#include "desktop/editor/Xelo4TextArea.h"

#include <algorithm>
#include <cstdio>

#include "desktop/document/document.h"
#include "desktop/editor/graphic_canvas.h"
#include "desktop/editor/stored_values.h"
#include "platform/appkit/window.h"
#include "platform/quartz/canvas2d.h"

namespace {
constexpr double kHugeSide = 1000000;
}  // namespace

platform::TextLayout& sharedDrawingLayoutManager() {
    static platform::TextLayout* layout = new platform::TextLayout();  // never freed
    return *layout;
}

// ---- life cycle --------------------------------------------------------------------------------

Xelo4TextArea::Xelo4TextArea() {
    // The base initialisation set its bounds before this class could raise them.
    setBounds(storedBounds());
    contents_.didProcessEditing = [this] {
        keptText_ = {};
        didChange();
    };
}

Xelo4TextArea::~Xelo4TextArea() {
    if (editor_) {
        editor_->setDelegate(nullptr);
        editor_->setTextStorage(nullptr);
    }
}

void Xelo4TextArea::takeCopiedState(const Xelo4Graphic& original) {
    Xelo4Graphic::takeCopiedState(original);
    const auto& area = static_cast<const Xelo4TextArea&>(original);
    setContents(area.contents_);
    keptText_ = area.keptText_;
}

// ---- contents ------------------------------------------------------------------------------------

void Xelo4TextArea::setContents(const TextStorage& storage) {
    if (&storage == &contents_) return;
    setContents(storage.attributedString());
}

void Xelo4TextArea::setContents(const platform::AttributedString& text) {
    registerUndo<Xelo4TextArea>(
        [old = contents_.attributedString()](Xelo4TextArea& g) { g.setContents(old); });
    contents_.replaceCharacters(0, contents_.length(), text);
    didChange();
}

void Xelo4TextArea::setContents(std::string_view plain) {
    registerUndo<Xelo4TextArea>(
        [old = contents_.attributedString()](Xelo4TextArea& g) { g.setContents(old); });
    contents_.replaceCharacters(0, contents_.length(), plain);
    didChange();
}

platform::AttributedString Xelo4TextArea::coerceValueForContents(const platform::Value& value) {
    std::string text;
    if (const auto* s = std::get_if<std::string>(&value)) {
        text = *s;
    } else if (const auto* n = std::get_if<long long>(&value)) {
        text = std::to_string(*n);
    } else if (const auto* d = std::get_if<double>(&value)) {
        char number[64];
        std::snprintf(number, sizeof number, "%g", *d);
        text = number;
    }
    return platform::AttributedString(std::move(text), {});
}

// ---- sizes -----------------------------------------------------------------------------------------

platform::Size Xelo4TextArea::maxSize() const {
    std::pair<double, double> page;
    if (document()) {
        page = document()->documentSize();
    } else {
        PrintInfo paper;  // a graphic not yet in a document measures against the default page
        page = {paper.paperWidth - paper.leftMargin - paper.rightMargin,
                paper.paperHeight - paper.topMargin - paper.bottomMargin};
    }
    const GraphicRect& b = storedBounds();
    // An area beyond the page still keeps its minimum size.
    return {std::max(minSize().width, page.first - b.x - Xelo4RightMargin),
            std::max(minSize().height, page.second - b.y - Xelo4RightMargin)};
}

void Xelo4TextArea::layOut(platform::TextLayout& layout, platform::Size container) const {
    layout.setContainerSize(container);
    layout.setText(contents_.attributedString(), contents_.layoutTag());
}

platform::Size Xelo4TextArea::requiredSize(double maxWidth) const {
    if (contents_.length() == 0) return minSize();
    platform::Size most = maxSize();
    platform::TextLayout& layout = sharedDrawingLayoutManager();
    layOut(layout, {std::min(maxWidth, most.width), most.height});
    platform::Rect used = layout.usedRect();
    return {std::max(used.size.width + 1, minSize().width), std::max(used.size.height, minSize().height)};
}

void Xelo4TextArea::makeNaturalSize() {
    const GraphicRect& b = storedBounds();
    platform::Size size = requiredSize(kHugeSide);
    setBounds({b.x, b.y, size.width, size.height});
}

void Xelo4TextArea::setBounds(const GraphicRect& bounds) {
    GraphicRect r = bounds;
    r.width = std::max(r.width, minSize().width);
    r.height = std::max(r.height, minSize().height);
    Xelo4Graphic::setBounds(r);
}

int Xelo4TextArea::resizeByMovingKnob(int knob, platform::Point point) {
    const GraphicRect& b = storedBounds();
    const double w = minSize().width, h = minSize().height;
    if ((knob == UpperLeftKnob || knob == MiddleLeftKnob || knob == LowerLeftKnob) && b.maxX() - point.x < w)
        point.x = b.maxX() - w;
    if ((knob == UpperRightKnob || knob == MiddleRightKnob || knob == LowerRightKnob) &&
        point.x - b.minX() < w)
        point.x = b.minX() + w;
    if ((knob == UpperLeftKnob || knob == UpperMiddleKnob || knob == UpperRightKnob) &&
        b.maxY() - point.y < h)
        point.y = b.maxY() - h;
    if ((knob == LowerLeftKnob || knob == LowerMiddleKnob || knob == LowerRightKnob) &&
        point.y - b.minY() < h)
        point.y = b.minY() + h;
    return Xelo4Graphic::resizeByMovingKnob(knob, point);
}

// ---- drawing ------------------------------------------------------------------------------------------

void Xelo4TextArea::drawInView(platform::Canvas2D& canvas, const GraphicCanvas* view, bool selected) {
    const GraphicRect& b = storedBounds();
    if (drawsFill() && fillColor()) {
        canvas.setFillColor(*fillColor());
        canvas.fillRect(b);
    }
    if (view && (view->editingGraphic() == this || view->creatingGraphic() == this)) {
        // The editor shows the text; a one-unit frame just outside the bounds shows the area.
        GraphicRect f = b.insetBy(-1, -1);
        canvas.setFillColor(platform::Color::knob());
        canvas.fillRect(GraphicRect{f.x, f.y, f.width, 1});
        canvas.fillRect(GraphicRect{f.x, f.maxY() - 1, f.width, 1});
        canvas.fillRect(GraphicRect{f.x, f.y + 1, 1, f.height - 2});
        canvas.fillRect(GraphicRect{f.maxX() - 1, f.y + 1, 1, f.height - 2});
    } else if (contents_.length() > 0) {
        platform::TextLayout& layout = sharedDrawingLayoutManager();
        layOut(layout, {b.width, b.height});
        if (layout.hasGlyphsInContainer()) {
            canvas.setFillColor(platform::Color::black());
            layout.draw(canvas, {b.x, b.y});
        }
    }
    Xelo4Graphic::drawInView(canvas, view, selected);
}

// ---- editing -------------------------------------------------------------------------------------------

void Xelo4TextArea::startEditingWithEvent(const platform::Event* event, GraphicCanvas& canvas) {
    const platform::Size most = maxSize(), least = minSize();
    const GraphicRect b = storedBounds();
    std::unique_ptr<Xelo4TextEditor> editor = Xelo4TextEditor::takeSharedEditor();
    if (!editor) editor = newEditor();
    Xelo4TextEditor* e = editor.get();
    e->setWidthTracksTextView(false);
    if (b.width > least.width + 1) {
        // An area the user has sized keeps its width; its text wraps there.
        e->setContainerSize({b.width, most.height});
        e->setHorizontallyResizable(false);
    } else {
        e->setContainerSize(most);
        e->setHorizontallyResizable(true);
    }
    e->setMinSize(least);
    e->setMaxSize(most);
    e->setHeightTracksTextView(false);
    e->setVerticallyResizable(true);
    e->setFrame(b);
    e->setTextStorage(&contents_, weak_from_this());
    e->setUndoManager(undoManager());
    canvas.view().addSubview(std::move(editor));
    canvas.setEditingGraphic(this, e);
    editor_ = e;
    e->setSelectedRange(0, contents_.length());
    e->setDelegate(this);
    didChange();
    if (platform::Window* window = canvas.view().window()) window->makeFirstResponder(e);
    if (event) e->mouseDown(*event);
}

void Xelo4TextArea::textDidChange(Xelo4TextEditor& editor) {
    const bool fixedWidth = !editor.isHorizontallyResizable();
    const GraphicRect b = storedBounds();
    platform::Size required = requiredSize(fixedWidth ? b.width : kHugeSide);
    if (required.width > b.width || required.height > b.height) {
        double height = std::max(required.height, b.height);
        double width = !fixedWidth && required.width > b.width ? required.width : b.width;
        setBounds({b.x, b.y, width, height});
    }
}

void Xelo4TextArea::endEditingInView(GraphicCanvas& canvas) {
    if (canvas.editingGraphic() != this) return;
    if (Xelo4TextEditor* e = canvas.editorView()) {
        e->setDelegate(nullptr);
        e->setTextStorage(nullptr);
        e->setUndoManager(nullptr);
        std::unique_ptr<platform::View> owned = e->removeFromSuperview();
        // The shared editor is parked again; a private one goes with `owned`.
        if (owned && e->isSharedEditor())
            Xelo4TextEditor::returnSharedEditor(
                std::unique_ptr<Xelo4TextEditor>(static_cast<Xelo4TextEditor*>(owned.release())));
    }
    editor_ = nullptr;
    canvas.setEditingGraphic(nullptr, nullptr);
}

// ---- dictionary form ------------------------------------------------------------------------------------

platform::PlistValue Xelo4TextArea::propertyListRepresentation() const {
    platform::PlistValue dictionary = Xelo4Graphic::propertyListRepresentation();
    putData(*dictionary.dictionary(), Xelo4TextAreaContentsKey, keptText_,
            encodeStyledText(contents_.attributedString()));
    return dictionary;
}

void Xelo4TextArea::loadPropertyListRepresentation(const platform::PlistValue& dictionary) {
    Xelo4Graphic::loadPropertyListRepresentation(dictionary);
    const platform::PlistValue* value = dictionary.find(Xelo4TextAreaContentsKey);
    if (!value || !value->data()) return;
    if (auto text = decodeStyledText(*value->data()))
        setContents(*text);
    else
        keptText_ = *value->data();
}
