#include "tests/editor/canvas_fixture.h"

#include "desktop/document/window_state.h"
#include "desktop/editor/Xelo4ToolPaletteController.h"
#include "desktop/editor/globals.h"
#include "platform/appkit/pasteboard.h"
#include "platform/foundation/runloop.h"

namespace {
constexpr double kSide = 600;
}

void CanvasTest::SetUp() {
    EditorTest::SetUp();
    platform::RunLoop::main().reset();
    platform::RunLoop::main().useVirtualClock();
    Xelo4ToolPaletteController::sharedXelo4ToolPaletteController().selectRow(0);
    mouseDownX = isMovingObject = numX = numZ = 0;
    readyForCopy = 1;
    copyModeA = 0;
    for (const char* board : {platform::NSGeneralPboard, kUfoPasteboardName})
        platform::Pasteboard::pasteboardWithName(board).clearContents();
    canvas = std::make_unique<Xelo4GraphicView>(platform::Rect{{0, 0}, {kSide, kSide}});
    canvas->setDrawDocument(&document);
    // As a window links them: a graphic the document redraws is redrawn on the canvas.
    DocumentWindowLink link;
    link.invalidateGraphic = [this](const GraphicPtr& g) {
        if (auto graphic = std::dynamic_pointer_cast<Xelo4Graphic>(g)) canvas->invalidateGraphic(graphic);
    };
    document.windowControllers().push_back(link);
    clearPosted();
}

void CanvasTest::TearDown() {
    document.windowControllers().clear();
    canvas.reset();
    platform::RunLoop::main().reset();
    EditorTest::TearDown();
}

std::shared_ptr<Xelo4Rectangle> CanvasTest::addRect(double x, double y, double w, double h) {
    auto r = std::make_shared<Xelo4Rectangle>();
    r->setBounds({x, y, w, h});
    r->setFillColor(platform::Color{1, 0, 0, 1});
    r->setDrawsFill(true);
    document.insertGraphic(r, document.graphics().size());
    undo().removeAllActions();
    return r;
}

platform::Event CanvasTest::at(platform::EventType type, double x, double y, unsigned flags,
                               int clicks) const {
    return platform::Event::mouse(type, {x, kSide - y}, flags, clicks);
}

void CanvasTest::press(double x, double y, unsigned flags, int clicks) {
    canvas->mouseDown(at(platform::EventType::LeftMouseDown, x, y, flags, clicks));
}
void CanvasTest::dragTo(double x, double y) {
    canvas->mouseDragged(at(platform::EventType::LeftMouseDragged, x, y));
}
void CanvasTest::release(double x, double y) { canvas->mouseUp(at(platform::EventType::LeftMouseUp, x, y)); }

void CanvasTest::drag(std::initializer_list<platform::Point> path, unsigned flags) {
    const platform::Point* p = path.begin();
    press(p->x, p->y, flags);
    for (++p; p != path.end(); ++p) dragTo(p->x, p->y);
    release((path.end() - 1)->x, (path.end() - 1)->y);
}

void CanvasTest::key(uint16_t code, unsigned flags) {
    canvas->keyDown(platform::Event::key(platform::EventType::KeyDown, code, flags));
}

void CanvasTest::advance(double seconds) { platform::RunLoop::main().advance(seconds); }

std::vector<GraphicRect> CanvasTest::boundsList() const {
    std::vector<GraphicRect> out;
    for (const auto& g : document.graphics()) out.push_back(g->bounds());
    return out;
}
