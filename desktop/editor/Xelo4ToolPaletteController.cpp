#include "desktop/editor/Xelo4ToolPaletteController.h"

#include <algorithm>

#include "desktop/document/window_state.h"
#include "desktop/editor/Xelo4DrawWindowController.h"
#include "desktop/editor/globals.h"
#include "platform/appkit/interface.h"
#include "platform/foundation/notification.h"

static_assert(std::size(Xelo4ToolPaletteController::kToolClasses) == Xelo4ToolPaletteController::kToolCount);

Xelo4ToolPaletteController& Xelo4ToolPaletteController::sharedXelo4ToolPaletteController() {
    static Xelo4ToolPaletteController* shared = new Xelo4ToolPaletteController();  // kept for the run
    return *shared;
}

platform::Window* Xelo4ToolPaletteController::window() {
    if (!window_) {
        if (!platform::loadNibNamed("ToolPalette", *this)) return nullptr;
        windowDidLoad();
    }
    return window_.get();
}

void Xelo4ToolPaletteController::showWindow(platform::Control*) {
    if (platform::Window* w = window()) w->orderFront();
}

void Xelo4ToolPaletteController::windowDidLoad() {
    if (!window_ || !toolButtons) return;
    // A floating panel that never takes the keyboard from the canvas.
    window_->setLevel(platform::NSFloatingWindowLevel);
    window_->setFloatsOverGroup(kNoteWindowGroup);
    window_->setBecomesKeyOnlyIfNeeded(true);
    window_->setCanBecomeMainWindow(false);
    toolButtons->selectCellAtRow(row_, 0);
    toolButtons->setFrameOrigin({0, 0});
    window_->setContentSize(toolButtons->frame().size);
    // Below the sound-monitor control window.
    const WindowFrame& below = boundsSoundMonitorControlWindow;
    platform::Rect frame{{below.x + 15, below.y - 280}, {42, 225}};
    // Kept on the screen: with no sound-monitor window known yet it would open below it.
    const platform::Rect screen = platform::Application::shared().visibleScreenFrame();
    frame.origin.x = std::clamp(frame.origin.x, screen.minX(), std::max(screen.minX(), screen.maxX() - 42));
    frame.origin.y = std::clamp(frame.origin.y, screen.minY(), std::max(screen.minY(), screen.maxY() - 225));
    window_->setFrame(frame);
}

void Xelo4ToolPaletteController::selectToolAction(platform::Control*) {
    if (toolButtons) row_ = toolButtons->selectedRow();
    platform::NotificationCenter::defaultCenter().post(Xelo4SelectedToolDidChangeNotification, this);
}

std::string Xelo4ToolPaletteController::currentGraphicClass() const {
    const int row = toolButtons ? toolButtons->selectedRow() : row_;
    return row > 0 && row < kToolCount ? kToolClasses[row] : "";
}

void Xelo4ToolPaletteController::selectArrowTool() {
    row_ = 0;
    if (toolButtons) toolButtons->selectCellAtRow(0, 0);
    platform::NotificationCenter::defaultCenter().post(Xelo4SelectedToolDidChangeNotification, this);
}

void Xelo4ToolPaletteController::selectRow(int row) {
    if (toolButtons) {
        toolButtons->clickCellAtRow(row, 0);
        return;
    }
    row_ = row;
    selectToolAction(nullptr);
}
