#include "platform/appkit/view.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "platform/appkit/window.h"

namespace platform {

// ---- View ------------------------------------------------------------------------------

View::View(Rect frame) : frame_(frame) {}

View::~View() {
    if (window_) window_->viewRemoved(this);
}

void View::setFrame(Rect frame) {
    if (frame == frame_) return;
    frame_ = frame;
    needsDisplay_ = true;
    frameChanged();
}

View* View::addSubview(std::unique_ptr<View> view) {
    if (!view) return nullptr;
    View* raw = view.get();
    raw->superview_ = this;
    subviews_.push_back(std::move(view));
    raw->setWindow(window_);
    return raw;
}

std::unique_ptr<View> View::removeFromSuperview() {
    if (!superview_) return nullptr;
    auto& siblings = superview_->subviews_;
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
        if (it->get() == this) {
            std::unique_ptr<View> self = std::move(*it);
            siblings.erase(it);
            superview_ = nullptr;
            setWindow(nullptr);
            return self;
        }
    }
    return nullptr;
}

void View::setWindow(Window* window) {
    if (window_ == window) return;
    if (window_) window_->viewRemoved(this);
    window_ = window;
    for (auto& sub : subviews_) sub->setWindow(window);
    viewDidMoveToWindow();
}

View* View::viewWithTag(int tag) {
    if (tag_ == tag) return this;
    for (auto& sub : subviews_)
        if (View* v = sub->viewWithTag(tag)) return v;
    return nullptr;
}

View* View::viewWithIdentifier(std::string_view identifier) {
    if (identifier_ == identifier) return this;
    for (auto& sub : subviews_)
        if (View* v = sub->viewWithIdentifier(identifier)) return v;
    return nullptr;
}

namespace {
// A point in a view's unflipped coordinates (origin bottom left) to window coordinates.
Point unflippedToWindow(const View* v, Point q) {
    while (v->superview()) {
        const View* s = v->superview();
        Rect f = v->frame();
        if (s->isFlipped())
            q = {q.x + f.origin.x, s->frame().size.height - (f.origin.y + f.size.height) + q.y};
        else
            q = {q.x + f.origin.x, q.y + f.origin.y};
        v = s;
    }
    return q;
}
}  // namespace

Point View::convertToWindow(Point p) const {
    if (isFlipped()) p.y = frame_.size.height - p.y;
    return unflippedToWindow(this, p);
}

Point View::convertFromWindow(Point p) const {
    Point origin = unflippedToWindow(this, {0, 0});
    Point local{p.x - origin.x, p.y - origin.y};
    if (isFlipped()) local.y = frame_.size.height - local.y;
    return local;
}

Rect View::frameInWindow() const { return {unflippedToWindow(this, {0, 0}), frame_.size}; }

View* View::hitTest(Point windowPoint) {
    if (hidden_ || !frameInWindow().contains(windowPoint)) return nullptr;
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it)
        if (View* hit = (*it)->hitTest(windowPoint)) return hit;
    return this;
}

void View::mouseDown(const Event& e) {
    if (superview_) superview_->mouseDown(e);
}
void View::mouseDragged(const Event& e) {
    if (superview_) superview_->mouseDragged(e);
}
void View::mouseUp(const Event& e) {
    if (superview_) superview_->mouseUp(e);
}
void View::rightMouseDown(const Event& e) {
    if (superview_) superview_->rightMouseDown(e);
}
void View::rightMouseDragged(const Event& e) {
    if (superview_) superview_->rightMouseDragged(e);
}
void View::rightMouseUp(const Event& e) {
    if (superview_) superview_->rightMouseUp(e);
}
void View::otherMouseDown(const Event& e) {
    if (superview_) superview_->otherMouseDown(e);
}
void View::otherMouseDragged(const Event& e) {
    if (superview_) superview_->otherMouseDragged(e);
}
void View::otherMouseUp(const Event& e) {
    if (superview_) superview_->otherMouseUp(e);
}
void View::scrollWheel(const Event& e) {
    if (superview_) superview_->scrollWheel(e);
}
void View::keyDown(const Event& e) {
    if (superview_) superview_->keyDown(e);
}
void View::keyUp(const Event& e) {
    if (superview_) superview_->keyUp(e);
}
void View::flagsChanged(const Event& e) {
    if (superview_) superview_->flagsChanged(e);
}

// ---- Control ---------------------------------------------------------------------------

bool Control::sendAction() {
    if (!enabled_ || !action_) return false;
    // The action may replace itself (or the control's owner may rebuild the window), so
    // run a copy.
    Action action = action_;
    action(this);
    return true;
}

void Control::performClick() { sendAction(); }

void Control::setDoubleValue(double value) {
    double v = constrain(value);
    if (v != value_ || std::isnan(v) != std::isnan(value_)) setNeedsDisplay();
    value_ = v;
}

void Control::setFloatValue(float value) {
    // Through the float's shortest text, so 0.1f reads back as 0.1 and not 0.100000001.
    double d = value;
    std::string text = formatNumber(value);
    std::from_chars(text.data(), text.data() + text.size(), d);
    setDoubleValue(d);
}

int Control::intValue() const {
    double v = doubleValue();
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

std::string Control::stringValue() const { return formatNumber(doubleValue()); }

void Control::setStringValue(std::string_view text) { setDoubleValue(parseDoubleValue(text)); }

// ---- Numbers and text ------------------------------------------------------------------

namespace {
// Fixed notation, never an exponent: a field shows 1000000 and 0.00001 as people write
// them. The buffer holds the longest such text (a denormal's 300-odd places).
template <class T>
std::string fixedText(T value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    char buf[400];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}
}  // namespace

std::string formatNumber(double value) { return fixedText(value); }
std::string formatNumber(float value) { return fixedText(value); }

namespace {
size_t skipBlanks(std::string_view t) {
    size_t i = 0;
    while (i < t.size() && std::isspace(static_cast<unsigned char>(t[i]))) ++i;
    return i;
}
}  // namespace

int parseIntValue(std::string_view t) {
    size_t i = skipBlanks(t);
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    long long v = 0;
    for (; i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])); ++i) {
        v = v * 10 + (t[i] - '0');
        if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) v = -v;
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

double parseDoubleValue(std::string_view t) {
    size_t i = skipBlanks(t);
    size_t start = i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    size_t digits = 0;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++digits;
    }
    if (digits == 0) return 0;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        size_t j = i + 1;
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
        if (j < t.size() && std::isdigit(static_cast<unsigned char>(t[j]))) {
            while (j < t.size() && std::isdigit(static_cast<unsigned char>(t[j]))) ++j;
            i = j;
        }
    }
    std::string number(t.substr(start, i - start));
    if (!number.empty() && number[0] == '+') number.erase(0, 1);
    return std::strtod(number.c_str(), nullptr);
}

}  // namespace platform
