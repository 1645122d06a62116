#pragma once
// Xelo4TextArea: a block of styled text on a brain note, the one editable graphic. One
// drawing layout serves every text area in turn, and one field editor serves editing, with a
// private editor for a second area edited at the same time. Main thread only.
#include <memory>
#include <string_view>

#include "desktop/editor/Xelo4Graphic.h"
#include "desktop/editor/Xelo4TextEditor.h"
#include "desktop/editor/text_storage.h"
#include "platform/foundation/notification.h"
#include "platform/quartz/text_layout.h"

inline constexpr const char* Xelo4TextAreaContentsKey = "Text";
// The margin a text area keeps from the page's right and bottom edges.
inline constexpr double Xelo4RightMargin = 36;

// The layout every text area measures and draws with, one at a time.
platform::TextLayout& sharedDrawingLayoutManager();

class Xelo4TextArea : public Xelo4Graphic, public TextEditorDelegate {
  public:
    Xelo4TextArea();
    ~Xelo4TextArea() override;
    const char* className() const override { return "Xelo4TextArea"; }

    TextStorage& contents() { return contents_; }
    const TextStorage& contents() const { return contents_; }
    // Replaces the whole text (one undo step brings the old text back). Plain text takes
    // the attributes of the text it replaces.
    void setContents(const TextStorage& storage);
    void setContents(const platform::AttributedString& text);
    void setContents(std::string_view plain);
    // A script's value for the contents: text as it is, anything else as its text.
    static platform::AttributedString coerceValueForContents(const platform::Value& value);

    bool drawsStroke() const override { return false; }
    bool canDrawStroke() const override { return false; }
    static platform::Size minSize() { return {10, 15}; }
    // The page less the origin less the margin, never below the minimum size.
    platform::Size maxSize() const;
    // The size the text needs at most that wide (the minimum size for no text).
    platform::Size requiredSize(double maxWidth) const;
    void makeNaturalSize() override;
    // Never smaller than the minimum size.
    void setBounds(const GraphicRect& bounds) override;
    // Stops at the minimum size instead of flipping.
    int resizeByMovingKnob(int knob, platform::Point point) override;
    void drawInView(platform::Canvas2D& canvas, const GraphicCanvas* view, bool selected) override;

    bool isEditable() const override { return true; }
    void startEditingWithEvent(const platform::Event* event, GraphicCanvas& canvas) override;
    void endEditingInView(GraphicCanvas& canvas) override;
    void textDidChange(Xelo4TextEditor& editor) override;
    // The shared field editor (none before the first editing) and whether it is in use.
    static const Xelo4TextEditor* sharedEditor() { return Xelo4TextEditor::sharedEditor(); }
    static bool sharedEditorInUse() { return Xelo4TextEditor::sharedEditorInUse(); }

    platform::PlistValue propertyListRepresentation() const override;
    void loadPropertyListRepresentation(const platform::PlistValue& dictionary) override;

  protected:
    std::shared_ptr<Xelo4Graphic> newInstance() const override { return std::make_shared<Xelo4TextArea>(); }
    void takeCopiedState(const Xelo4Graphic& original) override;

  private:
    void layOut(platform::TextLayout& layout, platform::Size container) const;

    TextStorage contents_;
    Xelo4TextEditor* editor_ = nullptr;  // while being edited
    // Text bytes of a brain note written elsewhere, written back until the text changes.
    platform::Data keptText_;
};
