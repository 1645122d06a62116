#include "desktop/scenes/AMPirowlogoAppController.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "desktop/scenes/AMPirowlogo.h"
#include "desktop/scenes/AMPirowlogoGLView.h"
#include "desktop/scenes/scene_windows.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/interface.h"
#include "platform/appkit/window.h"
#include "platform/foundation/log.h"
#include "platform/foundation/runloop.h"

AMPirowlogoAppController::AMPirowlogoAppController() {
    timer = platform::RunLoop::main().scheduleTimer(0.01, true, [this] { timerUpdate(); });
}

AMPirowlogoAppController::~AMPirowlogoAppController() {
    if (timer) timer->invalidate();
}

void AMPirowlogoAppController::awakeFromNib() { showTheWindow(Window.get()); }

void AMPirowlogoAppController::showTheWindow(platform::Window* window) {
    if (!window) return;
    if (!window->isVisible()) window->setFrame(window->frame());
    window->makeKeyAndOrderFront();
}

void AMPirowlogoAppController::timerUpdate() {
    if (_glView) _glView->setNeedsDisplay(true);
}

void AMPirowlogoAppController::button(platform::Control* sender) {
    const int tag = sender ? sender->tag() : 0;
    platform::NSLog("Button %d!", tag);
    if (tag == 1) restretOpen();
    if (_glView) _glView->setColor(tag);
}

void AMPirowlogoAppController::windowWillClose() {
    if (timer) timer->invalidate();
}

// ---- the window -------------------------------------------------------------------------------

namespace {

constexpr double kViewWidth = 640, kViewHeight = 480;  // the scene's own 4:3
constexpr double kButtonRow = 44;

SceneWindows<AMPirowlogoAppController>& openWindows() {
    static SceneWindows<AMPirowlogoAppController> windows;
    return windows;
}

void buildLetterLogoWindow() {
    auto controller = std::make_unique<AMPirowlogoAppController>();
    AMPirowlogoAppController* c = controller.get();
    c->Window = std::make_unique<platform::Window>(
        platform::NSMakeRect(0, 0, kViewWidth, kViewHeight + kButtonRow + platform::kTitleBarHeight),
        platform::NSStandardWindowMask, "Letter Logo");
    platform::View& content = c->Window->contentView();
    c->_glView = content.add<AMPirowlogoGLView>(platform::NSMakeRect(0, kButtonRow, kViewWidth, kViewHeight));
    c->_glView->setIdentifier("logoView");
    static constexpr const char* kBackgrounds[] = {"Black", "Red", "Green", "Blue"};
    for (int tag = 0; tag < 4; ++tag) {
        auto* b = content.add<platform::Button>(platform::NSMakeRect(12 + 100 * tag, 10, 90, 24), kBackgrounds[tag]);
        b->setIdentifier(kBackgrounds[tag]);
        b->setTag(tag);
        b->setAction(c, &AMPirowlogoAppController::button);
    }
    // The view fills the window above the buttons.
    c->Window->didResize = [c](platform::Window& w) {
        const platform::Size size = w.contentView().frame().size;
        c->_glView->setFrame(platform::NSMakeRect(0, kButtonRow, size.width, std::max(1.0, size.height - kButtonRow)));
    };
    // The controller stops its timer as the window closes and goes once the close is over.
    openWindows().adopt(std::move(controller));
    c->awakeFromNib();
}

}  // namespace

void registerLetterLogoInterface() {
    platform::InterfaceRegistry::shared().add("AMPirowlogo", std::function<void()>(buildLetterLogoWindow));
}

size_t openLetterLogoWindowCount() { return openWindows().count(); }

AMPirowlogoAppController* openLetterLogoWindow(size_t index) { return openWindows().at(index); }
