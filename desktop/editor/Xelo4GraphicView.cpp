// Xelo4GraphicView: links, selection, hit search, mouse tracking, rulers, keyboard, grid and
// the drawing pass. The commands and pasteboards are in canvas_commands.cpp.
#include "desktop/editor/Xelo4GraphicView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "desktop/analysis/globals.h"
#include "desktop/display-kit/color_ramps.h"
#include "desktop/document/document.h"
#include "desktop/editor/Xelo4DrawWindowController.h"
#include "desktop/editor/Xelo4GridPanelController.h"
#include "desktop/editor/Xelo4InspectorController.h"
#include "desktop/editor/Xelo4RenderingView.h"
#include "desktop/editor/Xelo4ToolPaletteController.h"
#include "desktop/editor/editor_hooks.h"
#include "desktop/editor/globals.h"
#include "desktop/editor/graphic_classes.h"
#include "desktop/graphs/AM2DBarGraphView.h"
#include "platform/appkit/window.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"

namespace {

// Modifier bits of a press.
bool shiftDown(const platform::Event& e) { return (e.modifierFlags & platform::NSShiftKeyMask) != 0; }
bool optionDown(const platform::Event& e) { return (e.modifierFlags & platform::NSAlternateKeyMask) != 0; }

platform::ScrollView* enclosingScrollView(const platform::View& view) {
    for (platform::View* v = view.superview(); v; v = v->superview())
        if (auto* scroll = dynamic_cast<platform::ScrollView*>(v)) return scroll;
    return nullptr;
}

}  // namespace

std::string undoString(std::string_view key) { return std::string(key); }

std::string graphicClassName(std::string_view className) {
    static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
        {"Xelo4Rectangle", "Rectangle"}, {"Xelo4Circle", "Circle"}, {"Xelo4Line", "Line"},
        {"Xelo4TextArea", "Text"},       {"Xelo4Image", "Image"},
    };
    for (const auto& [name, shown] : kNames)
        if (name == className) return std::string(shown);
    return std::string(className);
}

// ---- links and plain accessors ---------------------------------------------------------------

Xelo4GraphicView::Xelo4GraphicView(platform::Rect frame) : platform::QuartzView(frame) {
    std::vector<std::string> dragged{platform::NSColorPboardType, platform::NSFilenamesPboardType};
    dragged.insert(dragged.end(), std::begin(platform::kImagePboardTypes), std::end(platform::kImagePboardTypes));
    registerForDraggedTypes(std::move(dragged));
    // The colour tables of the bar-graph drawing of the backdrop, in the editor's style. The
    // backdrop's bars and colour strip stroke through the blend table, which nothing else
    // builds: without it they are drawn fully transparent.
    resetColor(2);
    resetColor2DBar(2);
    resetBColor2DBar(2);
    num = numX;
    for (auto& gain : displayGainX) gain.store(1.0f);
    auto& center = platform::NotificationCenter::defaultCenter();
    auto on = [&](const char* name, void (Xelo4GraphicView::*handler)()) {
        center.addObserver(this, name,
                           [this, handler](const platform::Notification&) { (this->*handler)(); });
    };
    on(startDataViwerToMakeCopyNotification, &Xelo4GraphicView::copyBrainData);
    on(closeForReLoadNotification, &Xelo4GraphicView::closeForReLoad);
    // A brain-note window's page switch does its canvas's work itself and announces it with
    // itself as sender; the handlers answer only posts without a sender.
    auto ownSwitch = [&](const char* name, void (Xelo4GraphicView::*handler)()) {
        center.addObserver(this, name, [this, handler](const platform::Notification& n) {
            if (!n.object) (this->*handler)();
        });
    };
    ownSwitch(selectAllCutBrainNoteNotification, &Xelo4GraphicView::selectAllCutBrainNoteQ);
    ownSwitch(selectAllCut2BrainNoteNotification, &Xelo4GraphicView::selectAllCutBrainNote2Q);
    ownSwitch(pasteBrainNoteNotification, &Xelo4GraphicView::pasteBrainNoteQ);
    on(setDemoNumberNotification, &Xelo4GraphicView::setDemoNumberNoteQ);
}

Xelo4GraphicView::~Xelo4GraphicView() {
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    if (unhideKnobsTimer_) unhideKnobsTimer_->invalidate();
    endEditing();
}

Xelo4GraphicView& Xelo4GraphicView::sharedXelo4GraphicView() {
    static Xelo4GraphicView* shared = new Xelo4GraphicView();  // kept for the life of the process
    return *shared;
}

void Xelo4GraphicView::windowWillClose() { num = 0; }

std::vector<Xelo4GraphicPtr> Xelo4GraphicView::graphics() const {
    std::vector<Xelo4GraphicPtr> out;
    if (!document_) return out;
    for (const auto& g : document_->graphics())
        if (auto graphic = std::dynamic_pointer_cast<Xelo4Graphic>(g)) out.push_back(graphic);
    return out;
}

std::vector<Xelo4GraphicPtr> Xelo4GraphicView::orderedSelectedGraphics() const {
    const auto list = graphics();
    auto indexOf = [&](const Xelo4GraphicPtr& g) {
        return std::find(list.begin(), list.end(), g) - list.begin();
    };
    std::vector<Xelo4GraphicPtr> ordered = selection_;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [&](const auto& a, const auto& b) { return indexOf(a) < indexOf(b); });
    return ordered;
}

bool Xelo4GraphicView::graphicIsSelected(const Xelo4Graphic* graphic) const {
    return std::any_of(selection_.begin(), selection_.end(),
                       [&](const auto& g) { return g.get() == graphic; });
}

void Xelo4GraphicView::startEditingGraphic(Xelo4Graphic& graphic, const platform::Event* event) {
    graphic.startEditingWithEvent(event, *this);
}

void Xelo4GraphicView::endEditing() {
    if (const Xelo4Graphic* editing = editingGraphic()) {
        const_cast<Xelo4Graphic*>(editing)->endEditingInView(*this);
        setEditingGraphic(nullptr, nullptr);
    }
}

void Xelo4GraphicView::invalidateGraphic(const Xelo4GraphicPtr& graphic) {
    setNeedsDisplay();
    const auto list = graphics();
    if (std::find(list.begin(), list.end(), graphic) == list.end()) deselectGraphic(graphic);
}

void Xelo4GraphicView::invalidateGraphics(const std::vector<Xelo4GraphicPtr>& list) {
    for (const auto& g : std::vector<Xelo4GraphicPtr>(list)) invalidateGraphic(g);
}

bool Xelo4GraphicView::becomeFirstResponder() {
    updateRulers();
    return true;
}

void Xelo4GraphicView::setDemoNumber(int number) {
    num = number;
    platform::logf("setDemoNumber %d\n", number);
}

void Xelo4GraphicView::printNSString(const char* label, const std::string& text) {
    platform::logf("%s = %s\n", label, text.c_str());
}

std::string Xelo4GraphicView::cleanedUpPath(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path resolved = std::filesystem::canonical(path, ec);
    if (ec || resolved.empty()) return path;
    const std::string standard = resolved.lexically_normal().string();
    return standard.empty() ? resolved.string() : standard;
}

// ---- selection and hit search ------------------------------------------------------------------

platform::UndoManager* Xelo4GraphicView::undoManager() const {
    return document_ ? &document_->undoManager() : nullptr;
}

void Xelo4GraphicView::setActionName(std::string_view key) {
    if (auto* undo = undoManager()) undo->setActionName(undoString(key));
}

Xelo4GraphicView::UndoGroup::UndoGroup(const Xelo4GraphicView& view) : manager(view.undoManager()) {
    if (manager) manager->beginUndoGrouping();
}

Xelo4GraphicView::UndoGroup::~UndoGroup() {
    if (manager) manager->endUndoGrouping();
}

void Xelo4GraphicView::registerSelectionUndo(const Xelo4GraphicPtr& graphic, bool select) {
    auto* undo = undoManager();
    if (!undo) return;
    undo->registerUndo([this, alive = std::weak_ptr<int>(alive_), graphic, select] {
        if (alive.expired()) return;
        select ? selectGraphic(graphic) : deselectGraphic(graphic);
    });
}

void Xelo4GraphicView::selectionDidChange() {
    pasteCascadeDelta_ = {Xelo4DefaultPasteCascadeDelta, Xelo4DefaultPasteCascadeDelta};
    platform::NotificationCenter::defaultCenter().post(Xelo4GraphicViewSelectionDidChangeNotification, this);
    updateRulers();
}

void Xelo4GraphicView::selectGraphic(const Xelo4GraphicPtr& graphic) {
    if (!graphic || graphicIsSelected(graphic.get())) return;
    registerSelectionUndo(graphic, false);
    setActionName("Selection Change");
    selection_.push_back(graphic);
    setNeedsDisplay();
    selectionDidChange();
}

void Xelo4GraphicView::deselectGraphic(const Xelo4GraphicPtr& graphic) {
    auto it = std::find(selection_.begin(), selection_.end(), graphic);
    if (!graphic || it == selection_.end()) return;
    registerSelectionUndo(graphic, true);
    setActionName("Selection Change");
    selection_.erase(it);
    setNeedsDisplay();
    selectionDidChange();
}

void Xelo4GraphicView::clearSelection() {
    if (selection_.empty()) return;
    for (const auto& g : selection_) registerSelectionUndo(g, true);
    setActionName("Selection Change");
    selection_.clear();
    setNeedsDisplay();
    selectionDidChange();
}

Xelo4GraphicPtr Xelo4GraphicView::graphicUnderPoint(platform::Point point) const {
    for (const auto& g : graphics())
        if (g->drawingBounds().contains(point) && g->hitTest(point, graphicIsSelected(g.get()))) return g;
    return nullptr;
}

std::vector<Xelo4GraphicPtr> Xelo4GraphicView::graphicsIntersectingRect(const GraphicRect& rect) const {
    std::vector<Xelo4GraphicPtr> out;
    for (const auto& g : graphics())
        if (g->drawingBounds().intersects(rect)) out.push_back(g);
    return out;
}

// ---- mouse tracking ------------------------------------------------------------------------------

platform::Point Xelo4GraphicView::snapped(platform::Point p) const {
    return {std::floor(p.x / trackSpacing_ + 0.5) * trackSpacing_,
            std::floor(p.y / trackSpacing_ + 0.5) * trackSpacing_};
}

void Xelo4GraphicView::mouseDown(const platform::Event& e) {
    if (tracking_ != Tracking::None) finishTracking();  // a release we never saw
    mouseDownX = 1;
    trackingGroup_.emplace(*this);
    const std::string toolClass =
        Xelo4ToolPaletteController::sharedXelo4ToolPaletteController().currentGraphicClass();
    if (editingGraphic()) endEditing();
    if (e.clickCount > 1) {
        Xelo4GraphicPtr g = graphicUnderPoint(locationOf(e));
        if (g && g->isEditable()) {
            startEditingGraphic(*g, &e);
            trackingGroup_.reset();
            mouseDownX = 0;
            return;
        }
    }
    if (!toolClass.empty()) {
        clearSelection();
        createGraphicOfClass(toolClass, e);
    } else {
        selectAndTrackMouseWithEvent(e);
    }
    if (tracking_ == Tracking::None) {
        trackingGroup_.reset();
        mouseDownX = 0;
    }
}

void Xelo4GraphicView::mouseDragged(const platform::Event& e) {
    if (tracking_ != Tracking::None) trackingStep(e);
}

void Xelo4GraphicView::mouseUp(const platform::Event& e) {
    if (tracking_ == Tracking::None) return;
    trackingStep(e);
    finishTracking();
}

void Xelo4GraphicView::trackingStep(const platform::Event& e) {
    const platform::Point p = locationOf(e);
    switch (tracking_) {
        case Tracking::Creating: creating_->continueCreation(e, *this); break;
        case Tracking::Knob: knobStep(p); break;
        case Tracking::Rubberband: rubberbandStep(p); break;
        case Tracking::Moving: moveStep(p); break;
        case Tracking::Ignoring:
        case Tracking::None: break;
    }
}

void Xelo4GraphicView::finishTracking() {
    const Tracking was = tracking_;
    tracking_ = Tracking::None;
    switch (was) {
        case Tracking::Creating: {
            Xelo4GraphicPtr g = std::move(creating_);
            if (g->endCreation(*this) && document_) {
                document_->insertGraphic(g, 0);
                selectGraphic(g);
                if (g->isEditable()) startEditingGraphic(*g, nullptr);
                if (auto* undo = undoManager())
                    undo->setActionName(undoString("Create ") + graphicClassName(g->className()));
            }
            setNeedsDisplay();
            break;
        }
        case Tracking::Knob:
            if (trackRulers_) stopEchoingMoveToRulers();
            trackedGraphic_->stopBoundsManipulation();
            setActionName("Resize");
            break;
        case Tracking::Rubberband:
            for (const auto& g : std::vector<Xelo4GraphicPtr>(rubberbandGraphics_))
                rubberbandIsDeselecting_ ? deselectGraphic(g) : selectGraphic(g);
            rubberbandRect_ = {};
            rubberbandGraphics_.clear();
            hasRubberbandGraphics_ = false;
            setNeedsDisplay();
            break;
        case Tracking::Moving:
            if (trackRulers_) stopEchoingMoveToRulers();
            if (dragStarted_) {
                for (const auto& g : selection_) g->stopBoundsManipulation();
                knobsHidden_ = false;
                if (moved_) setActionName("Move");
                setNeedsDisplay();
            }
            isMovingObject = 0;
            break;
        case Tracking::Ignoring:
        case Tracking::None: break;
    }
    trackedGraphic_.reset();
    trackingGroup_.reset();
    mouseDownX = 0;
}

void Xelo4GraphicView::createGraphicOfClass(const std::string& className, const platform::Event& e) {
    creating_ = makeGraphicOfClass(className);
    if (!creating_) return;
    creating_->beginCreation(e, *this);
    tracking_ = Tracking::Creating;
}

void Xelo4GraphicView::selectAndTrackMouseWithEvent(const platform::Event& e) {
    const bool extending = shiftDown(e);
    const platform::Point point = locationOf(e);
    Xelo4GraphicPtr graphic = graphicUnderPoint(point);
    const bool selected = graphic && graphicIsSelected(graphic.get());
    platform::logf("selectAndTrackMouseWithEvent = %d \n", selected ? 1 : 0);
    if (!extending && !selected) clearSelection();
    if (!graphic) {
        rubberbandSelectWithEvent(e);
        return;
    }
    if (extending) {
        if (selected) {
            deselectGraphic(graphic);
            tracking_ = Tracking::Ignoring;
        } else {
            selectGraphic(graphic);
            moveSelectedGraphicsWithEvent(e);
        }
        return;
    }
    if (selected) {
        if (int knob = graphic->knobUnderPoint(point); knob != NoKnob) {
            trackKnob(knob, graphic);
            return;
        }
    }
    selectGraphic(graphic);
    moveSelectedGraphicsWithEvent(e);
}

void Xelo4GraphicView::trackKnob(int knob, const Xelo4GraphicPtr& graphic) {
    trackSnaps_ = snapsToGrid_;
    trackSpacing_ = gridSpacing_;
    trackRulers_ = rulersVisible();
    trackedGraphic_ = graphic;
    trackedKnob_ = knob;
    graphic->startBoundsManipulation();
    if (trackRulers_) beginEchoingMoveToRulers(graphic->bounds());
    tracking_ = Tracking::Knob;
}

void Xelo4GraphicView::knobStep(platform::Point p) {
    invalidateGraphic(trackedGraphic_);
    if (trackSnaps_) p = snapped(p);
    trackedKnob_ = trackedGraphic_->resizeByMovingKnob(trackedKnob_, p);
    invalidateGraphic(trackedGraphic_);
    if (trackRulers_) continueEchoingMoveToRulers(trackedGraphic_->bounds());
}

void Xelo4GraphicView::rubberbandSelectWithEvent(const platform::Event& e) {
    rubberbandIsDeselecting_ = optionDown(e);
    start_ = locationOf(e);
    tracking_ = Tracking::Rubberband;
}

void Xelo4GraphicView::rubberbandStep(platform::Point p) {
    if (p == start_) {
        rubberbandRect_ = {};
        rubberbandGraphics_.clear();
        hasRubberbandGraphics_ = false;
        setNeedsDisplay();
        return;
    }
    const GraphicRect r = Xelo4RectFromPoints(start_, p);
    if (r == rubberbandRect_) return;
    rubberbandRect_ = r;
    rubberbandGraphics_ = graphicsIntersectingRect(r);
    hasRubberbandGraphics_ = true;
    setNeedsDisplay();
}

void Xelo4GraphicView::moveSelectedGraphicsWithEvent(const platform::Event& e) {
    trackSnaps_ = snapsToGrid_;
    trackSpacing_ = gridSpacing_;
    trackRulers_ = rulersVisible();
    std::vector<GraphicPtr> list(selection_.begin(), selection_.end());
    selBounds_ = Xelo4DrawDocument::boundsForGraphics(list);
    platform::logf("moveSelectedGraphicsWithEvent =%d\n", static_cast<int>(selection_.size()));
    last_ = locationOf(e);
    if (trackSnaps_ || trackRulers_) offset_ = {last_.x - selBounds_.x, last_.y - selBounds_.y};
    if (trackRulers_) beginEchoingMoveToRulers(selBounds_);
    dragStarted_ = moved_ = false;
    tracking_ = Tracking::Moving;
}

void Xelo4GraphicView::moveStep(platform::Point p) {
    if (!dragStarted_) {
        if (std::fabs(p.x - last_.x) < 2.0 && std::fabs(p.y - last_.y) < 2.0) return;
        dragStarted_ = true;
        isMovingObject = 1;
        for (const auto& g : selection_) g->startBoundsManipulation();
        knobsHidden_ = true;
        setNeedsDisplay();
    }
    if (trackSnaps_) {
        const platform::Point origin = snapped({p.x - offset_.x, p.y - offset_.y});
        p = {origin.x + offset_.x, origin.y + offset_.y};
    }
    if (p != last_) {
        const double dx = p.x - last_.x, dy = p.y - last_.y;
        for (const auto& g : selection_) {
            invalidateGraphic(g);
            g->moveBy(dx, dy);
            invalidateGraphic(g);
        }
        if (trackRulers_)
            continueEchoingMoveToRulers(
                {p.x - offset_.x, p.y - offset_.y, selBounds_.width, selBounds_.height});
        moved_ = true;
        pasteCascadeDelta_.x += dx;
        pasteCascadeDelta_.y += dy;
    }
    last_ = p;
}

// ---- rulers --------------------------------------------------------------------------------------

bool Xelo4GraphicView::rulersVisible() const {
    const platform::ScrollView* scroll = enclosingScrollView(*this);
    return scroll && scroll->rulersVisible();
}

void Xelo4GraphicView::updateRulers() {
    platform::ScrollView* scroll = enclosingScrollView(*this);
    if (!scroll || !scroll->rulersVisible()) return;
    if (auto* r = scroll->horizontalRulerView()) r->setMarkers({});
    if (auto* r = scroll->verticalRulerView()) r->setMarkers({});
}

void Xelo4GraphicView::toggleRuler(platform::Control*) {
    platform::ScrollView* scroll = enclosingScrollView(*this);
    if (!scroll) return;
    if (scroll->rulersVisible()) {
        scroll->setRulersVisible(false);
        return;
    }
    if (!initedRulers_) {
        for (platform::RulerView* r : {scroll->horizontalRulerView(), scroll->verticalRulerView()}) {
            if (!r) continue;
            r->setReservedThicknessForMarkers(8.0);
            r->setReservedThicknessForAccessoryView(10.0);
        }
        initedRulers_ = true;
    }
    scroll->setRulersVisible(true);
    updateRulers();
}

// A rectangle of the canvas along a ruler: measured from the visible part's left (top) edge.
GraphicRect Xelo4GraphicView::rulerRect(const GraphicRect& rect, bool horizontal) const {
    const platform::ScrollView* scroll = enclosingScrollView(*this);
    if (!scroll) return rect;
    const platform::Rect seen = scroll->documentVisibleRect();
    const double visibleTop = frame().size.height - (seen.origin.y + seen.size.height);
    return horizontal ? GraphicRect{rect.x - seen.origin.x, rect.y, rect.width, rect.height}
                      : GraphicRect{rect.x, rect.y - visibleTop, rect.width, rect.height};
}

void Xelo4GraphicView::echo(const GraphicRect& rect, bool begin) {
    platform::ScrollView* scroll = enclosingScrollView(*this);
    if (!scroll) return;
    const GraphicRect h = rulerRect(rect, true), v = rulerRect(rect, false);
    if (auto* r = scroll->horizontalRulerView()) {
        const double from[] = {horizontalRulerLineRect_.minX(), horizontalRulerLineRect_.midX(),
                               horizontalRulerLineRect_.maxX()};
        const double to[] = {h.minX(), h.midX(), h.maxX()};
        for (int k = 0; k < 3; ++k) r->moveRulerlineFromLocation(begin ? -1.0 : from[k], to[k]);
    }
    if (auto* r = scroll->verticalRulerView()) {
        const double from[] = {verticalRulerLineRect_.minY(), verticalRulerLineRect_.midY(),
                               verticalRulerLineRect_.maxY()};
        const double to[] = {v.minY(), v.midY(), v.maxY()};
        for (int k = 0; k < 3; ++k) r->moveRulerlineFromLocation(begin ? -1.0 : from[k], to[k]);
    }
    horizontalRulerLineRect_ = h;
    verticalRulerLineRect_ = v;
}

void Xelo4GraphicView::beginEchoingMoveToRulers(const GraphicRect& rect) { echo(rect, true); }
void Xelo4GraphicView::continueEchoingMoveToRulers(const GraphicRect& rect) { echo(rect, false); }

void Xelo4GraphicView::stopEchoingMoveToRulers() {
    if (platform::ScrollView* scroll = enclosingScrollView(*this)) {
        if (auto* r = scroll->horizontalRulerView())
            for (double at : {horizontalRulerLineRect_.minX(), horizontalRulerLineRect_.midX(),
                              horizontalRulerLineRect_.maxX()})
                r->moveRulerlineFromLocation(at, -1.0);
        if (auto* r = scroll->verticalRulerView())
            for (double at : {verticalRulerLineRect_.minY(), verticalRulerLineRect_.midY(),
                              verticalRulerLineRect_.maxY()})
                r->moveRulerlineFromLocation(at, -1.0);
    }
    horizontalRulerLineRect_ = verticalRulerLineRect_ = {};
}

// ---- keyboard ---------------------------------------------------------------------------------------

void Xelo4GraphicView::keyDown(const platform::Event& e) {
    // The key bindings: arrows nudge, shift-arrows move by the grid spacing, both delete
    // keys delete. Other keys are typed text, which the canvas ignores.
    using Move = void (Xelo4GraphicView::*)(platform::Control*);
    struct Binding {
        uint16_t key;
        Move plain, shifted;
    };
    static constexpr Binding kBindings[] = {
        {platform::kVK_LeftArrow, &Xelo4GraphicView::moveLeft,
         &Xelo4GraphicView::moveBackwardAndModifySelection},
        {platform::kVK_RightArrow, &Xelo4GraphicView::moveRight,
         &Xelo4GraphicView::moveForwardAndModifySelection},
        {platform::kVK_UpArrow, &Xelo4GraphicView::moveUp, &Xelo4GraphicView::moveUpAndModifySelection},
        {platform::kVK_DownArrow, &Xelo4GraphicView::moveDown, &Xelo4GraphicView::moveDownAndModifySelection},
        {platform::kVK_Delete, &Xelo4GraphicView::deleteBackward, &Xelo4GraphicView::deleteBackward},
        {platform::kVK_ForwardDelete, &Xelo4GraphicView::deleteForward, &Xelo4GraphicView::deleteForward},
    };
    for (const Binding& b : kBindings)
        if (b.key == e.keyCode) {
            UndoGroup group(*this);
            (this->*(shiftDown(e) ? b.shifted : b.plain))(nullptr);
            return;
        }
}

void Xelo4GraphicView::moveSelectedGraphicsByPoint(platform::Point delta) {
    if (selection_.empty()) return;
    hideKnobsMomentarily();
    for (const auto& g : selection_) g->moveBy(delta.x, delta.y);
    setActionName("Nudge");
}

void Xelo4GraphicView::hideKnobsMomentarily() {
    if (unhideKnobsTimer_) unhideKnobsTimer_->invalidate();
    unhideKnobsTimer_ =
        platform::RunLoop::main().scheduleTimer(0.5, false, [this, alive = std::weak_ptr<int>(alive_)] {
            if (!alive.expired()) unhideKnobs();
        });
    knobsHidden_ = true;
    invalidateGraphics(selection_);
}

void Xelo4GraphicView::unhideKnobs() {
    knobsHidden_ = false;
    invalidateGraphics(selection_);
    if (unhideKnobsTimer_) unhideKnobsTimer_->invalidate();
    unhideKnobsTimer_.reset();
}

// ---- grid ---------------------------------------------------------------------------------------------

void Xelo4GraphicView::setShowsGrid(bool flag) {
    if (flag == showsGrid_) return;
    showsGrid_ = flag;
    setNeedsDisplay();
}

void Xelo4GraphicView::setGridSpacing(double spacing) {
    if (spacing == gridSpacing_) return;
    gridSpacing_ = spacing;
    setNeedsDisplay();
}

void Xelo4GraphicView::setGridColor(const std::optional<platform::Color>& color) {
    if (color == gridColor_) return;
    gridColor_ = color;
    setNeedsDisplay();
}

void Xelo4GraphicView::snapsToGridMenuAction(platform::Control* sender) {
    auto* item = dynamic_cast<platform::MenuItem*>(sender);
    setSnapsToGrid(item ? item->state() == platform::NSOffState : !snapsToGrid_);
    Xelo4GridPanelController::sharedGridPanelController().updatePanel();
}

void Xelo4GraphicView::showsGridMenuAction(platform::Control* sender) {
    auto* item = dynamic_cast<platform::MenuItem*>(sender);
    setShowsGrid(item ? item->state() == platform::NSOffState : !showsGrid_);
    Xelo4GridPanelController::sharedGridPanelController().updatePanel();
}

// ---- drawing pass -------------------------------------------------------------------------------------

namespace {

// The arc labels of the backdrop: text and centre; the level labels by page kind.
struct ArcLabel {
    const char* text;
    int x, y;
    enum When { always, pair, channel } when;
};
constexpr ArcLabel kArcLabels[] = {
    {"0..2", 30, 300, ArcLabel::always},
    {"2..4", 67, 300, ArcLabel::always},
    {"4..8", 100, 300, ArcLabel::always},
    {"8..12", 150, 300, ArcLabel::always},
    {"12..15", 200, 300, ArcLabel::always},
    {"15..20", 250, 300, ArcLabel::always},
    {"20..30", 340, 300, ArcLabel::always},
    {"Eye", 30, 320, ArcLabel::always},
    {"Delta", 67, 320, ArcLabel::always},
    {"Theta", 100, 320, ArcLabel::always},
    {"Alpha", 150, 320, ArcLabel::always},
    {"BetaL", 200, 320, ArcLabel::always},
    {"BetaM", 250, 320, ArcLabel::always},
    {"BetaH", 340, 320, ArcLabel::always},
    {"100%", 1, 153, ArcLabel::pair},
    {"50%", 3, 200, ArcLabel::pair},
    {"0%", 6, 250, ArcLabel::pair},
    {"20\xC2\xB5V", 1, 45, ArcLabel::channel},
    {"10\xC2\xB5V", 1, 150, ArcLabel::channel},
    {"0\xC2\xB5V", 5, 250, ArcLabel::channel},
    {"0 Hz", 25, 265, ArcLabel::always},
    {"10 Hz", 150, 269, ArcLabel::always},
    {"20 Hz", 290, 269, ArcLabel::always},
    {"30 Hz", 405, 269, ArcLabel::always},
    {"40 Hz", 555, 269, ArcLabel::always},
    {"50 Hz", 695, 269, ArcLabel::always},
    {"60 Hz", 835, 269, ArcLabel::always},
    {"70 Hz", 975, 269, ArcLabel::always},
    {"80 Hz", 1115, 269, ArcLabel::always},
    {"90 Hz", 1255, 269, ArcLabel::always},
};

// The glyphs of a UTF-8 text, one character each.
std::vector<std::string> glyphsOf(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        size_t n = 1;
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0xF0)
            n = 4;
        else if (c >= 0xE0)
            n = 3;
        else if (c >= 0xC0)
            n = 2;
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

}  // namespace

void Xelo4GraphicView::drawScaleInit(int x, int y, float radius) {
    centerX_ = static_cast<float>(x);
    centerY_ = static_cast<float>(y);
    radius_ = radius;
    startingAngle_ = 220.0f;
}

void Xelo4GraphicView::setString(const std::string& text) {
    scaleText_ = text;
    setNeedsDisplay();
}

void Xelo4GraphicView::drawScale(platform::Canvas2D& canvas) const {
    canvas.selectFont("Helvetica", 12);
    const double h = canvas.textSize(scaleText_).height;
    const double ascent = 0.8 * h;
    std::string before;
    for (const std::string& glyph : glyphsOf(scaleText_)) {
        const double locX = canvas.textSize(before).width, locY = ascent;
        before += glyph;
        const double d = radius_ + h - locY;
        // 220 is taken as radians, as the drawing always did.
        const double angle = startingAngle_ + locX / d;
        canvas.saveGState();
        canvas.translate(centerX_ + d * std::sin(angle), centerY_ + d * std::cos(angle));
        canvas.rotate(-angle);
        canvas.showTextAtPoint(0, 0, glyph);
        canvas.restoreGState();
    }
}

void Xelo4GraphicView::drawBrainGraph(platform::Canvas2D& canvas) {
    if (num < 1) return;
    AM2DBarGraphView& bars = AM2DBarGraphView::sharedAM2DBarGraphView();
    bars.draw2DBarX(canvas, {{40, 0}, {450, 300}}, 0, 0.7f, 0.5f, num);
    bars.draw2DBarY(canvas, {{40, 0}, {450, 350}}, 0, 0.7f, 0.5f, num);
    if (ShowFrequencyTimeSW != 0) bars.draw2DBarZ(canvas, {{40, 0}, {450, 540}}, 0, 0.7f, 0.5f, num);
    canvas.setFillColor(platform::Color::black());
    for (const ArcLabel& label : kArcLabels) {
        if ((label.when == ArcLabel::pair && num <= 4) || (label.when == ArcLabel::channel && num > 4))
            continue;
        drawScaleInit(label.x, label.y, 50.0f);
        scaleText_ = label.text;
        drawScale(canvas);
    }
}

bool Xelo4GraphicView::flashesSelection() const { return window() && window()->isKeyWindow(); }

void Xelo4GraphicView::drawRect(platform::Canvas2D& canvas, platform::Rect dirty) {
    const GraphicRect area = dirty;
    canvas.setFillColor(platform::Color::white());
    canvas.fillRect(dirty);
    if (showsGrid_) Xelo4DrawGridWithSettingsInRect(canvas, gridSpacing_, gridColor(), area, {0, 0});
    drawBrainGraph(canvas);
    // The flash of the selected brain state: S idle (0), shown (1) or pending (2), and the
    // index last announced.
    int S = 0, L = 0;
    const bool flashes = flashesSelection();
    auto& hooks = editorHooks();
    auto announce = [&] {
        if (moveByX != 0) return;
        if (!isMovingObject) {
            BSnumberFieldX = L;  // the window controllers show it in their brain-state field
            Xelo4InspectorController::sharedInspectorController().setBrainSWCH(L);
        }
        if (num > 0 && hooks.setONFlashBSdisplay) hooks.setONFlashBSdisplay(L, num - 1);
    };
    auto flashOff = [&] {
        if (num > 0 && hooks.setOffFlashBSdisplay) hooks.setOffFlashBSdisplay(numZ, num - 1);
    };
    const auto list = graphics();
    const int count = static_cast<int>(list.size());
    for (int i = count; i-- > 0;) {
        const Xelo4GraphicPtr& g = list[static_cast<size_t>(i)];
        const int k = count - 1 - i;
        bool sel = false;
        if (!knobsHidden_ && g.get() != editingGraphic()) {
            sel = graphicIsSelected(g.get());
            if (hasRubberbandGraphics_ && sel == rubberbandIsDeselecting_ &&
                std::find(rubberbandGraphics_.begin(), rubberbandGraphics_.end(), g) !=
                    rubberbandGraphics_.end())
                sel = !sel;
        }
        const GraphicRect drawn = g->drawingBounds();
        if (drawn.intersects(area)) {
            canvas.saveGState();
            canvas.beginPath();
            canvas.addRect(drawn);
            canvas.clip();
            g->drawInView(canvas, this, sel);
            canvas.restoreGState();
        }
        if (num > 0 && k < kInspectorGraphics)
            Xelo4InspectorController::sharedInspectorController().setBrainSWrect(g->bounds(), k, num - 1);
        if (!flashes) continue;
        if (sel && k != numZ) {
            if (!isMovingObject) numZ = std::min(k, 7);
            S = 2;
        } else if (sel) {
            if (numZ == 7 && L != 7) {
                if (!isMovingObject) L = numZ;
                announce();
                S = 1;
            }
        } else {
            if (S == 2) {
                if (!isMovingObject) L = numZ;
                announce();
                S = 1;
            }
            if (S == 1) {
                if (moveByX == 0) flashOff();
                moveByX = 0;
                S = 0;
            }
        }
    }
    if (creating_ && creating_->drawingBounds().intersects(area)) {
        canvas.saveGState();
        canvas.beginPath();
        canvas.addRect(creating_->drawingBounds());
        canvas.clip();
        creating_->drawInView(canvas, this, false);
        canvas.restoreGState();
    }
    if (!(rubberbandRect_ == GraphicRect{})) {
        canvas.setStrokeColor(platform::Color::knob());
        canvas.setLineWidth(1.0);
        const GraphicRect r = rubberbandRect_;
        canvas.strokeRect(
            GraphicRect{r.x + 0.5, r.y + 0.5, std::max(0.0, r.width - 1), std::max(0.0, r.height - 1)});
    }
}
