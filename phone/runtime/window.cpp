#include "phone/runtime/window.h"

#include <algorithm>
#include <cmath>

#include "phone/runtime/text.h"
#include "platform/foundation/runloop.h"

namespace phone {

// ---- Window -------------------------------------------------------------------------------

Window::Window(Rect frame) : View(frame) { moveToWindow(this); }

Window::~Window() {
    Screen& s = Screen::main();
    if (s.key_ == this) s.key_ = nullptr;
}

void Window::makeKeyAndVisible() {
    setHidden(false);
    Screen::main().show(std::static_pointer_cast<Window>(shared_from_this()));
}

bool Window::isKeyWindow() const { return Screen::main().keyWindow() == this; }

bool Window::isVisible() const {
    const auto ws = Screen::main().windows();
    return !isHidden() && std::find(ws.begin(), ws.end(), this) != ws.end();
}

void Window::removeFromSuperview() {
    if (superview()) {
        View::removeFromSuperview();
        return;
    }
    Screen::main().hide(this);
}

void Window::layoutSubviews() {}

// ---- Screen -------------------------------------------------------------------------------

Screen& Screen::main() {
    // Never destroyed: windows and delegates torn down at exit still ask it.
    static Screen& screen = *new Screen;
    return screen;
}

Rect Screen::applicationFrame() const {
    const double top = statusBarHidden_ ? 0 : kStatusBarHeight;
    return {{0, top}, {kWidth, kHeight - top}};
}

std::vector<Window*> Screen::windows() const {
    std::vector<Window*> out;
    for (auto& w : windows_) out.push_back(w.get());
    return out;
}

std::vector<AlertView*> Screen::alerts() const {
    std::vector<AlertView*> out;
    for (auto& a : alerts_) out.push_back(a.get());
    return out;
}

AlertView* Screen::topAlert() const { return alerts_.empty() ? nullptr : alerts_.back().get(); }

void Screen::show(const std::shared_ptr<Window>& window) {
    auto it = std::find(windows_.begin(), windows_.end(), window);
    if (it != windows_.end()) windows_.erase(it);
    windows_.push_back(window);
    key_ = window.get();
}

void Screen::hide(Window* window) {
    auto it = std::find_if(windows_.begin(), windows_.end(), [window](auto& w) { return w.get() == window; });
    if (it == windows_.end()) return;
    std::shared_ptr<Window> keep = *it;
    windows_.erase(it);
    forgetView(window);
    if (key_ == window) key_ = windows_.empty() ? nullptr : windows_.back().get();
}

void Screen::forgetView(View* view) {
    for (auto& a : touches_)
        if (auto t = a.view.lock(); t && t->isDescendantOfView(view)) a.view.reset();
    if (auto* v = dynamic_cast<View*>(focus_); v && v->isDescendantOfView(view)) {
        Responder* r = focus_;
        focus_ = nullptr;
        r->focusTaken();
    }
}

void Screen::showAlert(const std::shared_ptr<AlertView>& alert) {
    alerts_.push_back(alert);
    history_.push_back({alert->title(), alert->message(), alert->buttons()});
}

void Screen::hideAlert(AlertView* alert) {
    auto it = std::find_if(alerts_.begin(), alerts_.end(), [alert](auto& a) { return a.get() == alert; });
    if (it == alerts_.end()) return;
    std::shared_ptr<AlertView> keep = *it;
    alerts_.erase(it);
    forgetView(alert);
}

View* Screen::viewAt(Point p) {
    if (!alerts_.empty()) {
        AlertView& a = *alerts_.back();
        return a.hitTest(a.convertFromScreen(p));
    }
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
        Window& w = **it;
        if (w.isHidden()) continue;
        if (View* v = w.hitTest(w.convertFromScreen(p))) return v;
    }
    return nullptr;
}

void Screen::touch(Point p, TouchPhase phase) { touch(0, p, phase); }

void Screen::touch(int finger, Point p, TouchPhase phase) {
    const double now = platform::RunLoop::main().clock().now();
    auto active = std::find_if(touches_.begin(), touches_.end(), [finger](auto& a) { return a.touch.finger == finger; });
    if (phase == TouchPhase::Began) {
        // A touch of this finger still under way when a new one begins ends as cancelled.
        if (active != touches_.end()) {
            ActiveTouch old = *active;
            touches_.erase(active);
            if (auto v = old.view.lock()) {
                old.touch.phase = TouchPhase::Cancelled;
                v->touchesCancelled(old.touch);
            }
        }
        View* hit = viewAt(p);
        Touch t;
        t.finger = finger;
        t.phase = TouchPhase::Began;
        t.location = t.previousLocation = p;
        t.timestamp = now;
        const bool near = std::hypot(p.x - lastTapAt_.x, p.y - lastTapAt_.y) <= kMultiTapDistance;
        t.tapCount = now - lastTapTime_ <= kMultiTapInterval && near ? lastTapCount_ + 1 : 1;
        // A view that takes one touch at a time ignores a second finger landing on it.
        if (hit && !hit->isMultipleTouchEnabled())
            for (auto& a : touches_)
                if (a.view.lock().get() == hit) hit = nullptr;
        t.view = hit;
        touches_.push_back({t, hit ? hit->weak_from_this() : std::weak_ptr<View>()});
        if (hit) hit->touchesBegan(t);
        if (touchObserver) touchObserver(t);
        return;
    }
    if (active == touches_.end()) return;
    Touch& t = active->touch;
    t.previousLocation = t.location;
    t.location = p;
    t.phase = phase;
    t.timestamp = now;
    std::shared_ptr<View> v = active->view.lock();
    const Touch copy = t;
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        touches_.erase(active);
        if (phase == TouchPhase::Ended) {
            lastTapAt_ = p;
            lastTapTime_ = now;
            lastTapCount_ = copy.tapCount;
        }
    }
    if (v) {
        if (phase == TouchPhase::Moved || phase == TouchPhase::Stationary)
            v->touchesMoved(copy);
        else if (phase == TouchPhase::Ended)
            v->touchesEnded(copy);
        else
            v->touchesCancelled(copy);
    }
    if (touchObserver) touchObserver(copy);
}

void Screen::tap(Point p) {
    touch(p, TouchPhase::Began);
    touch(p, TouchPhase::Ended);
}

void Screen::setFocus(Responder* responder) {
    if (focus_ == responder) return;
    Responder* old = focus_;
    focus_ = responder;
    if (old) old->focusTaken();
}

void Screen::typeText(std::string_view text) {
    if (focus_) focus_->insertText(text);
}

void Screen::pressReturn() {
    if (focus_) focus_->returnKey();
}

void Screen::paintStatusBar(Canvas2D& canvas) {
    if (statusBarHidden_) return;
    canvas.setFillColor(statusBarStyle_ == StatusBarStyle::Default ? Color{0.1, 0.1, 0.1, 1} : Color::black());
    canvas.fillRect({{0, 0}, {kWidth, kStatusBarHeight}});
    const Font font = Font::boldSystemFontOfSize(12);
    drawTextInRect(canvas, "Pulvane", font, Color::white(), {{6, 0}, {100, kStatusBarHeight}}, TextAlignment::Left);
    if (networkActivity_) {
        // The activity indicator: a ring of ticks beside the carrier's name.
        canvas.setStrokeColor(Color::white());
        canvas.setLineWidth(1.5);
        for (int k = 0; k < 8; ++k) {
            const double a = k * M_PI / 4;
            canvas.strokeLine(66 + 3 * std::cos(a), 10 + 3 * std::sin(a), 66 + 6 * std::cos(a), 10 + 6 * std::sin(a));
        }
    }
    drawTextInRect(canvas, "12:00", font, Color::white(), {{0, 0}, {kWidth, kStatusBarHeight}},
                   TextAlignment::Center);
    // The battery: a full outline with its knob.
    canvas.setStrokeColor(Color::white());
    canvas.setLineWidth(1);
    canvas.strokeRect({{kWidth - 30.5, 5.5}, {22, 10}});
    canvas.setFillColor(Color::white());
    canvas.fillRect({{kWidth - 28, 8}, {17, 5}});
    canvas.fillRect({{kWidth - 8, 8}, {2, 5}});
}

platform::ImageRGBA Screen::paint(double scale) {
    const int w = static_cast<int>(std::lround(kWidth * scale));
    const int h = static_cast<int>(std::lround(kHeight * scale));
    Canvas2D canvas(w, h, platform::Origin::TopLeft);
    canvas.scale(scale, scale);
    canvas.setFillColor(Color::black());
    canvas.fillRect(bounds());
    // Copies: layout and painting may change the lists.
    const auto windows = windows_;
    for (auto& win : windows) {
        if (win->isHidden()) continue;
        win->layoutIfNeeded();
        canvas.saveGState();
        canvas.translate(win->frame().origin.x, win->frame().origin.y);
        win->paint(canvas);
        canvas.restoreGState();
    }
    paintStatusBar(canvas);
    const auto alerts = alerts_;
    if (!alerts.empty()) {
        canvas.setFillColor({0, 0, 0, 0.45});
        canvas.fillRect(bounds());
    }
    for (auto& a : alerts) {
        a->setFrame(bounds());
        a->layoutIfNeeded();
        a->paint(canvas);
    }
    platform::ImageRGBA image = canvas.image();
    for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
    return image;
}

bool Screen::writePNG(const std::string& path, double scale) { return platform::writePNG(paint(scale), path); }

void Screen::reset() {
    const auto alerts = alerts_;
    for (auto& a : alerts) hideAlert(a.get());
    windows_.clear();
    alerts_.clear();
    history_.clear();
    key_ = nullptr;
    focus_ = nullptr;
    touches_.clear();
    lastTapTime_ = -1e9;
    lastTapCount_ = 0;
    statusBarHidden_ = false;
    statusBarStyle_ = StatusBarStyle::Default;
    networkActivity_ = false;
    touchObserver = nullptr;
}

// ---- AlertView ----------------------------------------------------------------------------

namespace {
constexpr double kAlertWidth = 284;
constexpr double kButtonHeight = 43;
const Font kAlertTitleFont = Font::boldSystemFontOfSize(18);
const Font kAlertMessageFont = Font::systemFontOfSize(16);
const Font kAlertButtonFont = Font::boldSystemFontOfSize(17);
}  // namespace

AlertView::AlertView(std::string title, std::string message, AlertViewDelegate* delegate,
                     std::string cancelButtonTitle, std::vector<std::string> otherButtonTitles)
    : title_(std::move(title)), message_(std::move(message)), delegate_(delegate) {
    if (!cancelButtonTitle.empty()) {
        buttons_.push_back(std::move(cancelButtonTitle));
        hasCancel_ = true;
    }
    for (auto& b : otherButtonTitles) buttons_.push_back(std::move(b));
    setOpaque(false);
}

void AlertView::show() {
    if (visible_) return;
    visible_ = true;
    setFrame(Screen::main().bounds());
    Screen::main().showAlert(std::static_pointer_cast<AlertView>(shared_from_this()));
}

void AlertView::dismissWithClickedButtonIndex(int index, bool) {
    if (!visible_) return;
    visible_ = false;
    // Kept alive through the delegate's answer, which may show new alerts.
    std::shared_ptr<AlertView> keep = std::static_pointer_cast<AlertView>(shared_from_this());
    Screen::main().hideAlert(this);
    if (delegate_) delegate_->alertView_clickedButtonAtIndex(*this, index);
    if (onClicked) onClicked(*this, index);
}

bool AlertView::tapButtonTitled(std::string_view title) {
    for (size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i] == title) {
            dismissWithClickedButtonIndex(static_cast<int>(i));
            return true;
        }
    return false;
}

void AlertView::layoutSubviews() {
    const double textWidth = kAlertWidth - 24;
    double h = 16;
    h += static_cast<double>(wrapLines(title_, kAlertTitleFont, textWidth).size()) * textSize("X", kAlertTitleFont).height;
    if (!message_.empty())
        h += 6 + static_cast<double>(wrapLines(message_, kAlertMessageFont, textWidth).size()) *
                     textSize("X", kAlertMessageFont).height;
    h += 14;
    // Two buttons stand side by side, more stand in a column.
    const size_t n = std::max<size_t>(buttons_.size(), 1);
    h += (n == 2 ? 1 : static_cast<double>(n)) * (kButtonHeight + 8) + 8;
    box_ = {{(Screen::kWidth - kAlertWidth) / 2, std::max(24.0, (Screen::kHeight - h) / 2)}, {kAlertWidth, h}};
}

Rect AlertView::buttonFrame(int index) const {
    const size_t n = buttons_.size();
    if (index < 0 || static_cast<size_t>(index) >= n) return {};
    const double inner = kAlertWidth - 24;
    const double bottom = box_.maxY() - 8;
    if (n == 2) {
        const double w = (inner - 8) / 2;
        return {{box_.origin.x + 12 + index * (w + 8), bottom - kButtonHeight}, {w, kButtonHeight}};
    }
    const double y = bottom - static_cast<double>(n - static_cast<size_t>(index)) * (kButtonHeight + 8) + 8;
    return {{box_.origin.x + 12, y}, {inner, kButtonHeight}};
}

void AlertView::drawRect(Canvas2D& canvas, Rect) {
    canvas.setFillColor({0.05, 0.12, 0.32, 0.92});
    canvas.beginPath();
    canvas.addRoundedRect(box_, 10);
    canvas.fillPath();
    canvas.setStrokeColor({1, 1, 1, 0.8});
    canvas.setLineWidth(2);
    canvas.beginPath();
    canvas.addRoundedRect(box_, 10);
    canvas.strokePath();
    const double textWidth = kAlertWidth - 24;
    double y = box_.origin.y + 16;
    for (const std::string& line : wrapLines(title_, kAlertTitleFont, textWidth)) {
        const Size s = textSize(line, kAlertTitleFont);
        drawText(canvas, line, kAlertTitleFont, Color::white(), box_.midX() - s.width / 2, y);
        y += s.height;
    }
    if (!message_.empty()) {
        y += 6;
        for (const std::string& line : wrapLines(message_, kAlertMessageFont, textWidth)) {
            const Size s = textSize(line, kAlertMessageFont);
            drawText(canvas, line, kAlertMessageFont, Color::white(), box_.midX() - s.width / 2, y);
            y += s.height;
        }
    }
    for (int i = 0; i < numberOfButtons(); ++i) {
        const Rect b = buttonFrame(i);
        canvas.setFillColor(i == pressed_ ? Color{0.4, 0.5, 0.7, 1} : Color{1, 1, 1, 0.22});
        canvas.beginPath();
        canvas.addRoundedRect(b, 6);
        canvas.fillPath();
        drawTextInRect(canvas, buttons_[static_cast<size_t>(i)], kAlertButtonFont, Color::white(), b,
                       TextAlignment::Center);
    }
}

void AlertView::touchesBegan(const Touch& t) {
    pressed_ = -1;
    const Point p = t.locationInView(this);
    for (int i = 0; i < numberOfButtons(); ++i)
        if (buttonFrame(i).contains(p)) pressed_ = i;
}

void AlertView::touchesEnded(const Touch& t) {
    const Point p = t.locationInView(this);
    const int pressed = pressed_;
    pressed_ = -1;
    if (pressed >= 0 && buttonFrame(pressed).contains(p)) dismissWithClickedButtonIndex(pressed);
}

}  // namespace phone
