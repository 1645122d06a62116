#include "desktop/shell/AMCopyAController.h"

#include <vector>

#include "desktop/shell/AMAppController.h"
#include "desktop/screen-grab/globals.h"
#include "platform/appkit/appkit.h"
#include "platform/foundation/runloop.h"

namespace {

// Never destroyed: frames still open at exit stay until the process ends.
std::vector<std::unique_ptr<AMCopyAController>>& openFrames() {
    static auto* all = new std::vector<std::unique_ptr<AMCopyAController>>;
    return *all;
}

void copyFrameToSelection(const platform::Window& w) {
    const platform::Rect f = w.frame();
    SelectSizeR[0] = static_cast<float>(f.origin.x);
    SelectSizeR[1] = static_cast<float>(f.origin.y);
    SelectSizeR[2] = static_cast<float>(f.size.width);
    SelectSizeR[3] = static_cast<float>(f.size.height);
}

}  // namespace

AMCopyAController& AMCopyAController::sharedAMCopyAController() {
    static auto* shared = new AMCopyAController;
    return *shared;
}

void AMCopyAController::awakeFromNib() {
    TimerPause = 1;
    showTheWindow(window.get());
    window->didMove = [this](platform::Window&) { windowDidMove(); };
    window->didResize = [this](platform::Window&) { windowDidResize(); };
    window->setAlphaValue(0.7);
    window->setLevel(platform::NSStatusWindowLevel);
}

void AMCopyAController::showTheWindow(platform::Window* w) {
    if (w && !w->isVisible()) w->setFrame(w->frame());
}

void AMCopyAController::windowDidMove() { copyFrameToSelection(*window); }
void AMCopyAController::windowDidResize() { copyFrameToSelection(*window); }
void AMCopyAController::CloseWinodw(platform::Control* sender) {
    setCloseWinodw(sender ? sender->intValue() : 0);
}
void AMCopyAController::setCloseWinodw(int) { closeXWindow(); }
void AMCopyAController::closeXWindow() { closeTheWindow(window.get()); }
void AMCopyAController::closeTheWindow(platform::Window* w) {
    if (w) w->close();
}

void AMCopyAController::windowWillClose() {
    TimerPause = 0;
    platform::releaseClosed(openFrames(), this);
}

size_t openSelectionFrameCount() { return openFrames().size(); }
AMCopyAController* selectionFrame(size_t index) {
    return index < openFrames().size() ? openFrames()[index].get() : nullptr;
}

namespace {

void buildCopyFrame(AMAppController&) {
    using platform::NSMakeRect;
    auto controller = std::make_unique<AMCopyAController>();
    AMCopyAController* c = controller.get();
    const platform::Rect screen = platform::Application::shared().visibleScreenFrame();
    const double w = 400, h = 300;
    c->window = std::make_unique<platform::Window>(
        NSMakeRect(screen.origin.x + (screen.size.width - w) / 2,
                   screen.origin.y + (screen.size.height - h) / 2, w, h),
        platform::NSTitledWindowMask | platform::NSClosableWindowMask | platform::NSResizableWindowMask,
        "Selection Frame");
    c->window->setBackgroundColor({0.55, 0.75, 1.0, 1});
    c->window->setMovableByWindowBackground(true);
    platform::View& v = c->window->contentView();
    v.addSubview(platform::TextField::label(NSMakeRect(12, h - 22 - 34, w - 24, 22),
                                            "Move and size this frame over the area to record."));
    auto* close = v.add<platform::Button>(NSMakeRect(w - 112, 12, 100, 28), "Close");
    close->setIdentifier("Close");
    close->setAction(c, &AMCopyAController::CloseWinodw);
    c->setCloseWinodwButton = close;
    c->window->willClose = [c](platform::Window&) { c->windowWillClose(); };
    c->awakeFromNib();
    c->window->makeKeyAndOrderFront();
    openFrames().push_back(std::move(controller));
}

}  // namespace

void registerCopyFrameInterface() {
    platform::InterfaceRegistry::shared().add<AMAppController>("AMCopy", buildCopyFrame);
}
