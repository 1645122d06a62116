#pragma once
// Drops from other programs (or from a test) onto this program's windows. A view that takes
// drops is also a DraggingDestination and registers for the pasteboard types it takes; the
// screen host runs one DragSession per drag and hands it to the view under the pointer.
// Main thread only.
//
// A drag goes: moveTo (any number of times, as the pointer moves), then drop or leave. At
// each point the destination is the deepest visible view under it, of the frontmost window
// (or open drawer) there, that registered for one of the pasteboard's types; when none on
// that path is registered, nothing is offered. Entering a destination calls its
// draggingEntered, staying draggingUpdated, passing on to another one draggingExited of the
// old; a drop on a destination that offered an operation calls prepareForDragOperation,
// then performDragOperation and, when that succeeded, concludeDragOperation.
#include <functional>
#include <string>
#include <vector>

#include "platform/appkit/geometry.h"
#include "platform/appkit/pasteboard.h"

namespace platform {

class View;
class Window;

class DraggingDestination {
  public:
    virtual ~DraggingDestination() = default;

    // The pasteboard types this destination takes (replacing earlier ones).
    void registerForDraggedTypes(std::vector<std::string> types) { types_ = std::move(types); }
    void unregisterDraggedTypes() { types_.clear(); }
    const std::vector<std::string>& registeredDraggedTypes() const { return types_; }

    // The operation offered (one of the DragOperation bits, NSDragOperationNone to refuse).
    virtual unsigned draggingEntered(const DraggingInfo& info) = 0;
    // By default the answer draggingEntered gave.
    virtual unsigned draggingUpdated(const DraggingInfo& info);
    virtual void draggingExited(const DraggingInfo& info) { (void)info; }
    virtual bool prepareForDragOperation(const DraggingInfo& info) {
        (void)info;
        return true;
    }
    virtual bool performDragOperation(const DraggingInfo& info) = 0;
    virtual void concludeDragOperation(const DraggingInfo& info) { (void)info; }

  private:
    friend class DragSession;
    std::vector<std::string> types_;
    unsigned entered_ = NSDragOperationNone;
};

// The deepest visible view under a screen point (origin bottom left) in the frontmost
// visible window or open drawer there; null over no window, a title bar or a window that
// ignores the mouse. `root` is set to the root view the point is in (a window's content
// view or a drawer's), whose coordinates the dragging information uses.
View* viewAtScreenPoint(Point screenPoint, View** root = nullptr);

class DragSession {
  public:
    // A drag of the pasteboard's contents whose source allows the operations in the mask.
    explicit DragSession(Pasteboard& pasteboard, unsigned sourceOperationMask = ~0u);
    // A drag still over a destination leaves it.
    ~DragSession();
    DragSession(const DragSession&) = delete;
    DragSession& operator=(const DragSession&) = delete;

    // The pointer is at a screen point (origin bottom left). Returns the operation offered
    // there (NSDragOperationNone over no destination or one that refuses).
    unsigned moveTo(Point screenPoint);
    // The drag left the program's windows (or was cancelled).
    void leave();
    // Released at the last point given to moveTo (the destination there is found anew, so
    // windows that changed since are seen): whether a destination took the drop. The
    // session is over afterwards.
    bool drop();

    // The view the pointer is over that takes the drag, if any (null after drop or leave).
    View* destinationView() const;
    unsigned operation() const { return operation_; }

  private:
    DraggingInfo infoFor(Point screenPoint) const;
    DraggingDestination* liveDestination() const;

    Pasteboard* pasteboard_;
    unsigned mask_;
    View* target_ = nullptr;  // checked against the open windows before each use
    View* targetRoot_ = nullptr;
    Point point_;
    unsigned operation_ = NSDragOperationNone;
};

// One drag of a list of files released at a screen point (a drop from the file manager):
// moveTo, then drop. Returns whether a destination took it. Files released where no view
// takes file names (the screen's background, a title bar, a window's plain parts) go to the
// program's handler of dropped files instead, when it set one; a destination that refused
// them keeps them refused.
bool dropFiles(const std::vector<std::string>& paths, Point screenPoint, unsigned sourceOperationMask = ~0u);
// The view that would take files dropped at the screen point (origin bottom left): the
// deepest on the path up from the view there that registered for file names; null for none.
View* fileDropDestinationAt(Point screenPoint);
// The program's handler of files dropped over no destination: whether it took them (the
// program opens the documents among them, as its Open command does). Empty: refused.
void setDroppedFilesHandler(std::function<bool(const std::vector<std::string>& paths)> handler);

}  // namespace platform
