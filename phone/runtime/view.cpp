#include "phone/runtime/view.h"

#include <algorithm>
#include <cmath>

#include "phone/runtime/window.h"
#include "platform/foundation/runloop.h"

namespace phone {

Rect CGRectInset(Rect r, double dx, double dy) {
    return {{r.origin.x + dx, r.origin.y + dy}, {r.size.width - 2 * dx, r.size.height - 2 * dy}};
}

Rect CGRectOffset(Rect r, double dx, double dy) { return {{r.origin.x + dx, r.origin.y + dy}, r.size}; }

std::string NSLocalizedString(std::string_view key) { return std::string(key); }

Point Touch::locationInView(const View* v) const { return v ? v->convertFromScreen(location) : location; }

Point Touch::previousLocationInView(const View* v) const {
    return v ? v->convertFromScreen(previousLocation) : previousLocation;
}

View::View(Rect frame) : frame_(frame) {}

View::~View() {
    for (auto& child : subviews_) {
        child->superview_ = nullptr;
        child->moveToWindow(nullptr);
    }
}

void View::setFrame(Rect frame) {
    const Size old = frame_.size;
    frame_ = frame;
    if (old != frame.size) frameChanged(old);
}

void View::frameChanged(Size) {
    needsLayout_ = true;
    needsDisplay_ = true;
}

Size View::sizeThatFits(Size) const { return frame_.size; }

void View::sizeToFit() { setFrame({frame_.origin, sizeThatFits(frame_.size)}); }

void View::addSubview(std::shared_ptr<View> view) { insertSubviewAtIndex(std::move(view), subviews_.size()); }

void View::insertSubviewAtIndex(std::shared_ptr<View> view, size_t index) {
    if (!view || view.get() == this) return;
    // Moving within the same superview keeps the view alive through the re-insertion.
    std::shared_ptr<View> keep = view;
    if (view->superview_ == this) {
        auto it = std::find(subviews_.begin(), subviews_.end(), view);
        const size_t old = static_cast<size_t>(it - subviews_.begin());
        subviews_.erase(it);
        if (index > old) --index;
    } else {
        view->removeFromSuperview();
    }
    index = std::min(index, subviews_.size());
    subviews_.insert(subviews_.begin() + static_cast<long>(index), keep);
    keep->superview_ = this;
    keep->didMoveToSuperview();
    keep->moveToWindow(window());
    needsLayout_ = true;
}

void View::detachChild(View* child) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [child](const auto& v) { return v.get() == child; });
    if (it == subviews_.end()) return;
    std::shared_ptr<View> keep = *it;  // lives until the end of this call at least
    subviews_.erase(it);
    keep->superview_ = nullptr;
    keep->moveToWindow(nullptr);
    keep->didMoveToSuperview();
}

void View::removeFromSuperview() {
    if (superview_) superview_->detachChild(this);
}

void View::moveToWindow(Window* window) {
    if (window_ == window) return;
    window_ = window;
    for (auto& child : subviews_) child->moveToWindow(window);
    didMoveToWindow();
}

Window* View::window() const { return window_; }

void View::bringSubviewToFront(View* view) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [view](const auto& v) { return v.get() == view; });
    if (it == subviews_.end()) return;
    std::shared_ptr<View> keep = *it;
    subviews_.erase(it);
    subviews_.push_back(keep);
}

void View::sendSubviewToBack(View* view) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [view](const auto& v) { return v.get() == view; });
    if (it == subviews_.end()) return;
    std::shared_ptr<View> keep = *it;
    subviews_.erase(it);
    subviews_.insert(subviews_.begin(), keep);
}

bool View::isDescendantOfView(const View* view) const {
    for (const View* v = this; v; v = v->superview_)
        if (v == view) return true;
    return false;
}

View* View::viewWithTag(int tag) {
    if (tag_ == tag) return this;
    for (auto& child : subviews_)
        if (View* v = child->viewWithTag(tag)) return v;
    return nullptr;
}

View* View::viewWithLabel(std::string_view label) {
    if (hidden_) return nullptr;
    if (!label.empty() && labelText() == label) return this;
    for (auto& child : subviews_)
        if (View* v = child->viewWithLabel(label)) return v;
    return nullptr;
}

Point View::convertToScreen(Point p) const {
    for (const View* v = this; v; v = v->superview_) {
        p.x += v->frame_.origin.x;
        p.y += v->frame_.origin.y;
    }
    return p;
}

Point View::convertFromScreen(Point p) const {
    const Point origin = convertToScreen({0, 0});
    return {p.x - origin.x, p.y - origin.y};
}

Point View::convertPointToView(Point p, const View* to) const {
    const Point s = convertToScreen(p);
    return to ? to->convertFromScreen(s) : s;
}

Point View::convertPointFromView(Point p, const View* from) const {
    const Point s = from ? from->convertToScreen(p) : p;
    return convertFromScreen(s);
}

Rect View::convertRectToView(Rect r, const View* to) const { return {convertPointToView(r.origin, to), r.size}; }

Rect View::frameOnScreen() const { return {convertToScreen({0, 0}), frame_.size}; }

bool View::pointInside(Point p) const {
    return p.x >= 0 && p.y >= 0 && p.x < frame_.size.width && p.y < frame_.size.height;
}

View* View::hitTest(Point p) {
    if (hidden_ || !interaction_ || alpha_ < 0.01) return nullptr;
    if (!pointInside(p)) return nullptr;
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        View& child = **it;
        const Point local{p.x - child.frame_.origin.x, p.y - child.frame_.origin.y};
        if (View* hit = child.hitTest(local)) return hit;
    }
    return this;
}

void View::touchesBegan(const Touch& t) {
    if (superview_) superview_->touchesBegan(t);
}
void View::touchesMoved(const Touch& t) {
    if (superview_) superview_->touchesMoved(t);
}
void View::touchesEnded(const Touch& t) {
    if (superview_) superview_->touchesEnded(t);
}
void View::touchesCancelled(const Touch& t) {
    if (superview_) superview_->touchesCancelled(t);
}

void View::layoutIfNeeded() {
    if (needsLayout_) {
        needsLayout_ = false;
        layoutSubviews();
    }
    // A copy: layout may add or remove subviews.
    const auto children = subviews_;
    for (auto& child : children) child->layoutIfNeeded();
}

void View::drawRect(Canvas2D&, Rect) {}

double easeInEaseOut(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

void View::animateFrame(Rect frame, double seconds) {
    if (!(seconds > 0)) {
        frameAnimation_.reset();
        setFrame(frame);
        return;
    }
    const Rect from = presentationFrame();
    setFrame(frame);
    frameAnimation_ = FrameAnimation{from, platform::RunLoop::main().clock().now(), seconds};
    setNeedsDisplay();
}

Rect View::presentationFrame() const {
    if (!frameAnimation_) return frame_;
    const double t = (platform::RunLoop::main().clock().now() - frameAnimation_->start) / frameAnimation_->seconds;
    if (t >= 1) return frame_;
    const double k = easeInEaseOut(t);
    const Rect& a = frameAnimation_->from;
    auto mix = [k](double x, double y) { return x + (y - x) * k; };
    return {{mix(a.origin.x, frame_.origin.x), mix(a.origin.y, frame_.origin.y)},
            {mix(a.size.width, frame_.size.width), mix(a.size.height, frame_.size.height)}};
}

void View::setPaintInPlace(PaintInPlace painter, double until) {
    paintInPlace_ = std::move(painter);
    paintInPlaceUntil_ = until;
    setNeedsDisplay();
}

bool View::hasPaintInPlace() const {
    return paintInPlace_ && platform::RunLoop::main().clock().now() < paintInPlaceUntil_;
}

platform::ImageRGBA View::snapshot() {
    const int w = static_cast<int>(std::ceil(frame_.size.width));
    const int h = static_cast<int>(std::ceil(frame_.size.height));
    if (w <= 0 || h <= 0) return platform::ImageRGBA();
    Canvas2D canvas(w, h, platform::Origin::TopLeft);
    PaintInPlace keep = std::move(paintInPlace_);
    paintInPlace_ = nullptr;
    const bool hidden = hidden_;
    hidden_ = false;
    layoutIfNeeded();
    paint(canvas);
    hidden_ = hidden;
    paintInPlace_ = std::move(keep);
    return canvas.image();
}

void View::paint(Canvas2D& canvas) {
    if (hidden_ || alpha_ <= 0) return;
    if (frameAnimation_ && presentationFrame() == frame_) frameAnimation_.reset();
    canvas.saveGState();
    if (alpha_ < 1) canvas.setAlpha(alpha_);
    const Rect b = bounds();
    if (paintInPlace_) {
        if (hasPaintInPlace()) {
            // Copied: the painter may take itself away.
            const PaintInPlace painter = paintInPlace_;
            painter(canvas, b);
            canvas.restoreGState();
            return;
        }
        paintInPlace_ = nullptr;
    }
    if (clips_) {
        canvas.beginPath();
        canvas.addRect(b);
        canvas.clip();
    }
    if (background_.alpha > 0) {
        canvas.setFillColor(background_);
        canvas.fillRect(b);
    }
    drawRect(canvas, b);
    needsDisplay_ = false;
    for (auto& child : subviews_) {
        canvas.saveGState();
        const Rect shown = child->presentationFrame();
        canvas.translate(shown.origin.x, shown.origin.y);
        if (child->rotation_ != 0) {
            const double ax = shown.size.width * child->anchor_.x;
            const double ay = shown.size.height * child->anchor_.y;
            canvas.translate(ax, ay);
            canvas.rotate(child->rotation_);
            canvas.translate(-ax, -ay);
        }
        child->paint(canvas);
        canvas.restoreGState();
    }
    canvas.restoreGState();
}

}  // namespace phone
