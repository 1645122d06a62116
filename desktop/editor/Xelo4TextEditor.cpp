#include "desktop/editor/Xelo4TextEditor.h"

#include <algorithm>

namespace {
int liveEditors = 0;
constexpr double kHugeSide = 1000000;

// The shared field editor: parked here while free, a subview of a canvas while in use.
std::unique_ptr<Xelo4TextEditor> parkedEditor;
Xelo4TextEditor* sharedInstance = nullptr;
bool sharedInUse = false;
}  // namespace

std::unique_ptr<Xelo4TextEditor> newEditor() { return std::make_unique<Xelo4TextEditor>(); }

Xelo4TextEditor::Xelo4TextEditor() : platform::QuartzView({{0, 0}, {100, 100}}) {
    ++liveEditors;
    layout_.setContainerSize({kHugeSide, kHugeSide});
}

Xelo4TextEditor::~Xelo4TextEditor() {
    --liveEditors;
    // A shared editor that went with its canvas is made anew when next needed.
    if (this == sharedInstance) {
        sharedInstance = nullptr;
        sharedInUse = false;
    }
}

int Xelo4TextEditor::liveCount() { return liveEditors; }

std::unique_ptr<Xelo4TextEditor> Xelo4TextEditor::takeSharedEditor() {
    if (sharedInUse) return nullptr;
    if (!parkedEditor) {
        parkedEditor = newEditor();
        sharedInstance = parkedEditor.get();
    }
    sharedInUse = true;
    return std::move(parkedEditor);
}

void Xelo4TextEditor::returnSharedEditor(std::unique_ptr<Xelo4TextEditor> editor) {
    if (!editor || editor.get() != sharedInstance) return;
    parkedEditor = std::move(editor);
    sharedInUse = false;
}

const Xelo4TextEditor* Xelo4TextEditor::sharedEditor() { return sharedInstance; }
bool Xelo4TextEditor::sharedEditorInUse() { return sharedInUse; }

void Xelo4TextEditor::frameChanged() {
    platform::Size container = layout_.containerSize();
    if (widthTracks_) container.width = frame().size.width;
    if (heightTracks_) container.height = frame().size.height;
    layout_.setContainerSize(container);
    setNeedsDisplay();
}

void Xelo4TextEditor::refreshLayout() {
    if (storage_)
        layout_.setText(storage_->attributedString(), storage_->layoutTag());
    else
        layout_.setText({});
}

void Xelo4TextEditor::sizeToFit() {
    refreshLayout();
    platform::Rect used = layout_.usedRect();
    platform::Size size = frame().size;
    if (horizontallyResizable_)
        size.width = std::clamp(used.size.width, minSize_.width, std::max(minSize_.width, maxSize_.width));
    if (verticallyResizable_)
        size.height =
            std::clamp(used.size.height, minSize_.height, std::max(minSize_.height, maxSize_.height));
    if (size != frame().size) setFrameSize(size);
}

void Xelo4TextEditor::setTextStorage(TextStorage* storage, std::weak_ptr<const void> owner) {
    storage_ = storage;
    owner_ = std::move(owner);
    selStart_ = selLength_ = 0;
    refreshLayout();
    setNeedsDisplay();
}

void Xelo4TextEditor::setSelectedRange(size_t start, size_t length) {
    size_t end = storage_ ? storage_->length() : 0;
    selStart_ = std::min(start, end);
    selLength_ = std::min(length, end - selStart_);
    setNeedsDisplay();
}

void Xelo4TextEditor::replace(size_t start, size_t length, const platform::AttributedString& with) {
    if (!storage_) return;
    if (undo_) {
        platform::AttributedString removed = storage_->attributedString().substring(start, length);
        size_t inserted = with.length();
        TextStorage* storage = storage_;
        std::weak_ptr<const void> owner = owner_;
        undo_->registerUndo([storage, owner, start, inserted, removed] {
            if (auto alive = owner.lock()) storage->replaceCharacters(start, inserted, removed);
        });
    }
    storage_->replaceCharacters(start, length, with);
    selStart_ = start + with.length();
    selLength_ = 0;
    sizeToFit();
    setNeedsDisplay();
    if (delegate_) delegate_->textDidChange(*this);
}

void Xelo4TextEditor::insertText(std::string_view text) {
    if (!storage_) return;
    // Typed text takes the attributes of the text it replaces or follows.
    platform::AttributedString with;
    const platform::AttributedString& current = storage_->attributedString();
    with.append(std::string(text),
                current.attributesAt(selLength_ > 0 || selStart_ == 0 ? selStart_ : selStart_ - 1));
    replace(selStart_, selLength_, with);
}

void Xelo4TextEditor::deleteBackward() {
    if (!storage_) return;
    if (selLength_ > 0) return replace(selStart_, selLength_, {});
    if (selStart_ == 0) return;
    refreshLayout();
    size_t before = layout_.previousPosition(selStart_);
    replace(before, selStart_ - before, {});
}

void Xelo4TextEditor::deleteForward() {
    if (!storage_) return;
    if (selLength_ > 0) return replace(selStart_, selLength_, {});
    refreshLayout();
    size_t after = layout_.nextPosition(selStart_);
    if (after > selStart_) replace(selStart_, after - selStart_, {});
}

void Xelo4TextEditor::moveLeft() {
    refreshLayout();
    setSelectedRange(selLength_ > 0 ? selStart_ : layout_.previousPosition(selStart_), 0);
}

void Xelo4TextEditor::moveRight() {
    refreshLayout();
    setSelectedRange(selLength_ > 0 ? selStart_ + selLength_ : layout_.nextPosition(selStart_), 0);
}

void Xelo4TextEditor::keyDown(const platform::Event& e) {
    switch (e.keyCode) {
        case platform::kVK_Delete: return deleteBackward();
        case platform::kVK_ForwardDelete: return deleteForward();
        case platform::kVK_LeftArrow: return moveLeft();
        case platform::kVK_RightArrow: return moveRight();
        case platform::kVK_Return:
        case platform::kVK_ANSI_KeypadEnter: return insertText("\n");
        default: break;
    }
    bool command = (e.modifierFlags & (platform::NSCommandKeyMask | platform::NSControlKeyMask)) != 0;
    auto first = e.characters.empty() ? 0 : static_cast<unsigned char>(e.characters[0]);
    if (!command && first >= 0x20 && first != 0x7f) return insertText(e.characters);
    platform::QuartzView::keyDown(e);
}

void Xelo4TextEditor::mouseDown(const platform::Event& e) {
    refreshLayout();
    setSelectedRange(layout_.characterIndexForPoint(convertFromWindow(e.locationInWindow)), 0);
}

void Xelo4TextEditor::drawRect(platform::Canvas2D& canvas, platform::Rect) {
    refreshLayout();
    canvas.setFillColor({0.71, 0.84, 1.0, 1});  // selected text's background
    for (const platform::Rect& r : layout_.selectionRects(selStart_, selStart_ + selLength_))
        canvas.fillRect(r);
    canvas.setFillColor(platform::Color::black());
    layout_.draw(canvas, {0, 0});
    if (selLength_ == 0) canvas.fillRect(layout_.caretRect(selStart_));
}
