#include "desktop/editor/Xelo4GridPanelController.h"

#include <cmath>

#include "desktop/editor/Xelo4DrawWindowController.h"
#include "desktop/editor/Xelo4GraphicView.h"
#include "platform/appkit/interface.h"
#include "platform/foundation/notification.h"

void Xelo4DrawGridWithSettingsInRect(platform::Canvas2D& canvas, double s, const platform::Color& color,
                                     const GraphicRect& r, platform::Point o) {
    if (!(s > 0)) return;
    canvas.setStrokeColor(color);
    canvas.beginPath();
    for (double i = std::ceil((r.x - o.x) / s); i <= std::floor((r.x + r.width - o.x) / s); ++i) {
        canvas.moveTo(o.x + i * s, r.y);
        canvas.lineTo(o.x + i * s, r.y + r.height);
    }
    for (double j = std::ceil((r.y - o.y) / s); j <= std::floor((r.y + r.height - o.y) / s); ++j) {
        canvas.moveTo(r.x, o.y + j * s);
        canvas.lineTo(r.x + r.width, o.y + j * s);
    }
    // Line width 0 is the thinnest line the device draws: one pixel here.
    canvas.setLineWidth(1.0);
    canvas.strokePath();
}

void Xelo4GridView::drawRect(platform::Canvas2D& canvas, platform::Rect dirty) {
    const GraphicRect b = bounds();
    canvas.setFillColor(platform::Color::white());
    canvas.fillRect(dirty);
    canvas.setStrokeColor(platform::Color::knob());
    canvas.setLineWidth(1.0);
    canvas.strokeRect(GraphicRect{b.x + 0.5, b.y + 0.5, b.width - 1, b.height - 1});
    const GraphicRect inner = b.insetBy(2, 2);
    const GraphicRect area = dirty;
    const double x0 = std::max(inner.x, area.x), y0 = std::max(inner.y, area.y);
    const double x1 = std::min(inner.maxX(), area.maxX()), y1 = std::min(inner.maxY(), area.maxY());
    if (x1 <= x0 || y1 <= y0 || !controller) return;
    Xelo4DrawGridWithSettingsInRect(canvas, controller->gridSpacing(), controller->gridColor(),
                                    {x0, y0, x1 - x0, y1 - y0}, {2, 2});
}

Xelo4GridPanelController& Xelo4GridPanelController::sharedGridPanelController() {
    static Xelo4GridPanelController* shared = new Xelo4GridPanelController();  // kept for the run
    return *shared;
}

Xelo4GridPanelController::~Xelo4GridPanelController() {
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

platform::Window* Xelo4GridPanelController::window() {
    if (!window_) {
        if (!platform::loadNibNamed("GridPanel", *this)) return nullptr;
        windowDidLoad();
    }
    return window_.get();
}

void Xelo4GridPanelController::showWindow(platform::Control*) {
    if (platform::Window* w = window()) w->orderFront();
}

void Xelo4GridPanelController::windowDidLoad() {
    if (!window_) return;
    window_->setLevel(platform::NSFloatingWindowLevel);
    window_->setFloatsOverGroup(kNoteWindowGroup);
    window_->setBecomesKeyOnlyIfNeeded(true);
    window_->setCanBecomeMainWindow(false);
    setMainWindow(platform::Application::shared().mainWindow());
    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, "NSWindowDidBecomeMainNotification", [this](const platform::Notification& n) {
        setMainWindow(static_cast<platform::Window*>(const_cast<void*>(n.object)));
    });
    center.addObserver(this, "NSWindowDidResignMainNotification",
                       [this](const platform::Notification&) { setMainWindow(nullptr); });
}

void Xelo4GridPanelController::setMainWindow(platform::Window* window) {
    Xelo4DrawWindowController* controller = Xelo4DrawWindowController::controllerOfWindow(window);
    inspecting_ = controller ? controller->graphicView : nullptr;
    updatePanel();
}

bool Xelo4GridPanelController::snapsToGrid() const { return inspecting_ && inspecting_->snapsToGrid(); }
bool Xelo4GridPanelController::showsGrid() const { return inspecting_ && inspecting_->showsGrid(); }
double Xelo4GridPanelController::gridSpacing() const { return inspecting_ ? inspecting_->gridSpacing() : 8; }
platform::Color Xelo4GridPanelController::gridColor() const {
    return inspecting_ ? inspecting_->gridColor() : platform::Color::lightGray();
}

void Xelo4GridPanelController::updatePanel() {
    if (!window_) return;
    const bool enabled = inspecting_ != nullptr;
    snapsToGridCheckbox->setState(snapsToGrid() ? platform::NSOnState : platform::NSOffState);
    showsGridCheckbox->setState(showsGrid() ? platform::NSOnState : platform::NSOffState);
    gridSpacingSlider->setIntValue(static_cast<int>(gridSpacing()));
    gridColorWell->setColor(gridColor());
    for (platform::Control* c : std::initializer_list<platform::Control*>{
             snapsToGridCheckbox, showsGridCheckbox, gridSpacingSlider, gridColorWell})
        c->setEnabled(enabled);
    gridView->setNeedsDisplay();
}

void Xelo4GridPanelController::snapsToGridCheckboxAction(platform::Control*) {
    if (inspecting_) inspecting_->setSnapsToGrid(snapsToGridCheckbox->state() == platform::NSOnState);
}

void Xelo4GridPanelController::showsGridCheckboxAction(platform::Control*) {
    if (inspecting_) inspecting_->setShowsGrid(showsGridCheckbox->state() == platform::NSOnState);
}

void Xelo4GridPanelController::gridSpacingSliderAction(platform::Control*) {
    if (inspecting_) inspecting_->setGridSpacing(static_cast<double>(gridSpacingSlider->intValue()));
    gridView->setNeedsDisplay();
}

void Xelo4GridPanelController::gridColorWellAction(platform::Control*) {
    if (inspecting_) inspecting_->setGridColor(gridColorWell->color());
    gridView->setNeedsDisplay();
}
