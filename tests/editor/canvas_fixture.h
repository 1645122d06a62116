#pragma once
// A brain-note canvas of 600 x 600 on a document of its own, driven by the events a window
// delivers (press, drags, release, keys) given in the canvas's flipped coordinates, with the
// main run loop on a virtual clock and the tool palette on the arrow.
#include <memory>

#include "desktop/document/document.h"
#include "desktop/editor/Xelo4GraphicView.h"
#include "desktop/editor/shapes.h"
#include "tests/editor/editor_fixture.h"

class CanvasTest : public EditorTest {
  public:
    void SetUp() override;
    void TearDown() override;

    // A filled rectangle added behind the others; the undo stack is emptied.
    std::shared_ptr<Xelo4Rectangle> addRect(double x, double y, double w, double h);
    platform::Event at(platform::EventType type, double x, double y, unsigned flags = 0,
                       int clicks = 1) const;
    void press(double x, double y, unsigned flags = 0, int clicks = 1);
    void dragTo(double x, double y);
    void release(double x, double y);
    // Press, drags through the points, release at the last.
    void drag(std::initializer_list<platform::Point> path, unsigned flags = 0);
    void key(uint16_t code, unsigned flags = 0);
    void advance(double seconds);
    platform::UndoManager& undo() { return document.undoManager(); }
    // The graphics' bounds, front first.
    std::vector<GraphicRect> boundsList() const;
    int postedCount(const std::string& name) const { return posted(name); }
    void clearNotifications() { clearPosted(); }
    std::string logged() const { return log.text(); }

    Xelo4DrawDocument document;
    std::unique_ptr<Xelo4GraphicView> canvas;
};
