#pragma once
// The text editor view put over a text area while it is edited: it shows and edits the
// area's own text storage, lays it out in its own container, grows within its minimum and
// maximum sizes as text is typed and tells its delegate of every change. Main thread only.
#include <cstddef>
#include <memory>

#include "desktop/editor/text_storage.h"
#include "platform/appkit/undo.h"
#include "platform/quartz/canvas2d.h"
#include "platform/quartz/text_layout.h"

class Xelo4TextEditor;

class TextEditorDelegate {
  public:
    virtual ~TextEditorDelegate() = default;
    virtual void textDidChange(Xelo4TextEditor& editor) = 0;
};

// A new editor: frame (0, 0, 100, 100) on a container of 1,000,000 x 1,000,000, no inset,
// no background, undo allowed.
std::unique_ptr<Xelo4TextEditor> newEditor();

class Xelo4TextEditor : public platform::QuartzView {
  public:
    // Frame (0, 0, 100, 100), a container of 1,000,000 x 1,000,000, no inset, no
    // background, undo allowed.
    Xelo4TextEditor();
    ~Xelo4TextEditor() override;
    // Editors in existence (tests watch private editors come and go).
    static int liveCount();

    // The field editor all text areas share: taken while one area is edited, given back when
    // its editing ends. None while it is in use (a second area then makes a private editor).
    static std::unique_ptr<Xelo4TextEditor> takeSharedEditor();
    static void returnSharedEditor(std::unique_ptr<Xelo4TextEditor> editor);
    static const Xelo4TextEditor* sharedEditor();
    static bool sharedEditorInUse();
    bool isSharedEditor() const { return this == sharedEditor(); }

    bool isFlipped() const override { return true; }
    bool acceptsFirstResponder() const override { return true; }

    // ---- container and sizing ---------------------------------------------------------------
    platform::Size containerSize() const { return layout_.containerSize(); }
    void setContainerSize(platform::Size size) { layout_.setContainerSize(size); }
    bool widthTracksTextView() const { return widthTracks_; }
    void setWidthTracksTextView(bool flag) { widthTracks_ = flag; }
    bool heightTracksTextView() const { return heightTracks_; }
    void setHeightTracksTextView(bool flag) { heightTracks_ = flag; }
    platform::Size minSize() const { return minSize_; }
    void setMinSize(platform::Size size) { minSize_ = size; }
    platform::Size maxSize() const { return maxSize_; }
    void setMaxSize(platform::Size size) { maxSize_ = size; }
    bool isHorizontallyResizable() const { return horizontallyResizable_; }
    void setHorizontallyResizable(bool flag) { horizontallyResizable_ = flag; }
    bool isVerticallyResizable() const { return verticallyResizable_; }
    void setVerticallyResizable(bool flag) { verticallyResizable_ = flag; }
    void frameChanged() override;
    // Fits the frame to the text on the resizable axes, within the minimum and maximum sizes.
    void sizeToFit();

    // ---- the text ------------------------------------------------------------------------------
    TextStorage* textStorage() const { return storage_; }
    // The storage shown and edited, and what keeps it alive (undo steps of typing outlive
    // the editing and do nothing once the owner is gone).
    void setTextStorage(TextStorage* storage, std::weak_ptr<const void> owner = {});
    TextEditorDelegate* delegate() const { return delegate_; }
    void setDelegate(TextEditorDelegate* delegate) { delegate_ = delegate; }
    void setUndoManager(platform::UndoManager* manager) { undo_ = manager; }

    // ---- editing (positions are bytes of the UTF-8 text) -------------------------------------
    size_t selectionStart() const { return selStart_; }
    size_t selectionLength() const { return selLength_; }
    void setSelectedRange(size_t start, size_t length);
    // Replaces the selection with typed text.
    void insertText(std::string_view text);
    void deleteBackward();
    void deleteForward();
    void moveLeft();
    void moveRight();
    void keyDown(const platform::Event& e) override;
    void mouseDown(const platform::Event& e) override;

    void drawRect(platform::Canvas2D& canvas, platform::Rect dirty) override;

  private:
    // Replaces text, registering the inverse with the undo manager, then fits and tells.
    void replace(size_t start, size_t length, const platform::AttributedString& with);
    void refreshLayout();

    platform::TextLayout layout_;
    TextStorage* storage_ = nullptr;
    std::weak_ptr<const void> owner_;
    TextEditorDelegate* delegate_ = nullptr;
    platform::UndoManager* undo_ = nullptr;
    platform::Size minSize_{0, 0}, maxSize_{1000000, 1000000};
    bool widthTracks_ = true, heightTracks_ = false;
    bool horizontallyResizable_ = false, verticallyResizable_ = true;
    size_t selStart_ = 0, selLength_ = 0;
};
