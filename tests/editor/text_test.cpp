// Text areas: measuring, the editing model (start, grow while typing, end) with the shared
// and private editors, and what the canvas shows while an area is edited.
#include "desktop/editor/Xelo4RenderingView.h"
#include "desktop/editor/Xelo4TextArea.h"
#include "desktop/editor/Xelo4TextEditor.h"
#include "tests/editor/editor_fixture.h"

namespace {

using platform::EventType;

// An area still editing when a test ends goes first and lets its editor go; the canvases
// then take their editors with them, and a shared one among them is made anew when needed.
class TextAreas : public EditorTest {
  protected:
    static std::shared_ptr<Xelo4TextArea> area(GraphicRect bounds, std::string_view text = {}) {
        auto a = std::make_shared<Xelo4TextArea>();
        a->setBounds(bounds);
        if (!text.empty()) a->setContents(text);
        return a;
    }
    static void type(Xelo4TextEditor& editor, std::string_view text) {
        for (char c : text) editor.keyDown(platform::Event::key(EventType::KeyDown, 0, 0, std::string(1, c)));
    }
    TestCanvas canvas, other;
};

}  // namespace

TEST_F(TextAreas, RequiredSizeIsTheUsedAreaWithinTheMinimum) {
    auto empty = area({10, 10, 10, 15});
    EXPECT_EQ(empty->requiredSize(1000000), (platform::Size{10, 15}));
    auto word = area({10, 10, 10, 15}, "Delta");
    platform::Size size = word->requiredSize(1000000);
    platform::TextLayout& layout = sharedDrawingLayoutManager();
    EXPECT_DOUBLE_EQ(size.width, layout.usedRect().size.width + 1);
    EXPECT_DOUBLE_EQ(size.height, std::max(15.0, layout.usedRect().size.height));
    EXPECT_GT(size.width, 25);
    auto narrow = area({10, 10, 10, 15}, "i");
    EXPECT_EQ(narrow->requiredSize(1000000).width, 10) << "never below the minimum";
    auto wrapped = area({10, 10, 10, 15}, "one two three four five six");
    platform::Size oneLine = wrapped->requiredSize(1000000), inColumn = wrapped->requiredSize(60);
    EXPECT_LE(inColumn.width, 61);
    EXPECT_GT(inColumn.height, 2 * oneLine.height);
}

TEST_F(TextAreas, ANewNarrowAreaWidensAsTextIsTyped) {
    auto a = area({30, 40, 10, 15});
    a->startEditingWithEvent(nullptr, canvas);
    ASSERT_EQ(canvas.editingGraphic(), a.get());
    Xelo4TextEditor* editor = canvas.editorView();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor, Xelo4TextArea::sharedEditor());
    EXPECT_TRUE(Xelo4TextArea::sharedEditorInUse());
    EXPECT_EQ(editor->superview(), &canvas.view());
    EXPECT_TRUE(editor->isHorizontallyResizable());
    EXPECT_EQ(editor->containerSize(), a->maxSize());
    EXPECT_EQ(editor->frame(), static_cast<platform::Rect>(a->bounds()));
    EXPECT_EQ(editor->textStorage(), &a->contents());
    type(*editor, "Alpha waves");
    EXPECT_EQ(a->contents().string(), "Alpha waves");
    EXPECT_GT(a->bounds().width, 50);
    EXPECT_LT(a->bounds().height, 30) << "one line";
    EXPECT_EQ(a->bounds().x, 30);
    EXPECT_EQ(a->bounds().y, 40);
    GraphicRect grown = a->bounds();
    for (int k = 0; k < 5; ++k) editor->deleteBackward();
    EXPECT_EQ(a->contents().string(), "Alpha ");
    EXPECT_EQ(a->bounds(), grown) << "deleting never shrinks the area";
    a->endEditingInView(canvas);
    EXPECT_FALSE(canvas.editingGraphic());
    EXPECT_FALSE(Xelo4TextArea::sharedEditorInUse());
    EXPECT_TRUE(canvas.view().subviews().empty());
    a->makeNaturalSize();
    EXPECT_LT(a->bounds().width, grown.width) << "natural size shrinks to the text";
}

TEST_F(TextAreas, AnAreaSizedWiderKeepsItsWidthAndGrowsDown) {
    auto a = area({30, 40, 80, 15});
    a->startEditingWithEvent(nullptr, canvas);
    Xelo4TextEditor* editor = canvas.editorView();
    EXPECT_FALSE(editor->isHorizontallyResizable());
    EXPECT_EQ(editor->containerSize().width, 80);
    type(*editor, "theta and alpha and beta rhythms");
    EXPECT_EQ(a->bounds().width, 80);
    EXPECT_GT(a->bounds().height, 40) << "the text wrapped onto more lines";
}

TEST_F(TextAreas, TheClickThatStartsEditingPlacesTheInsertionPoint) {
    auto a = area({20, 20, 200, 30}, "abcdef");
    a->startEditingWithEvent(nullptr, canvas);
    Xelo4TextEditor* editor = canvas.editorView();
    EXPECT_EQ(editor->selectionStart(), 0u);
    EXPECT_EQ(editor->selectionLength(), 6u) << "the whole text is selected";
    a->endEditingInView(canvas);
    a->startEditingWithEvent(nullptr, canvas);
    editor = canvas.editorView();
    editor->mouseDown(TestCanvas::mouse(EventType::LeftMouseDown, 20 + 190, 25));
    EXPECT_EQ(editor->selectionStart(), 6u);
    EXPECT_EQ(editor->selectionLength(), 0u);
    type(*editor, "!");
    EXPECT_EQ(a->contents().string(), "abcdef!");
}

TEST_F(TextAreas, ASecondAreaEditedAtTheSameTimeGetsAPrivateEditor) {
    int before = Xelo4TextEditor::liveCount();
    auto first = area({10, 10, 10, 15}), second = area({10, 10, 10, 15});
    first->startEditingWithEvent(nullptr, canvas);
    second->startEditingWithEvent(nullptr, other);
    EXPECT_EQ(canvas.editorView(), Xelo4TextArea::sharedEditor());
    EXPECT_NE(other.editorView(), Xelo4TextArea::sharedEditor());
    EXPECT_EQ(Xelo4TextEditor::liveCount(), std::max(before, 1) + 1);
    type(*other.editorView(), "own");
    EXPECT_EQ(second->contents().string(), "own");
    EXPECT_EQ(first->contents().string(), "");
    second->endEditingInView(other);
    EXPECT_EQ(Xelo4TextEditor::liveCount(), std::max(before, 1)) << "the private editor is gone";
    EXPECT_TRUE(Xelo4TextArea::sharedEditorInUse());
    first->endEditingInView(canvas);
    EXPECT_FALSE(Xelo4TextArea::sharedEditorInUse());
    second->startEditingWithEvent(nullptr, other);
    EXPECT_EQ(other.editorView(), Xelo4TextArea::sharedEditor()) << "free again, so shared again";
    second->endEditingInView(canvas);  // not that canvas's editing graphic: nothing
    EXPECT_EQ(other.editingGraphic(), second.get());
}

TEST_F(TextAreas, WhileEditedTheCanvasShowsAFrameAndOffScreenTheText) {
    auto a = area({20, 20, 10, 15}, "Beta");
    a->makeNaturalSize();
    a->startEditingWithEvent(nullptr, canvas);
    platform::Canvas2D onCanvas(100, 60, platform::Origin::TopLeft);
    a->drawInView(onCanvas, &canvas, false);
    auto framed = onCanvas.image();
    GraphicRect b = a->bounds();
    EXPECT_EQ(framed.at(static_cast<int>(b.x) - 1, static_cast<int>(b.y) + 4),
              (std::array<uint8_t, 4>{115, 115, 115, 255}));
    EXPECT_EQ(framed.at(static_cast<int>(b.x) + 6, static_cast<int>(b.y) + 8)[3], 0)
        << "no text under the editor";
    Xelo4RenderingView view(GraphicRect{0, 0, 100, 60}, {a});
    platform::ImageRGBA offScreen;
    ASSERT_TRUE(view.renderContent(offScreen));
    int dark = 0;
    for (size_t k = 0; k < offScreen.pixels.size(); k += 4) dark += offScreen.pixels[k] < 100;
    EXPECT_GT(dark, 20) << "the rendering view draws the text being edited";
}

TEST_F(TextAreas, TypingIsUndoneThroughTheDocument) {
    auto a = area({10, 10, 100, 20}, "base");
    Xelo4DrawDocument document;
    document.insertGraphic(a, 0);
    document.undoManager().removeAllActions();
    a->startEditingWithEvent(nullptr, canvas);
    Xelo4TextEditor* editor = canvas.editorView();
    editor->setSelectedRange(4, 0);
    type(*editor, "d");
    EXPECT_EQ(a->contents().string(), "based");
    document.undoManager().undo();
    EXPECT_EQ(a->contents().string(), "base");
    a->endEditingInView(canvas);
}

TEST_F(TextAreas, TypedTextTakesTheStyleBeforeIt) {
    auto a = area({10, 10, 100, 20});
    a->setContents(platform::AttributedString("big", {"Times", 30, platform::Color{0, 0, 1, 1}}));
    a->startEditingWithEvent(nullptr, canvas);
    Xelo4TextEditor* editor = canvas.editorView();
    editor->setSelectedRange(3, 0);
    type(*editor, "ger");
    ASSERT_EQ(a->contents().attributedString().runs().size(), 1u);
    EXPECT_EQ(a->contents().attributedString().runs()[0].attributes.fontSize, 30);
}

TEST_F(TextAreas, AnAreaGoneWhileEditedLeavesTheEditorHarmless) {
    auto a = area({10, 10, 10, 15});
    a->startEditingWithEvent(nullptr, canvas);
    Xelo4TextEditor* editor = canvas.editorView();
    a.reset();
    EXPECT_FALSE(editor->textStorage());
    type(*editor, "x");  // nothing to edit, nobody to tell
    EXPECT_FALSE(editor->delegate());
    canvas.setEditingGraphic(nullptr, nullptr);
    editor->removeFromSuperview();  // the canvas lets the shared editor go with the area
    EXPECT_FALSE(Xelo4TextArea::sharedEditorInUse());
    EXPECT_FALSE(Xelo4TextArea::sharedEditor());
    auto next = area({10, 10, 10, 15});
    next->startEditingWithEvent(nullptr, canvas);
    EXPECT_EQ(canvas.editorView(), Xelo4TextArea::sharedEditor()) << "a new shared editor";
}
