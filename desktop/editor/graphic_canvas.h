#pragma once
// What a graphic asks of the canvas it is drawn on, created in or edited in. The brain-note
// canvas implements it; tests use small canvases of their own. Main thread only.
#include <optional>

#include "desktop/document/graphic.h"
#include "platform/appkit/event.h"
#include "platform/appkit/view.h"

class Xelo4Graphic;
class Xelo4TextEditor;

class GraphicCanvas {
  public:
    virtual ~GraphicCanvas() = default;

    // The canvas as a flipped view: events convert through it, text editors become its
    // subviews.
    virtual platform::View& view() = 0;

    // Creation drags.
    virtual bool snapsToGrid() const { return false; }
    virtual double gridSpacing() const { return 8; }
    virtual bool rulersVisible() const { return false; }
    virtual void beginEchoingMoveToRulers(const GraphicRect&) {}
    virtual void continueEchoingMoveToRulers(const GraphicRect&) {}
    virtual void stopEchoingMoveToRulers() {}
    // The next left-mouse drag or left-mouse up of the canvas's window while a graphic
    // tracks the mouse; none when no more come (the tracking then ends where it is).
    virtual std::optional<platform::Event> nextTrackingEvent() { return std::nullopt; }
    virtual void setNeedsDisplayInRect(const GraphicRect&) { view().setNeedsDisplay(); }
    // A rectangle moved onto whole device pixels.
    virtual GraphicRect centerScanRect(const GraphicRect& r) const;

    // Text editing: the graphic being edited and its editor, and the graphic being created.
    virtual const Xelo4Graphic* editingGraphic() const { return editingGraphic_; }
    virtual Xelo4TextEditor* editorView() const { return editorView_; }
    virtual void setEditingGraphic(Xelo4Graphic* graphic, Xelo4TextEditor* editor) {
        editingGraphic_ = graphic;
        editorView_ = editor;
    }
    virtual const Xelo4Graphic* creatingGraphic() const { return nullptr; }

  private:
    Xelo4Graphic* editingGraphic_ = nullptr;
    Xelo4TextEditor* editorView_ = nullptr;
};
