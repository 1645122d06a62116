// The brain-note canvas driven by event sequences: one table of cases, each a short story of
// presses, drags, keys and commands on a canvas over its own document.
#include <filesystem>
#include <fstream>
#include <functional>

#include "desktop/document/hooks.h"
#include "desktop/document/window_state.h"
#include "desktop/editor/Xelo4Image.h"
#include "desktop/editor/Xelo4TextArea.h"
#include "desktop/editor/Xelo4ToolPaletteController.h"
#include "desktop/editor/globals.h"
#include "platform/appkit/pasteboard.h"
#include "platform/quartz/canvas2d.h"
#include "tests/editor/canvas_fixture.h"
#include "tests/support/test_output.h"

namespace {

using platform::NSAlternateKeyMask;
using platform::NSShiftKeyMask;
using R = GraphicRect;

GraphicRect shifted(const GraphicRect& r, double dx, double dy) {
    return {r.x + dx, r.y + dy, r.width, r.height};
}

struct Case {
    const char* name;
    std::function<void(CanvasTest&)> story;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class CanvasCases : public CanvasTest, public ::testing::WithParamInterface<Case> {};

TEST_P(CanvasCases, Story) { GetParam().story(*this); }

platform::Data pngOf(int w, int h) { return *platform::encodePNG(gradientPicture(w, h)); }

const Case kCases[] = {
    {"DragUnderTwoPointsMovesNothing",
     [](CanvasTest& t) {
         auto r = t.addRect(100, 100, 50, 50);
         t.press(120, 120);
         t.dragTo(121.5, 121);
         EXPECT_EQ(isMovingObject, 0);
         EXPECT_EQ(mouseDownX, 1);
         t.release(121.5, 121);
         EXPECT_EQ(r->bounds(), R(100, 100, 50, 50));
         EXPECT_NE(t.undo().undoActionName(), "Move");
         EXPECT_EQ(isMovingObject, 0);
         EXPECT_EQ(mouseDownX, 0);
         EXPECT_TRUE(t.canvas->graphicIsSelected(r.get()));
     }},
    {"SnappedThreePointDragPassesTheThresholdButMovesNothing",
     [](CanvasTest& t) {
         auto r = t.addRect(96, 96, 40, 40);
         t.canvas->setSnapsToGrid(true);
         t.press(100, 100);
         t.dragTo(103, 100);
         EXPECT_EQ(isMovingObject, 1);
         EXPECT_TRUE(t.canvas->knobsHidden());
         t.release(103, 100);
         EXPECT_EQ(r->bounds(), R(96, 96, 40, 40));
         EXPECT_NE(t.undo().undoActionName(), "Move");
         EXPECT_EQ(isMovingObject, 0);
         EXPECT_FALSE(t.canvas->knobsHidden());
     }},
    {"DragMovesWithOneUndoStepAndFeedsTheCascade",
     [](CanvasTest& t) {
         auto r = t.addRect(100, 100, 50, 50);
         t.drag({{120, 120}, {125, 122}, {130, 125}});
         EXPECT_EQ(r->bounds(), R(110, 105, 50, 50));
         EXPECT_EQ(t.undo().undoActionName(), "Move");
         EXPECT_EQ(t.canvas->pasteCascadeDelta(), (platform::Point{20, 15}));
         t.undo().undo();
         EXPECT_EQ(r->bounds(), R(100, 100, 50, 50));
         EXPECT_TRUE(t.canvas->selectedGraphics().empty());
         t.undo().redo();
         EXPECT_EQ(r->bounds(), R(110, 105, 50, 50));
     }},
    {"ShiftClickOnSelectedDeselectsAndTheDragMovesNothing",
     [](CanvasTest& t) {
         auto r = t.addRect(100, 100, 50, 50);
         t.canvas->selectGraphic(r);
         t.drag({{120, 120}, {160, 170}}, NSShiftKeyMask);
         EXPECT_FALSE(t.canvas->graphicIsSelected(r.get()));
         EXPECT_EQ(r->bounds(), R(100, 100, 50, 50));
     }},
    {"ShiftClickAddsAndMovesBoth",
     [](CanvasTest& t) {
         auto a = t.addRect(10, 10, 20, 20);
         auto b = t.addRect(100, 100, 20, 20);
         t.canvas->selectGraphic(a);
         t.drag({{110, 110}, {120, 115}}, NSShiftKeyMask);
         EXPECT_EQ(t.canvas->selectedGraphics().size(), 2u);
         EXPECT_EQ(a->bounds(), R(20, 15, 20, 20));
         EXPECT_EQ(b->bounds(), R(110, 105, 20, 20));
     }},
    {"OptionRubberbandDeselectsExactlyThoseInside",
     [](CanvasTest& t) {
         auto a = t.addRect(10, 10, 20, 20);
         auto b = t.addRect(50, 10, 20, 20);
         auto c = t.addRect(300, 300, 20, 20);
         t.canvas->selectAllX();
         // Shift keeps the selection the press would otherwise clear.
         t.drag({{5, 5}, {60, 40}, {80, 40}}, NSAlternateKeyMask | NSShiftKeyMask);
         EXPECT_FALSE(t.canvas->graphicIsSelected(a.get()));
         EXPECT_FALSE(t.canvas->graphicIsSelected(b.get()));
         EXPECT_TRUE(t.canvas->graphicIsSelected(c.get()));
         EXPECT_EQ(t.canvas->rubberbandRect(), R());
     }},
    {"RubberbandSelectsWhatItMeetsAndNothingWhenBackAtItsStart",
     [](CanvasTest& t) {
         auto a = t.addRect(10, 10, 20, 20);
         auto b = t.addRect(50, 10, 20, 20);
         t.press(5, 5);
         t.dragTo(60, 40);
         EXPECT_EQ(t.canvas->rubberbandRect(), R(5, 5, 55, 35));
         t.dragTo(5, 5);
         t.release(5, 5);
         EXPECT_TRUE(t.canvas->selectedGraphics().empty());
         t.drag({{5, 5}, {60, 40}});
         EXPECT_TRUE(t.canvas->graphicIsSelected(a.get()));
         EXPECT_TRUE(t.canvas->graphicIsSelected(b.get()));
     }},
    {"DoubleClickOnATextAreaStartsEditing",
     [](CanvasTest& t) {
         auto text = std::make_shared<Xelo4TextArea>();
         text->setBounds({50, 50, 120, 40});
         text->setContents("telepathy");
         t.document.insertGraphic(text, 0);
         t.press(60, 60, 0, 2);
         EXPECT_EQ(t.canvas->editingGraphic(), text.get());
         EXPECT_EQ(mouseDownX, 0);
         t.press(400, 400);  // a press elsewhere ends the editing
         t.release(400, 400);
         EXPECT_EQ(t.canvas->editingGraphic(), nullptr);
     }},
    {"TheRectangleToolCreatesSelectsAndUndoes",
     [](CanvasTest& t) {
         Xelo4ToolPaletteController::sharedXelo4ToolPaletteController().selectRow(1);
         t.drag({{10, 10}, {40, 30}, {60, 40}});
         ASSERT_EQ(t.document.graphics().size(), 1u);
         auto made = std::dynamic_pointer_cast<Xelo4Rectangle>(t.document.graphics()[0]);
         ASSERT_TRUE(made);
         EXPECT_EQ(made->bounds(), R(10, 10, 50, 30));
         EXPECT_TRUE(t.canvas->graphicIsSelected(made.get()));
         EXPECT_EQ(t.undo().undoActionName(), "Create Rectangle");
         t.undo().undo();
         EXPECT_TRUE(t.document.graphics().empty());
         EXPECT_TRUE(t.canvas->selectedGraphics().empty());
         t.undo().redo();
         EXPECT_EQ(t.document.graphics().size(), 1u);
         // A click without a drag makes nothing.
         t.press(200, 200);
         t.release(200, 200);
         EXPECT_EQ(t.document.graphics().size(), 1u);
     }},
    {"AKnobResizesWithOneResizeStep",
     [](CanvasTest& t) {
         auto r = t.addRect(100, 100, 50, 50);
         t.canvas->selectGraphic(r);
         t.drag({{150, 150}, {160, 170}, {170, 180}});
         EXPECT_EQ(r->bounds(), R(100, 100, 70, 80));
         EXPECT_EQ(t.undo().undoActionName(), "Resize");
         t.undo().undo();
         EXPECT_EQ(r->bounds(), R(100, 100, 50, 50));
     }},
    {"NudgesMoveAndTheKnobsReturnHalfASecondAfterTheLast",
     [](CanvasTest& t) {
         auto r = t.addRect(100, 100, 50, 50);
         t.canvas->selectGraphic(r);
         t.key(platform::kVK_DownArrow);
         EXPECT_EQ(r->bounds(), R(100, 101, 50, 50));
         EXPECT_EQ(t.undo().undoActionName(), "Nudge");
         EXPECT_TRUE(t.canvas->knobsHidden());
         t.advance(0.4);
         t.key(platform::kVK_DownArrow, NSShiftKeyMask);
         EXPECT_EQ(r->bounds(), R(100, 109, 50, 50));
         t.advance(0.4);
         EXPECT_TRUE(t.canvas->knobsHidden());
         t.advance(0.11);
         EXPECT_FALSE(t.canvas->knobsHidden());
         t.key(platform::kVK_LeftArrow);
         t.key(platform::kVK_RightArrow, NSShiftKeyMask);
         t.key(platform::kVK_UpArrow, NSShiftKeyMask);
         EXPECT_EQ(r->bounds(), R(107, 101, 50, 50));
         t.undo().undo();
         EXPECT_EQ(r->bounds(), R(107, 109, 50, 50));
         // Nothing selected: a nudge does nothing.
         t.canvas->clearSelection();
         t.key(platform::kVK_UpArrow);
         EXPECT_EQ(r->bounds(), R(107, 109, 50, 50));
     }},
    {"BothDeleteKeysDelete",
     [](CanvasTest& t) {
         auto a = t.addRect(10, 10, 20, 20);
         auto b = t.addRect(50, 50, 20, 20);
         t.canvas->selectGraphic(a);
         t.key(platform::kVK_Delete);
         t.canvas->selectGraphic(b);
         t.key(platform::kVK_ForwardDelete);
         EXPECT_TRUE(t.document.graphics().empty());
         EXPECT_EQ(t.undo().undoActionName(), "Delete");
         EXPECT_TRUE(t.canvas->selectedGraphics().empty());
     }},
    {"SelectionChangesNotifyAndResetTheCascadeDelta",
     [](CanvasTest& t) {
         auto a = t.addRect(100, 100, 50, 50);
         t.drag({{110, 110}, {130, 110}});
         EXPECT_EQ(t.canvas->pasteCascadeDelta(), (platform::Point{30, 10}));
         t.clearNotifications();
         t.canvas->clearSelection();
         t.canvas->clearSelection();  // empty: no notification
         EXPECT_EQ(t.postedCount(Xelo4GraphicViewSelectionDidChangeNotification), 1);
         EXPECT_EQ(t.canvas->pasteCascadeDelta(), (platform::Point{10, 10}));
         // Identity, not equality.
         auto twin = std::make_shared<Xelo4Rectangle>();
         twin->setBounds(a->bounds());
         t.canvas->selectGraphic(a);
         EXPECT_FALSE(t.canvas->graphicIsSelected(twin.get()));
     }},
    {"CopyPastedThreeTimesCascades",
     [](CanvasTest& t) {
         auto r = t.addRect(100, 100, 50, 50);
         t.canvas->selectGraphic(r);
         t.canvas->copy(nullptr);
         for (int k = 0; k < 3; ++k) t.canvas->paste(nullptr);
         ASSERT_EQ(t.document.graphics().size(), 4u);
         EXPECT_EQ(t.boundsList(), (std::vector<R>{shifted(r->bounds(), 30, 30), shifted(r->bounds(), 20, 20),
                                                   shifted(r->bounds(), 10, 10), r->bounds()}));
         EXPECT_EQ(t.undo().undoActionName(), "Paste");
         t.undo().undo();
         EXPECT_EQ(t.document.graphics().size(), 3u);
     }},
    {"ADragBetweenPastesWidensTheCascade",
     [](CanvasTest& t) {
         auto r = t.addRect(100, 100, 50, 50);
         t.canvas->selectGraphic(r);
         t.canvas->copy(nullptr);
         t.canvas->paste(nullptr);
         t.drag({{115, 115}, {120, 115}});
         t.canvas->paste(nullptr);
         EXPECT_EQ(t.document.graphics()[0]->bounds(), shifted(r->bounds(), 30, 20));
     }},
    {"ContentFromElsewhereFirstLandsInPlace",
     [](CanvasTest& t) {
         Xelo4DrawDocument other;
         auto r = std::make_shared<Xelo4Rectangle>();
         r->setBounds({40, 50, 30, 20});
         auto& board = platform::Pasteboard::generalPasteboard();
         board.declareTypes({Xelo4DrawDocumentType});
         copyModeA = 1;
         board.setData(other.drawDocumentDataForGraphics({r}), Xelo4DrawDocumentType);
         copyModeA = 0;
         t.canvas->paste(nullptr);
         t.canvas->paste(nullptr);
         EXPECT_EQ(t.boundsList(), (std::vector<R>{R(50, 60, 30, 20), R(40, 50, 30, 20)}));
     }},
    {"CopyXPasteXRestoreInPlaceEveryTime",
     [](CanvasTest& t) {
         auto a = t.addRect(10, 20, 30, 40);
         auto b = t.addRect(200, 210, 30, 40);
         const auto before = t.boundsList();
         for (int k = 0; k < 4; ++k) {
             t.canvas->selectAllX();
             t.canvas->cutX(nullptr);
             EXPECT_TRUE(t.document.graphics().empty());
             t.canvas->pasteBrainNoteQ();
             EXPECT_EQ(t.boundsList(), before);
             EXPECT_TRUE(t.canvas->selectedGraphics().empty());
         }
         EXPECT_EQ(t.canvas->pasteCascadeDelta(), (platform::Point{10, 10}));  // the last clear resets it
     }},
    {"CutWithNothingSelectedChangesNothing",
     [](CanvasTest& t) {
         t.addRect(10, 10, 20, 20);
         auto& board = platform::Pasteboard::generalPasteboard();
         const int count = board.changeCount();
         t.canvas->cut(nullptr);
         EXPECT_EQ(board.changeCount(), count);
         EXPECT_EQ(t.document.graphics().size(), 1u);
     }},
    {"AlignRightEdgesToTheFirstSelected",
     [](CanvasTest& t) {
         auto first = t.addRect(10, 10, 100, 50);
         auto other = t.addRect(0, 80, 40, 20);
         t.canvas->selectGraphic(first);
         t.canvas->selectGraphic(other);
         t.canvas->alignRightEdges(nullptr);
         EXPECT_EQ(other->bounds(), R(70, 80, 40, 20));
         EXPECT_EQ(t.undo().undoActionName(), "Align Right Edges");
         t.canvas->makeSameHeight(nullptr);
         EXPECT_EQ(other->bounds(), R(70, 80, 40, 50));
         EXPECT_EQ(t.undo().undoActionName(), "Make Same Height");
     }},
    {"SendToBackKeepsTheOrderOfTheSelection",
     [](CanvasTest& t) {
         auto g0 = t.addRect(0, 0, 10, 10);
         auto g1 = t.addRect(20, 0, 10, 10);
         auto g2 = t.addRect(40, 0, 10, 10);
         auto g3 = t.addRect(60, 0, 10, 10);
         t.canvas->selectGraphic(g2);
         t.canvas->selectGraphic(g0);
         t.canvas->sendToBack(nullptr);
         EXPECT_EQ(t.document.graphics(), (Xelo4DrawDocument::Graphics{g1, g3, g0, g2}));
         t.canvas->bringToFront(nullptr);
         EXPECT_EQ(t.document.graphics(), (Xelo4DrawDocument::Graphics{g0, g2, g1, g3}));
         t.undo().undo();
         t.undo().undo();
         EXPECT_EQ(t.document.graphics(), (Xelo4DrawDocument::Graphics{g0, g1, g2, g3}));
     }},
    {"DroppedColoursFillWhatTheyLandOn",
     [](CanvasTest& t) {
         auto r = t.addRect(100, 100, 50, 50);
         r->setDrawsFill(false);
         auto& board = platform::Pasteboard::pasteboardWithName("drag");
         board.declareTypes({platform::NSColorPboardType});
         board.setColor({0, 0, 1, 0.5});
         platform::DraggingInfo empty{
             &board, t.at(platform::EventType::LeftMouseDragged, 400, 400).locationInWindow, {}};
         EXPECT_EQ(t.canvas->draggingEntered(empty), platform::NSDragOperationNone);
         t.canvas->concludeDragOperation(empty);
         EXPECT_EQ(t.document.graphics().size(), 1u);
         platform::DraggingInfo onRect{
             &board, t.at(platform::EventType::LeftMouseDragged, 120, 120).locationInWindow, {}};
         EXPECT_EQ(t.canvas->draggingUpdated(onRect), platform::NSDragOperationGeneric);
         t.canvas->concludeDragOperation(onRect);
         // Setting a fill colour switches the fill on, as the graphic's setter always does.
         EXPECT_EQ(r->fillColor(), (platform::Color{0, 0, 1, 1}));
         EXPECT_TRUE(r->drawsFill());
         EXPECT_EQ(t.undo().undoActionName(), "Set Fill Color");
         r->setDrawsFill(false);
         t.canvas->selectGraphic(r);
         t.canvas->changeColor({0, 1, 0, 1});
         EXPECT_TRUE(r->drawsFill());
         EXPECT_EQ(r->fillColor(), (platform::Color{0, 1, 0, 1}));
     }},
    {"ImagesFromThePasteboardHangFromTheirPointFilesStartThere",
     [](CanvasTest& t) {
         auto& board = platform::Pasteboard::generalPasteboard();
         board.declareTypes({platform::NSPNGPboardType});
         board.setData(pngOf(80, 100), platform::NSPNGPboardType);
         t.canvas->paste(nullptr);
         ASSERT_EQ(t.document.graphics().size(), 1u);
         EXPECT_EQ(t.document.graphics()[0]->bounds(), R(50, 150, 80, 100));
         EXPECT_EQ(t.undo().undoActionName(), "Paste");
         const std::string file = (testOutputFolder("editor") / "dropped.png").string();
         ASSERT_TRUE(platform::writePNG(gradientPicture(80, 100), file));
         board.declareTypes({platform::NSFilenamesPboardType});
         board.setFileNames({file});
         t.canvas->paste(nullptr);
         EXPECT_EQ(t.document.graphics()[0]->bounds(), R(50, 250, 80, 100));
         // A dropped file lands at the pointer; two files or a file that is no picture, nothing.
         auto& drop = platform::Pasteboard::pasteboardWithName("drop");
         drop.declareTypes({platform::NSFilenamesPboardType});
         drop.setFileNames({file});
         platform::DraggingInfo info{
             &drop, t.at(platform::EventType::LeftMouseDragged, 300, 310).locationInWindow, {}};
         EXPECT_EQ(t.canvas->draggingEntered(info), platform::NSDragOperationCopy);
         t.canvas->concludeDragOperation(info);
         EXPECT_EQ(t.document.graphics()[0]->bounds(), R(300, 310, 80, 100));
         drop.declareTypes({platform::NSFilenamesPboardType});
         drop.setFileNames({file, file});
         t.canvas->concludeDragOperation(info);
         const std::string text = (testOutputFolder("editor") / "not-a-picture.png").string();
         std::ofstream(text) << "no picture";
         EXPECT_FALSE(t.canvas->makeNewImageFromContentsOfFile(text, {0, 0}));
         EXPECT_EQ(t.document.graphics().size(), 3u);
     }},
    {"TheClipboardViewerGetsOneWholeNoteCopy",
     [](CanvasTest& t) {
         t.addRect(10, 10, 20, 20);
         const auto keptFolder = documentHooks().backupsFolder;
         documentHooks().backupsFolder = [] { return (testOutputFolder("editor") / "backups").string(); };
         Xelo4GraphicView second;
         Xelo4DrawDocument other;
         second.setDrawDocument(&other);
         platform::NotificationCenter::defaultCenter().post(startDataViwerToMakeCopyNotification);
         platform::NotificationCenter::defaultCenter().post(startDataViwerToMakeCopyNotification);
         const std::string out = t.logged();
         size_t copies = 0;
         for (size_t at = out.find("copyBrainData"); at != std::string::npos;
              at = out.find("copyBrainData", at + 1))
             ++copies;
         EXPECT_EQ(copies, 1u);
         EXPECT_EQ(readyForCopy, 0);
         auto& board = platform::Pasteboard::generalPasteboard();
         EXPECT_EQ(board.types(), std::vector<std::string>{Xelo4DrawDocumentType});
         // A whole-note copy holds no graphics: pasting it adds nothing and no undo step.
         t.undo().removeAllActions();
         t.canvas->paste(nullptr);
         EXPECT_EQ(t.document.graphics().size(), 1u);
         EXPECT_FALSE(t.undo().canUndo());
         platform::NotificationCenter::defaultCenter().post(closeForReLoadNotification);
         EXPECT_EQ(readyForCopy, 1);
         documentHooks().backupsFolder = keptFolder;
     }},
    {"MenuItemsFollowTheSelection",
     [](CanvasTest& t) {
         auto a = t.addRect(10, 10, 20, 20);
         auto b = t.addRect(50, 50, 20, 20);
         auto item = [&](const char* action) {
             platform::MenuItem m("item");
             m.setIdentifier(action);
             return t.canvas->validateMenuItem(m);
         };
         EXPECT_FALSE(item("delete:"));
         EXPECT_TRUE(item("paste:"));
         t.canvas->selectGraphic(a);
         EXPECT_TRUE(item("copy:"));
         EXPECT_FALSE(item("alignLeftEdges:"));
         t.canvas->selectGraphic(b);
         EXPECT_TRUE(item("makeSameHeight:"));
         t.canvas->setSnapsToGrid(true);
         platform::MenuItem snap("Snap");
         snap.setIdentifier("snapsToGridMenuAction:");
         EXPECT_TRUE(t.canvas->validateMenuItem(snap));
         EXPECT_EQ(snap.state(), platform::NSOnState);
         t.canvas->snapsToGridMenuAction(&snap);
         EXPECT_FALSE(t.canvas->snapsToGrid());
     }},
};

INSTANTIATE_TEST_SUITE_P(Canvas, CanvasCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every command that changes the drawing is one undo step that undo takes back and redo
// does again.
struct Command {
    const char* action;
};
void PrintTo(const Command& c, std::ostream* os) { *os << c.action; }

class CommandUndo : public CanvasTest, public ::testing::WithParamInterface<Command> {};

TEST_P(CommandUndo, UndoTakesBackAndRedoDoesAgain) {
    auto a = addRect(10, 10, 100, 50);
    auto b = addRect(33, 70, 47, 21);
    auto c = addRect(200, 5, 13, 77);
    canvas->selectGraphic(a);
    canvas->selectGraphic(c);
    canvas->copy(nullptr);
    undo().removeAllActions();
    const auto before = boundsList();
    ASSERT_TRUE(canvas->performCommand(GetParam().action, nullptr));
    const auto after = boundsList();
    ASSERT_NE(after, before) << "the command changed nothing";
    undo().undo();
    EXPECT_EQ(boundsList(), before);
    undo().redo();
    EXPECT_EQ(boundsList(), after);
    (void)b;
}

const Command kCommands[] = {
    {"delete:"},
    {"bringToFront:"},
    {"sendToBack:"},
    {"alignLeftEdges:"},
    {"alignRightEdges:"},
    {"alignTopEdges:"},
    {"alignBottomEdges:"},
    {"alignHorizontalCenters:"},
    {"alignVerticalCenters:"},
    {"makeSameWidth:"},
    {"makeSameHeight:"},
    {"makeNaturalSize:"},
    {"gridSelectedGraphicsAction:"},
    {"cut:"},
    {"paste:"},
};

INSTANTIATE_TEST_SUITE_P(Commands, CommandUndo, ::testing::ValuesIn(kCommands), [](const auto& info) {
    std::string name = info.param.action;
    name.pop_back();  // the colon
    return name;
});

// The drawing pass: white, the grid when shown, the graphics back to front with the
// selection's knobs, the rubber band.
TEST_F(CanvasTest, DrawsTheGridTheGraphicsAndTheRubberband) {
    auto r = addRect(100, 100, 50, 50);
    canvas->setShowsGrid(true);
    canvas->setGridSpacing(20);
    canvas->setGridColor(platform::Color{0, 0, 1, 1});
    platform::ImageRGBA image;
    ASSERT_TRUE(canvas->renderContent(image));
    platform::writePNG(image, (testOutputFolder("editor") / "canvas.png").string());
    auto px = [&](int x, int y) { return image.row(y) + 4 * x; };
    EXPECT_GT(px(120, 120)[0], 200);  // the red fill
    EXPECT_LT(px(120, 120)[2], 60);
    EXPECT_GT(px(60, 70)[2], 200);  // a grid line at x 60
    EXPECT_LT(px(60, 70)[0], 200);
    EXPECT_GT(px(70, 70)[0], 240);  // white between the lines
    press(300, 300);
    dragTo(400, 380);
    ASSERT_TRUE(canvas->renderContent(image));
    EXPECT_LT(px(399, 340)[1], 200);  // the rubber band's edge
    release(400, 380);
    (void)r;
}

}  // namespace
