// The switch panel's window life (wake, show, size, the delegate messages, teardown), the
// speech windows it opens beside itself and closes by script, and its drawing area.
//
// [life]     wake, show, size, delegate, teardown
// [speech]   open and reposition the eight speech windows
// [drawing]  shape, style, zoom and the draw
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "desktop/acquisition/globals.h"
#include "desktop/switch-panel/BezierView.h"
#include "desktop/switch-panel/globals.h"
#include "desktop/transport/SetPortView.h"
#include "platform/appkit/interface.h"
#include "platform/appkit/window.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/script/applescript.h"

namespace {

constexpr double kTick = 0.3;

}  // namespace

BezierView::BezierView(platform::Rect frame, const BezierProfile& profile)
    : QuartzView(frame), profile_(&profile), boundsSize_(frame.size) {}

BezierView::~BezierView() {
    // The window may be going away around the panel: only the panel's own links end here.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    if (timer) timer->invalidate();
}

BezierView& BezierView::sharedBezierView() {
    static BezierView* view = new BezierView();  // lives with the process, never shown
    return *view;
}

// [life] ---------------------------------------------------------------------------------

void BezierView::awakeFromNib() {
    const BezierProfile& p = *profile_;
    stopWindFunction = 1;
    putMainScreenWidth(static_cast<int>(platform::Application::shared().screenFrame().size.width));
    platform::logf(p.screenTrace, *p.screenWidth);
    recordWindowFrame();
    // A table that no document, preference file or editor has loaded yet starts from its
    // defaults.
    if (p.didReload && *p.didReload == 0) SetDefaultAllChannel(1);
    platform::logf(p.levelSaveTrace, *p.levelSave);
    platform::logf(p.frequencySaveTrace, *p.frequencySave);
    setBSMaxVslider(*p.levelSave);
    setBSMaxFsliderpopup(*p.frequencySave);
    setSlider();
    if (lineColorWell) setLineColor(lineColorWell->color());
    if (fillColorWell) setFillColor(fillColorWell->color());
    if (backgroundColorWell) setBackgroundColor(backgroundColorWell->color());
    if (lineWidthSlider) setLineWidth(lineWidthSlider->floatValue());
    if (filledBox) filled = filledBox->state() != 0;
    setReloadSW(1);
    setTheXWindow(BSWindow, 1);
    if (BSWindow && p.place) p.place(*BSWindow);
    showTheWindow(BSWindow);
    if (BSWindow) {
        BSWindow->didMove = [this](platform::Window&) { windowDidMove(); };
        BSWindow->didResize = [this](platform::Window&) { windowDidResize(); };
        BSWindow->didBecomeKey = [this](platform::Window&) { windowDidBecomeKey(); };
        BSWindow->willClose = [this](platform::Window&) { windowWillClose(); };
    }
    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(
        this, "NSWindowDidBecomeMainNotification",
        [this](const platform::Notification&) { windowDidBecomeMain(); }, BSWindow);
    if (p.brainNoteLinks) {
        center.addObserver(this, didchangeBSfromBrainNoteNotification,
                           [this](const platform::Notification&) { didchangeBSfromBrainNote(); });
        center.addObserver(this, BSwindowUpdateNotification,
                           [this](const platform::Notification&) { BSwindowUpdateX(); });
    }
    if (p.closeNotification)
        center.addObserver(this, p.closeNotification,
                           [this](const platform::Notification&) { BSMixerWindowX(); });
    if (p.windowOpen) *p.windowOpen = 1;
    timer = platform::RunLoop::main().scheduleTimer(kTick, true, [this] { timerUpdate(); });
    if (!p.analysisHeldUntilTick) stopWindFunction = 0;
}

void BezierView::showTheWindow(platform::Window* window) {
    if (!window) return;
    if (!window->isVisible()) window->setFrame(window->frame());
    window->makeKeyAndOrderFront();
}

void BezierView::showBSWindow() { showTheWindow(BSWindow); }

void BezierView::setTheXWindow(platform::Window* window, int sw) {
    if (window) window->setContentSize({sw != 0 ? 639.0 : 789.0, 650.0});
}

void BezierView::putMainScreenWidth(int width) { *profile_->screenWidth = width; }

int BezierView::getMainScreenWidth() const { return *profile_->screenWidth; }

void BezierView::recordWindowFrame() {
    if (!BSWindow) return;
    const platform::Rect f = BSWindow->frame();
    float* b = profile_->bounds;
    b[0] = static_cast<float>(f.origin.x);
    b[1] = static_cast<float>(f.origin.y);
    b[2] = static_cast<float>(f.size.width);
    b[3] = static_cast<float>(f.size.height);
}

void BezierView::windowDidMove() {
    recordWindowFrame();
    const float* b = profile_->bounds;
    platform::logf("width:%d height:%d origin.x:%d origin.y:%d \n", static_cast<int>(b[2]),
                   static_cast<int>(b[3]), static_cast<int>(b[0]), static_cast<int>(b[1]));
}

void BezierView::windowDidResize() { recordWindowFrame(); }

void BezierView::windowWillClose() {
    recordWindowFrame();
    if (profile_->windowOpen) *profile_->windowOpen = 0;
    tearDown();
}

void BezierView::windowDidBecomeKey() { platform::logText("windowDidBecomeKey: "); }

void BezierView::windowDidBecomeMain() {
    platform::logText("windowDidBecomeMain: ");
    *profile_->thisIsMain = 1;
}

void BezierView::windowDidUpdate() {
    if (*profile_->needsUpdate == 0) return;
    *profile_->needsUpdate = 0;
    setReloadSW(1);
}

void BezierView::BSMixerWindowX() { closeXWindow(); }

void BezierView::closeXWindow() { closeTheWindow(BSWindow); }

void BezierView::closeTheWindow(platform::Window* window) {
    if (window && window->isOpen()) window->close();
}

void BezierView::tearDown() {
    if (tornDown_) return;
    tornDown_ = true;
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    if (timer) timer->invalidate();
    timer.reset();
    if (BSWindow) {
        BSWindow->didMove = nullptr;
        BSWindow->didResize = nullptr;
        BSWindow->didBecomeKey = nullptr;
    }
}

// [speech] -------------------------------------------------------------------------------

void BezierView::OpenSpeech(platform::Control*) { SetOpenSpeech(1); }

void BezierView::SetOpenSpeech(int) {
    const BezierProfile& p = *profile_;
    for (int n = 1; n <= kBSStates; ++n) {
        if (p.speechWindowOpen[n] != 0) continue;
        const std::string file = "MainMenuSpeechBS" + std::to_string(n) + p.speechSuffix;
        if (!platform::loadNibNamed(file, *this, "MainMenuSpeech")) break;
        p.speechWindowOpen[n] = 1;
    }
    platform::logf(p.speechTrace, p.speechWindowOpen[8]);
}

void BezierView::RePositionSpeech(platform::Control*) { SetRePositionSpeech(1); }

void BezierView::SetRePositionSpeech(int) {
    const BezierProfile& p = *profile_;
    for (int n = 1; n <= kBSStates; ++n) {
        if (p.speechWindowOpen[n] != 1) continue;
        const std::string script = platform::tellSelf("try\nclose the window \"" +
                                                      std::string(p.speechWindowTitle) + std::to_string(n) +
                                                      "\"\nend try");
        SimpleRunAppleScript(script.c_str());
        p.speechWindowOpen[n] = 0;
    }
}

// [drawing] ------------------------------------------------------------------------------

void BezierPath::addTo(platform::Canvas2D& canvas) const {
    switch (shape) {
        case Shape::none: break;
        case Shape::rect: canvas.addRect(rect); break;
        case Shape::oval: canvas.addEllipseInRect(rect); break;
        case Shape::arc: {
            constexpr double toRadians = std::numbers::pi / 180.0;
            canvas.addArc(0, 0, radius, startDegrees * toRadians, endDegrees * toRadians, false);
            break;
        }
        case Shape::line:
            canvas.moveTo(from.x, from.y);
            canvas.lineTo(to.x, to.y);
            break;
    }
}

void BezierView::setLineColor(platform::Color color) { lineColor = color; }
void BezierView::setFillColor(platform::Color color) { fillColor = color; }
void BezierView::setBackgroundColor(platform::Color color) { backgroundColor = color; }
void BezierView::setPath(const BezierPath& p) { path = p; }
void BezierView::setLineWidth(float width) { lineWidth = std::floor(width); }
void BezierView::setAngle(float degrees) { angle = degrees; }

void BezierView::setZoom(float zoom) { setFrameSize({boundsSize_.width * zoom, boundsSize_.height * zoom}); }

void BezierView::changeLineColor(platform::Control* well) {
    if (auto* w = dynamic_cast<platform::ColorWell*>(well)) setLineColor(w->color());
    redraw();
}

void BezierView::changeFillColor(platform::Control* well) {
    if (auto* w = dynamic_cast<platform::ColorWell*>(well)) setFillColor(w->color());
    redraw();
}

void BezierView::changeBackgroundColor(platform::Control* well) {
    if (auto* w = dynamic_cast<platform::ColorWell*>(well)) setBackgroundColor(w->color());
    redraw();
}

void BezierView::changeLineWidth(platform::Control* slider) {
    if (!slider) return;
    setLineWidth(slider->floatValue());
    if (auto* field = LineWidthField()) field->setIntValue(slider->intValue());
    redraw();
}

void BezierView::changeAngleSlider(platform::Control* slider) {
    if (!slider) return;
    setAngle(slider->floatValue());
    if (auto* field = angleField()) field->setIntValue(slider->intValue());
    redraw();
}

void BezierView::changeZoomSlider(platform::Control* slider) {
    if (!slider) return;
    setZoom(slider->floatValue());
    if (auto* field = zoomField()) field->setIntValue(slider->intValue());
    if (superview()) superview()->setNeedsDisplay();
    redraw();
}

void BezierView::setPathType(platform::Control* matrix) {
    if (matrix) pathType = matrix->intValue();
    redraw();
}

void BezierView::setCapStyle(platform::Control* matrix) {
    if (matrix) capStyle = matrix->intValue();
    redraw();
}

void BezierView::setFilled(platform::Control* box) {
    if (box) filled = box->intValue() != 0;
    redraw();
}

void BezierView::changeLineType(platform::Control* matrix) {
    switch (matrix ? matrix->intValue() : -1) {
        case 0: dashCount = 0; break;
        case 1:
            dashCount = 2;
            dashArray[0] = 5, dashArray[1] = 5;
            break;
        case 2:
            dashCount = 3;
            dashArray[0] = 8, dashArray[1] = 3, dashArray[2] = 8;
            break;
        case 3:
            dashCount = 3;
            dashArray[0] = 9, dashArray[1] = 6, dashArray[2] = 3;
            break;
        default: break;
    }
    redraw();
}

void BezierView::drawRect(platform::Canvas2D& canvas, platform::Rect) {
    const platform::Rect b = drawingBounds();
    const double m = std::min(b.origin.x + b.size.width, b.origin.y + b.size.height);
    canvas.setFillColor(backgroundColor);
    canvas.fillRect(b);
    canvas.setStrokeColor(lineColor);

    using Shape = BezierPath::Shape;
    switch (pathType) {
        case 0: {
            const double side = (m - 40.0) / std::sqrt(2.0);
            path = BezierPath{};
            path.shape = Shape::rect;
            path.rect = {{-side / 2, -side / 2}, {side, side}};
            break;
        }
        case 1:
            path = BezierPath{};
            path.shape = Shape::oval;
            path.rect = {{-(m - 40) / 2, -(m - 40) / 2}, {m - 40, m - 40}};
            break;
        case 2:
            path = BezierPath{};
            path.shape = Shape::arc;
            path.radius = m / 2 - 20;
            path.startDegrees = 0;
            path.endDegrees = 45;
            break;
        case 3:
            path = BezierPath{};
            path.shape = Shape::line;
            path.from = {-(m - 40) / 2, 0};
            path.to = {(m - 40) / 2, 0};
            break;
        default: break;
    }
    switch (capStyle) {
        case 0: path.cap = platform::LineCap::Butt; break;
        case 1: path.cap = platform::LineCap::Square; break;
        case 2: path.cap = platform::LineCap::Round; break;
        default: break;
    }
    if (dashCount != 0) {
        const int count = std::clamp(static_cast<int>(dashCount), 0, 3);
        path.dash.assign(dashArray, dashArray + count);
    }
    path.lineWidth = lineWidth;

    canvas.saveGState();
    canvas.translate((b.origin.x + b.size.width) / 2, (b.origin.y + b.size.height) / 2);
    canvas.rotate(angle * std::numbers::pi / 180.0);
    canvas.setLineWidth(path.lineWidth);
    canvas.setLineCap(path.cap);
    canvas.setLineDash(0, path.dash);
    canvas.beginPath();
    path.addTo(canvas);
    canvas.strokePath();
    if (filled) {
        canvas.setFillColor(fillColor);
        canvas.beginPath();
        path.addTo(canvas);
        canvas.fillPath();
    }
    canvas.restoreGState();
}

bool BezierView::renderContent(platform::ImageRGBA& out) {
    const int w = static_cast<int>(std::lround(frame().size.width));
    const int h = static_cast<int>(std::lround(frame().size.height));
    if (w <= 0 || h <= 0 || boundsSize_.width <= 0 || boundsSize_.height <= 0) return false;
    platform::Canvas2D canvas(w, h);
    if (!canvas.isValid()) return false;
    // A zoom scales the drawing coordinates up to the frame.
    canvas.scale(frame().size.width / boundsSize_.width, frame().size.height / boundsSize_.height);
    drawRect(canvas, drawingBounds());
    out = canvas.image();
    setNeedsDisplay(false);
    return true;
}
