#include "phone/runtime/animation.h"

#include <cmath>

namespace phone {

AnimatedImageView::~AnimatedImageView() {
    if (timer_) timer_->invalidate();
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

void AnimatedImageView::drawRect(Canvas2D& canvas, Rect b) {
    if (!timer_) {
        ImageView::drawRect(canvas, b);
        return;
    }
    const Image& shown = images_[frame_ % images_.size()];
    if (shown && !shown->empty()) canvas.drawImage(b, *shown);
}

}  // namespace phone
