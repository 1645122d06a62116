#pragma once
// Xelo4GraphicView: the canvas of a brain-note window. It shows the note's graphics, keeps
// the selection, and turns mouse and keyboard input into creating, selecting, resizing,
// moving and nudging graphics; it answers the edit, arrange and grid commands and moves
// drawings through pasteboards. Flipped: origin top left, y down. Main thread only.
//
// A press, its drags and its release arrive as separate events; the canvas keeps the
// tracking state between them (creating, knob, rubber band, moving), doing per event what
// a tracking loop would do with it.
//
// [SECTION] links, selection, hit search     Xelo4GraphicView.cpp
// [SECTION] mouse tracking                   Xelo4GraphicView.cpp
// [SECTION] rulers, keyboard, grid           Xelo4GraphicView.cpp
// [SECTION] drawing pass                     Xelo4GraphicView.cpp
// [SECTION] commands and pasteboards         canvas_commands.cpp
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/editor/Xelo4Graphic.h"
#include "desktop/editor/graphic_canvas.h"
#include "desktop/editor/stored_values.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/dragging.h"
#include "platform/appkit/menu.h"
#include "platform/appkit/pasteboard.h"
#include "platform/foundation/runloop.h"
#include "platform/quartz/canvas2d.h"

class Xelo4DrawDocument;
class Xelo4DrawWindowController;

// The offset of each further paste of the same pasteboard content, both ways.
inline constexpr float Xelo4DefaultPasteCascadeDelta = 10.0f;
// Notifications.
inline constexpr const char* Xelo4GraphicViewSelectionDidChangeNotification =
    "Xelo4GraphicViewSelectionDidChange";
inline constexpr const char* startDataViwerToMakeCopyNotification = "startDataViwerToMakeCopy";
inline constexpr const char* closeForReLoadNotification = "closeForReLoad";
inline constexpr const char* selectAllCutBrainNoteNotification = "selectAllCutBrainNoteNotification";
inline constexpr const char* selectAllCut2BrainNoteNotification = "selectAllCut2BrainNoteNotification";
inline constexpr const char* pasteBrainNoteNotification = "pasteBrainNoteNotification";
inline constexpr const char* setDemoNumberNotification = "setDemoNumberNotification";
// The named pasteboard that holds the Note drawing while a channel page is shown.
inline constexpr const char* kUfoPasteboardName = "ufo";

// An undo action name from the "UndoStrings" table (a missing entry is its key).
std::string undoString(std::string_view key);
// A graphic class's name for users, from the "GraphicClassNames" table.
std::string graphicClassName(std::string_view className);

class Xelo4GraphicView : public platform::QuartzView, public GraphicCanvas, public platform::DraggingDestination {
  public:
    explicit Xelo4GraphicView(platform::Rect frame = {});
    ~Xelo4GraphicView() override;
    static Xelo4GraphicView& sharedXelo4GraphicView();

    // ---- links and plain accessors ----------------------------------------------------------
    void windowWillClose();
    void setCloseDocument(int) {}
    void setDrawWindowController(Xelo4DrawWindowController* controller) { controller_ = controller; }
    Xelo4DrawWindowController* drawWindowController() const { return controller_; }
    // The document drawn: the one set here, else none.
    void setDrawDocument(Xelo4DrawDocument* document) { document_ = document; }
    Xelo4DrawDocument* drawDocument() const { return document_; }
    // The document's graphics that are graphics of the editor, front first.
    std::vector<Xelo4GraphicPtr> graphics() const;
    const std::vector<Xelo4GraphicPtr>& selectedGraphics() const { return selection_; }
    std::vector<Xelo4GraphicPtr> orderedSelectedGraphics() const;
    // Identity, not equality.
    bool graphicIsSelected(const Xelo4Graphic* graphic) const;
    void startEditingGraphic(Xelo4Graphic& graphic, const platform::Event* event);
    void endEditing();
    void invalidateGraphic(const Xelo4GraphicPtr& graphic);
    void invalidateGraphics(const std::vector<Xelo4GraphicPtr>& graphics);
    bool isFlipped() const override { return true; }
    bool acceptsFirstResponder() const override { return true; }
    bool becomeFirstResponder();
    void setDemoNumber(int number);
    int demoNumber() const { return num; }
    void setShowFrequencyTime(int value) { ShowFrequencyTimeSW = value; }
    void setShowFrequencyTimePeak(int value) { ShowFrequencyTimePeakSW = value; }
    int showFrequencyTime() const { return ShowFrequencyTimeSW; }
    int showFrequencyTimePeak() const { return ShowFrequencyTimePeakSW; }
    static void printNSString(const char* label, const std::string& text);
    static std::string cleanedUpPath(const std::string& path);

    // ---- GraphicCanvas --------------------------------------------------------------------------
    platform::View& view() override { return *this; }
    bool snapsToGrid() const override { return snapsToGrid_; }
    double gridSpacing() const override { return gridSpacing_; }
    bool rulersVisible() const override;
    void beginEchoingMoveToRulers(const GraphicRect& rect) override;
    void continueEchoingMoveToRulers(const GraphicRect& rect) override;
    void stopEchoingMoveToRulers() override;
    void setNeedsDisplayInRect(const GraphicRect&) override { setNeedsDisplay(); }
    const Xelo4Graphic* creatingGraphic() const override { return creating_.get(); }

    // ---- selection and hit search ---------------------------------------------------------------
    void selectGraphic(const Xelo4GraphicPtr& graphic);
    void deselectGraphic(const Xelo4GraphicPtr& graphic);
    void clearSelection();
    Xelo4GraphicPtr graphicUnderPoint(platform::Point point) const;
    std::vector<Xelo4GraphicPtr> graphicsIntersectingRect(const GraphicRect& rect) const;

    // ---- mouse ----------------------------------------------------------------------------------
    void mouseDown(const platform::Event& e) override;
    void mouseDragged(const platform::Event& e) override;
    void mouseUp(const platform::Event& e) override;
    bool isTracking() const { return tracking_ != Tracking::None; }

    // ---- rulers -----------------------------------------------------------------------------------
    void updateRulers();
    void toggleRuler(platform::Control* sender);

    // ---- keyboard ---------------------------------------------------------------------------------
    void keyDown(const platform::Event& e) override;
    void moveLeft(platform::Control*) { moveSelectedGraphicsByPoint({-1, 0}); }
    void moveRight(platform::Control*) { moveSelectedGraphicsByPoint({1, 0}); }
    void moveUp(platform::Control*) { moveSelectedGraphicsByPoint({0, -1}); }
    void moveDown(platform::Control*) { moveSelectedGraphicsByPoint({0, 1}); }
    void moveForwardAndModifySelection(platform::Control*) { moveSelectedGraphicsByPoint({gridSpacing_, 0}); }
    void moveBackwardAndModifySelection(platform::Control*) {
        moveSelectedGraphicsByPoint({-gridSpacing_, 0});
    }
    void moveUpAndModifySelection(platform::Control*) { moveSelectedGraphicsByPoint({0, -gridSpacing_}); }
    void moveDownAndModifySelection(platform::Control*) { moveSelectedGraphicsByPoint({0, gridSpacing_}); }
    void moveSelectedGraphicsByPoint(platform::Point delta);
    void hideKnobsMomentarily();
    void unhideKnobs();
    void deleteForward(platform::Control* sender) { deleteSelection(sender); }
    void deleteBackward(platform::Control* sender) { deleteSelection(sender); }

    // ---- grid -------------------------------------------------------------------------------------
    void setSnapsToGrid(bool flag) { snapsToGrid_ = flag; }
    bool showsGrid() const { return showsGrid_; }
    void setShowsGrid(bool flag);
    void setGridSpacing(double spacing);
    platform::Color gridColor() const { return gridColor_.value_or(platform::Color::lightGray()); }
    void setGridColor(const std::optional<platform::Color>& color);
    void snapsToGridMenuAction(platform::Control* sender);
    void showsGridMenuAction(platform::Control* sender);

    // ---- commands (canvas_commands.cpp) ---------------------------------------------------------
    void changeColor(const platform::Color& color);
    void selectAll(platform::Control*) { selectAllX(); }
    void selectAllX();
    void deselectAll(platform::Control*);
    // delete:
    void deleteSelection(platform::Control* sender);
    void bringToFront(platform::Control*);
    void sendToBack(platform::Control*);
    void alignLeftEdges(platform::Control*);
    void alignRightEdges(platform::Control*);
    void alignTopEdges(platform::Control*);
    void alignBottomEdges(platform::Control*);
    void alignHorizontalCenters(platform::Control*);
    void alignVerticalCenters(platform::Control*);
    void makeSameWidth(platform::Control*);
    void makeSameHeight(platform::Control*);
    void makeNaturalSize(platform::Control*);
    void gridSelectedGraphicsAction(platform::Control*);
    void copy(platform::Control*);
    void copyX();
    void cut(platform::Control* sender);
    void cutX(platform::Control* sender);
    void cutX2(platform::Control* sender);
    void paste(platform::Control*);
    void pasteX();
    void pasteImage();
    platform::Pasteboard& pasteboard() const;
    void copyBrainData();
    void closeForReLoad();
    void selectAllCutBrainNoteQ();
    void selectAllCutBrainNote2Q();
    void pasteBrainNoteQ();
    void setDemoNumberNoteQ() { setDemoNumber(2); }
    bool makeNewImageFromPasteboard(platform::Pasteboard& pasteboard, platform::Point point);
    bool makeNewImageFromContentsOfFile(const std::string& path, platform::Point point);
    unsigned dragOperationForDraggingInfo(const platform::DraggingInfo& info) const;
    unsigned draggingEntered(const platform::DraggingInfo& info) override {
        return dragOperationForDraggingInfo(info);
    }
    unsigned draggingUpdated(const platform::DraggingInfo& info) override {
        return dragOperationForDraggingInfo(info);
    }
    bool performDragOperation(const platform::DraggingInfo&) override { return true; }
    // Brain notes and preference files dropped here open as File > Open opens them (when the
    // shell says they are such files); other drops go into the drawing.
    void concludeDragOperation(const platform::DraggingInfo& info) override;
    // Enables (and ticks) a menu item by its action, named by the item's identifier
    // ("delete:", "alignLeftEdges:", ...).
    bool validateMenuItem(platform::MenuItem& item) const;
    // Runs the command an action name stands for; false for a name that is none.
    bool performCommand(std::string_view action, platform::Control* sender);

    // ---- drawing ----------------------------------------------------------------------------------
    void drawRect(platform::Canvas2D& canvas, platform::Rect dirty) override;
    // The backdrop of a channel page: the live bar graph of 0..30 Hz, its colour strip, the
    // spectrogram when shown, and the band, level and frequency labels along their arcs.
    void drawBrainGraph(platform::Canvas2D& canvas);
    // Arc labels: centre and radius, the text, and the drawing glyph by glyph.
    void drawScaleInit(int x, int y, float radius);
    void setString(const std::string& text);
    void drawScale(platform::Canvas2D& canvas) const;
    // Whether the flashing square follows this canvas's selection (its window is key).
    virtual bool flashesSelection() const;

    // ---- state, for the window and for tests ------------------------------------------------------
    bool knobsHidden() const { return knobsHidden_; }
    GraphicRect rubberbandRect() const { return rubberbandRect_; }
    bool rubberbandIsDeselecting() const { return rubberbandIsDeselecting_; }
    int pasteboardChangeCount() const { return pasteboardChangeCount_; }
    int pasteCascadeNumber() const { return pasteCascadeNumber_; }
    platform::Point pasteCascadeDelta() const { return pasteCascadeDelta_; }
    const std::string& pasteboardName() const { return pasteboardName_; }
    const GraphicRect& horizontalRulerLineRect() const { return horizontalRulerLineRect_; }
    const GraphicRect& verticalRulerLineRect() const { return verticalRulerLineRect_; }

  private:
    enum class Tracking { None, Creating, Knob, Rubberband, Moving, Ignoring };
    platform::UndoManager* undoManager() const;
    void setActionName(std::string_view key);
    // One undo group per user action, as the window system makes one per event.
    struct UndoGroup {
        explicit UndoGroup(const Xelo4GraphicView& view);
        ~UndoGroup();
        platform::UndoManager* manager;
    };
    platform::Point locationOf(const platform::Event& e) { return convertFromWindow(e.locationInWindow); }
    platform::Point snapped(platform::Point p) const;
    void registerSelectionUndo(const Xelo4GraphicPtr& graphic, bool select);
    void selectionDidChange();

    void createGraphicOfClass(const std::string& className, const platform::Event& e);
    void selectAndTrackMouseWithEvent(const platform::Event& e);
    void trackKnob(int knob, const Xelo4GraphicPtr& graphic);
    void rubberbandSelectWithEvent(const platform::Event& e);
    void moveSelectedGraphicsWithEvent(const platform::Event& e);
    void trackingStep(const platform::Event& e);
    void finishTracking();
    void knobStep(platform::Point p);
    void rubberbandStep(platform::Point p);
    void moveStep(platform::Point p);

    // Echo lines of a rectangle on both rulers.
    GraphicRect rulerRect(const GraphicRect& rect, bool horizontal) const;
    void echo(const GraphicRect& rect, bool begin);

    void align(const char* undoName, double (*value)(const GraphicRect&),
               GraphicRect (*place)(const GraphicRect& reference, const GraphicRect& g));
    void copyTo(platform::Pasteboard& board);
    // Pastes "Xelo Brain Note" data; `inPlace` for "ufo".
    bool pasteDrawing(platform::Pasteboard& board, bool inPlace);
    bool insertImage(PicturePtr picture, const GraphicRect& bounds);

    Xelo4DrawWindowController* controller_ = nullptr;
    Xelo4DrawDocument* document_ = nullptr;
    std::vector<Xelo4GraphicPtr> selection_;
    Xelo4GraphicPtr creating_;
    GraphicRect rubberbandRect_;
    std::vector<Xelo4GraphicPtr> rubberbandGraphics_;
    bool hasRubberbandGraphics_ = false;
    int pasteboardChangeCount_ = -1;
    int pasteCascadeNumber_ = 0;
    platform::Point pasteCascadeDelta_{Xelo4DefaultPasteCascadeDelta, Xelo4DefaultPasteCascadeDelta};
    double gridSpacing_ = 8.0;
    std::optional<platform::Color> gridColor_ = platform::Color::lightGray();
    std::shared_ptr<platform::Timer> unhideKnobsTimer_;
    bool rubberbandIsDeselecting_ = false;
    bool initedRulers_ = false;
    bool snapsToGrid_ = false;
    bool showsGrid_ = false;
    bool knobsHidden_ = false;
    GraphicRect verticalRulerLineRect_;
    GraphicRect horizontalRulerLineRect_;
    int num = 0;
    float centerX_ = 30, centerY_ = 300, radius_ = 50, startingAngle_ = 220.0f;
    std::string scaleText_ = "telepathy and UFOs";
    int ShowFrequencyTimeSW = 0;
    int ShowFrequencyTimePeakSW = 0;
    std::string pasteboardName_ = "telepathy";

    // Tracking between a press and its release.
    Tracking tracking_ = Tracking::None;
    std::optional<UndoGroup> trackingGroup_;
    Xelo4GraphicPtr trackedGraphic_;
    int trackedKnob_ = 0;
    bool trackSnaps_ = false, trackRulers_ = false;
    double trackSpacing_ = 8;
    platform::Point start_, last_, offset_;
    GraphicRect selBounds_;
    bool dragStarted_ = false, moved_ = false;
    // Undo actions registered by the canvas hold this weakly: they do nothing once the
    // canvas is gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
