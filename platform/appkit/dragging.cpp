#include "platform/appkit/dragging.h"

#include <algorithm>

#include "platform/appkit/view.h"
#include "platform/appkit/window.h"

namespace platform {

namespace {

bool inTree(const View& root, const View* view) {
    if (&root == view) return true;
    for (const auto& sub : root.subviews())
        if (inTree(*sub, view)) return true;
    return false;
}

// Whether a view is still shown in an open window or drawer (a destination may have gone
// with its window while the pointer was over it).
bool stillShown(const View* view) {
    if (!view) return false;
    for (Window* w : Application::shared().visibleWindows()) {
        if (inTree(w->contentView(), view)) return true;
        for (const auto& d : w->drawers())
            if (d->isOpen() && inTree(d->contentView(), view)) return true;
    }
    return false;
}

// The screen point (origin bottom left) of a root view's origin.
Point rootOrigin(View& root) {
    for (Window* w : Application::shared().visibleWindows()) {
        if (&w->contentView() == &root) return w->contentRect().origin;
        for (const auto& d : w->drawers())
            if (&d->contentView() == &root) return d->frameOnScreen().origin;
    }
    return {};
}

bool takesOneOf(const DraggingDestination& d, const Pasteboard& board) {
    return !board.availableTypeFromArray(d.registeredDraggedTypes()).empty();
}

// The deepest view on the path from the hit view up that takes one of the board's types.
View* destinationFrom(View* hit, const Pasteboard& board) {
    for (View* v = hit; v; v = v->superview())
        if (auto* d = dynamic_cast<DraggingDestination*>(v); d && takesOneOf(*d, board)) return v;
    return nullptr;
}

}  // namespace

unsigned DraggingDestination::draggingUpdated(const DraggingInfo&) { return entered_; }

View* viewAtScreenPoint(Point p, View** root) {
    if (root) *root = nullptr;
    for (Window* w : Application::shared().visibleWindows()) {
        for (const auto& d : w->drawers()) {
            if (!d->isOpen()) continue;
            const Rect f = d->frameOnScreen();
            if (!f.contains(p)) continue;
            if (root) *root = &d->contentView();
            return d->contentView().hitTest({p.x - f.origin.x, p.y - f.origin.y});
        }
        if (!w->frame().contains(p)) continue;
        // A window covers what lies behind it, title bar included, even when it takes nothing.
        if (w->ignoresMouseEvents() || w->attachedSheet()) return nullptr;
        const Rect content = w->contentRect();
        if (!content.contains(p)) return nullptr;
        if (root) *root = &w->contentView();
        return w->contentView().hitTest({p.x - content.origin.x, p.y - content.origin.y});
    }
    return nullptr;
}

DragSession::DragSession(Pasteboard& pasteboard, unsigned sourceOperationMask)
    : pasteboard_(&pasteboard), mask_(sourceOperationMask) {}

DragSession::~DragSession() { leave(); }

DraggingInfo DragSession::infoFor(Point screenPoint) const {
    DraggingInfo info;
    info.pasteboard = pasteboard_;
    const Point origin = targetRoot_ ? rootOrigin(*targetRoot_) : Point{};
    info.location = {screenPoint.x - origin.x, screenPoint.y - origin.y};
    info.imageLocation = info.location;
    info.sourceOperationMask = mask_;
    return info;
}

DraggingDestination* DragSession::liveDestination() const {
    if (!target_ || !stillShown(target_)) return nullptr;
    return dynamic_cast<DraggingDestination*>(target_);
}

View* DragSession::destinationView() const { return liveDestination() ? target_ : nullptr; }

unsigned DragSession::moveTo(Point screenPoint) {
    point_ = screenPoint;
    View* root = nullptr;
    View* next = destinationFrom(viewAtScreenPoint(screenPoint, &root), *pasteboard_);
    DraggingDestination* old = liveDestination();
    if (next != target_ || !old) {
        if (old) old->draggingExited(infoFor(screenPoint));
        target_ = next;
        targetRoot_ = root;
        operation_ = NSDragOperationNone;
        if (!next) return operation_;
        auto* d = dynamic_cast<DraggingDestination*>(next);
        operation_ = d->entered_ = d->draggingEntered(infoFor(screenPoint)) & mask_;
        return operation_;
    }
    operation_ = old->draggingUpdated(infoFor(screenPoint)) & mask_;
    return operation_;
}

void DragSession::leave() {
    if (DraggingDestination* d = liveDestination()) d->draggingExited(infoFor(point_));
    target_ = targetRoot_ = nullptr;
    operation_ = NSDragOperationNone;
}

bool DragSession::drop() {
    moveTo(point_);
    DraggingDestination* d = liveDestination();
    if (!d) return false;
    const DraggingInfo info = infoFor(point_);
    target_ = targetRoot_ = nullptr;
    if (operation_ == NSDragOperationNone) {
        d->draggingExited(info);
        return false;
    }
    operation_ = NSDragOperationNone;
    if (!d->prepareForDragOperation(info) || !d->performDragOperation(info)) return false;
    d->concludeDragOperation(info);
    return true;
}

namespace {
std::function<bool(const std::vector<std::string>&)>& droppedFilesHandler() {
    static std::function<bool(const std::vector<std::string>&)> handler;
    return handler;
}
}  // namespace

void setDroppedFilesHandler(std::function<bool(const std::vector<std::string>& paths)> handler) {
    droppedFilesHandler() = std::move(handler);
}

View* fileDropDestinationAt(Point screenPoint) {
    for (View* v = viewAtScreenPoint(screenPoint); v; v = v->superview())
        if (auto* d = dynamic_cast<DraggingDestination*>(v)) {
            const auto& types = d->registeredDraggedTypes();
            if (std::find(types.begin(), types.end(), NSFilenamesPboardType) != types.end()) return v;
        }
    return nullptr;
}

bool dropFiles(const std::vector<std::string>& paths, Point screenPoint, unsigned sourceOperationMask) {
    Pasteboard& board = Pasteboard::pasteboardWithName(NSDragPboard);
    board.declareTypes({NSFilenamesPboardType});
    board.setFileNames(paths);
    DragSession session(board, sourceOperationMask);
    session.moveTo(screenPoint);
    if (!session.destinationView()) {
        // A copy: the handler may set another.
        const auto handler = droppedFilesHandler();
        return handler && handler(paths);
    }
    return session.drop();
}

}  // namespace platform
