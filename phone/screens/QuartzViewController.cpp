#include "phone/screens/QuartzViewController.h"

#include <algorithm>

#include "phone/screens/BrainMesh.h"
#include "phone/core/globals.h"
#include "phone/runtime/window.h"
#include "platform/foundation/notification.h"

namespace pulvane {

const char* const kNeedUpdateDrawRectNotification = "needUpdateDrawRectNotification";

// ---- The view ------------------------------------------------------------------------------

QuartzView::~QuartzView() {
    if (observing_) platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void QuartzView::drawRect(phone::Canvas2D& canvas, phone::Rect bounds) {
    // Registered once, when the view first draws.
    if (!observing_) {
        observing_ = true;
        platform::NotificationCenter::defaultCenter().addObserver(
            this, kNeedUpdateDrawRectNotification, [this](const platform::Notification&) { needUpdateDrawRect(); });
    }
    if (!delegate_) return;
    // A view draws into its own bounds only (the picture's background is larger than the view).
    canvas.saveGState();
    canvas.beginPath();
    canvas.addRect(bounds);
    canvas.clip();
    delegate_->drawView(*this, canvas, bounds);
    canvas.restoreGState();
}

void QuartzView::needUpdateDrawRect() {
    if (timerUpdateUpdate != 1) return;
    setNeedsDisplay();
    ++redrawRequests_;
    timerUpdateUpdate = 0;
}

// ---- The controller -------------------------------------------------------------------------

namespace {
// The screen's view: the drawing view fills it whatever size the navigation gives it.
class QuartzContainer : public phone::View {
  public:
    using View::View;
    void layoutSubviews() override {
        for (const auto& v : subviews()) v->setFrame(bounds());
    }
};
}  // namespace

QuartzViewController::QuartzViewController(std::string title) {
    setTitle(std::move(title));
    quartzView_ = phone::make<QuartzView>();
}

QuartzViewController::~QuartzViewController() {
    stopTimer();
    if (quartzView_) quartzView_->setDelegate(nullptr);
}

std::shared_ptr<QuartzViewController> QuartzViewController::brainRhythm() {
    auto screen = std::make_shared<QuartzViewController>("Brain Rhythm");
    screen->setQuartzViewDelegate(std::make_unique<RectDrawing>());
    return screen;
}

std::shared_ptr<QuartzViewController> QuartzViewController::lines() {
    auto screen = std::make_shared<QuartzViewController>("Lines");
    screen->setQuartzViewDelegate(std::make_unique<LineDrawing>());
    return screen;
}

void QuartzViewController::setQuartzViewDelegate(std::unique_ptr<QuartzViewDelegate> drawing) {
    drawing_ = std::move(drawing);
    quartzView_->setDelegate(drawing_.get());
}

void QuartzViewController::loadView() {
    auto container = phone::make<QuartzContainer>(phone::Screen::main().applicationFrame());
    container->setBackgroundColor(phone::Color::black());
    quartzView_->setFrame(container->bounds());
    container->addSubview(quartzView_);
    setView(container);
}

void QuartzViewController::viewWillAppear(bool) {
    if (auto* nav = navigationController()) nav->navigationBar()->setBarStyle(barStyle);
    phone::Screen::main().setStatusBarStyle(statusStyle);
    startTimer();
}

void QuartzViewController::viewWillDisappear(bool) {
    stopTimer();
    if (auto* nav = navigationController()) nav->navigationBar()->setBarStyle(phone::BarStyle::Default);
    phone::Screen::main().setStatusBarStyle(phone::Screen::StatusBarStyle::Default);
}

void QuartzViewController::startTimer() {
    if (timerX_) return;
    timerX_ = platform::RunLoop::main().scheduleTimer(0.1, true, [this] { timerUpdateX(); });
}

void QuartzViewController::stopTimer() {
    if (!timerX_) return;
    timerX_->invalidate();
    timerX_.reset();
}

void QuartzViewController::timerUpdateX() {
    quartzView_->timerUpdateUpdate = 1;
    platform::NotificationCenter::defaultCenter().post(kNeedUpdateDrawRectNotification, this);
}

// ---- The drawings -----------------------------------------------------------------------------

double RectDrawing::barLength(uint8_t v, double m) { return v * 100.0 / (m == 0 ? 0.1 : m); }

void RectDrawing::drawView(QuartzView&, phone::Canvas2D& c, phone::Rect) {
    double m = 0;
    for (uint8_t b : bYb) m = std::max(m, static_cast<double>(b));
    auto w = [m](int index) { return barLength(bYb[index], m); };

    c.setRGBFillColor(0.0067, 0.0079, 1.0, 1);
    c.fillRect(phone::CGRectMake(0, 0, 350, 500));
    c.setRGBFillColor(0, 0, 0, 1);
    for (int k = 0; k < 8; ++k) c.fillRect(phone::CGRectMake(53, 21 + 42 * k, 218, 36.8));
    static constexpr double kGreens[8] = {1.0, 0.9, 0.8, 0.7, 0.6, 0.5, 0.4, 0.4};
    for (int k = 0; k < 8; ++k) {
        c.setRGBFillColor(0, kGreens[k], 0, 1);
        c.fillRect(phone::CGRectMake(49, 17 + 42 * k, 218, 36.8));
    }
    c.setRGBFillColor(0, 0, 0, 1);
    for (int i = 0; i < 32; ++i) c.fillRect(phone::CGRectMake(164, 24 + 10 * i, w(63 - i), 8));
    for (int i = 0; i < 32; ++i) c.fillRect(phone::CGRectMake(154 - w(31 - i), 24 + 10 * i, w(31 - i), 8));
    auto barColour = [&c](int i) {
        const float* e = difambAXNb[255 - 8 * i];
        c.setRGBFillColor(e[0], e[1], e[2], 1);
    };
    for (int i = 0; i < 32; ++i) {
        barColour(i);
        c.fillRect(phone::CGRectMake(160, 20 + 10 * i, w(63 - i), 8));
    }
    for (int i = 0; i < 32; ++i) {
        barColour(i);
        c.fillRect(phone::CGRectMake(150 - w(31 - i), 20 + 10 * i, w(31 - i), 8));
    }
}

void LineDrawing::drawView(QuartzView&, phone::Canvas2D& c, phone::Rect) {
    c.setRGBStrokeColor(1, 1, 1, 1);
    c.setLineWidth(2);
    c.strokeLine(10, 30, 310, 30);
    c.beginPath();
    c.moveTo(10, 90);
    for (const auto& [x, y] : {std::pair{70, 60}, {130, 90}, {190, 60}, {250, 90}, {310, 60}}) c.lineTo(x, y);
    c.strokePath();
    c.strokeLine(10, 150, 70, 120);
    c.strokeLine(130, 150, 190, 120);
    c.strokeLine(250, 150, 310, 120);
}

}  // namespace pulvane
