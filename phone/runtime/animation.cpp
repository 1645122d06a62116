#include "phone/runtime/animation.h"

#include <algorithm>
#include <cmath>

namespace phone {

AnimatedImageView::~AnimatedImageView() {
    if (timer_) timer_->invalidate();
    if (scaleTimer_) scaleTimer_->invalidate();
}

void AnimatedImageView::setScale(double scale) {
    if (scaleTimer_) scaleTimer_->invalidate();
    scaleTimer_.reset();
    scale_ = fromScale_ = scale;
    scaleSeconds_ = 0;
    setNeedsDisplay();
}

void AnimatedImageView::animateScale(double scale, double seconds) {
    if (!(seconds > 0)) {
        setScale(scale);
        return;
    }
    fromScale_ = presentedScale();
    scale_ = scale;
    scaleStart_ = platform::RunLoop::main().clock().now();
    scaleSeconds_ = seconds;
    // Redraws while the scale moves; the last step lands on the new scale.
    if (scaleTimer_) scaleTimer_->invalidate();
    scaleTimer_ = platform::RunLoop::main().scheduleTimer(1.0 / 60, true, [this] {
        setNeedsDisplay();
        if (platform::RunLoop::main().clock().now() - scaleStart_ >= scaleSeconds_) {
            scaleTimer_->invalidate();
            scaleTimer_.reset();
            fromScale_ = scale_;
            scaleSeconds_ = 0;
        }
    });
    setNeedsDisplay();
}

double AnimatedImageView::presentedScale() const {
    if (!(scaleSeconds_ > 0)) return scale_;
    const double t = (platform::RunLoop::main().clock().now() - scaleStart_) / scaleSeconds_;
    if (t >= 1) return scale_;
    return fromScale_ + (scale_ - fromScale_) * std::max(0.0, t);
}

Rect AnimatedImageView::scaledBounds(double scale) const {
    const Size s = frame().size;
    return {{s.width * (1 - scale) / 2, s.height * (1 - scale) / 2}, {s.width * scale, s.height * scale}};
}

Rect AnimatedImageView::scaledFrame() const {
    const Rect b = scaledBounds(std::fabs(scale_));
    return {{frame().origin.x + b.origin.x, frame().origin.y + b.origin.y}, b.size};
}

bool AnimatedImageView::pointInside(Point p) const {
    const Rect b = scaledBounds(std::fabs(scale_));
    return p.x >= b.origin.x && p.y >= b.origin.y && p.x < b.origin.x + b.size.width &&
           p.y < b.origin.y + b.size.height;
}

void AnimatedImageView::setAnimationImages(std::vector<Image> images) {
    images_ = std::move(images);
    frame_ = 0;
    setNeedsDisplay();
}

double AnimatedImageView::frameInterval() const {
    if (!(duration_ > 0) || images_.empty()) return kDefaultFrameInterval;
    return duration_ / static_cast<double>(images_.size());
}

void AnimatedImageView::setAnimationDuration(double seconds) {
    duration_ = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    if (timer_) schedule();
}

void AnimatedImageView::startAnimating() {
    if (timer_ || images_.empty()) return;
    frame_ = 0;
    schedule();
}

void AnimatedImageView::stopAnimating() {
    if (timer_) timer_->invalidate();
    timer_.reset();
    frame_ = 0;
    setNeedsDisplay();
}

void AnimatedImageView::schedule() {
    if (timer_) timer_->invalidate();
    timer_ = platform::RunLoop::main().scheduleTimer(frameInterval(), true, [this] {
        if (images_.empty()) return;
        frame_ = (frame_ + 1) % images_.size();
        setNeedsDisplay();
    });
}

void AnimatedImageView::drawRect(Canvas2D& canvas, Rect bounds) {
    const double scale = presentedScale();
    const Rect b = scale == 1 ? bounds : scaledBounds(std::fabs(scale));
    if (b.size.width <= 0 || b.size.height <= 0) return;
    if (!timer_) {
        ImageView::drawRect(canvas, b);
        return;
    }
    const Image& shown = images_[frame_ % images_.size()];
    if (shown && !shown->empty()) canvas.drawImage(b, *shown);
}

}  // namespace phone
