#include "phone/runtime/slider.h"

#include <algorithm>
#include <cmath>

namespace phone {

Slider::Slider(Rect frame) : Control(frame) {}

void Slider::setValue(float value, bool animated) {
    (void)animated;
    value_ = std::isfinite(value) ? std::clamp(value, min_, std::max(min_, max_)) : min_;
    setNeedsDisplay();
}

void Slider::setMinimumValue(float v) {
    min_ = v;
    if (max_ < min_) max_ = min_;
    setValue(value_);
}

void Slider::setMaximumValue(float v) {
    max_ = v;
    if (min_ > max_) min_ = max_;
    setValue(value_);
}

float Slider::valueAtX(double x) const {
    const double track = bounds().size.width - kThumbSize;
    if (track <= 0 || max_ <= min_) return min_;
    const double t = std::clamp((x - kThumbSize / 2) / track, 0.0, 1.0);
    return static_cast<float>(min_ + t * (max_ - min_));
}

void Slider::slideTo(float value) {
    const float before = value_;
    setValue(value);
    if (value_ != before) sendActionsForControlEvents(ControlEventValueChanged);
}

void Slider::touchesBegan(const Touch& t) {
    moved_ = false;
    Control::touchesBegan(t);
}

void Slider::touchesMoved(const Touch& t) {
    const float before = value_;
    setValue(valueAtX(t.locationInView(this).x));
    if (value_ != before) {
        moved_ = true;
        if (continuous_) sendActionsForControlEvents(ControlEventValueChanged);
    }
}

void Slider::touchesEnded(const Touch& t) {
    const float before = value_;
    setValue(valueAtX(t.locationInView(this).x));
    if (value_ != before || (moved_ && !continuous_)) sendActionsForControlEvents(ControlEventValueChanged);
    moved_ = false;
    Control::touchesEnded(t);
}

void Slider::drawRect(Canvas2D& canvas, Rect b) {
    const double t = max_ > min_ ? (value_ - min_) / (max_ - min_) : 0;
    const double thumbX = t * (b.size.width - kThumbSize);
    const double trackY = (b.size.height - 9) / 2;
    const Rect left{{2, trackY}, {thumbX + kThumbSize / 2 - 2, 9}};
    const Rect right{{thumbX + kThumbSize / 2, trackY}, {b.size.width - thumbX - kThumbSize / 2 - 2, 9}};
    if (minTrack_ && !minTrack_->empty()) {
        canvas.drawImage(left, *minTrack_);
    } else {
        canvas.setFillColor({0.2, 0.45, 0.9, 1});
        canvas.beginPath();
        canvas.addRoundedRect(left, 4);
        canvas.fillPath();
    }
    if (maxTrack_ && !maxTrack_->empty()) {
        canvas.drawImage(right, *maxTrack_);
    } else {
        canvas.setFillColor({0.85, 0.85, 0.85, 1});
        canvas.beginPath();
        canvas.addRoundedRect(right, 4);
        canvas.fillPath();
    }
    const Rect thumb{{thumbX, (b.size.height - kThumbSize) / 2}, {kThumbSize, kThumbSize}};
    if (thumb_ && !thumb_->empty()) {
        canvas.drawImage(thumb, *thumb_);
    } else {
        canvas.setFillColor({0.97, 0.97, 0.97, 1});
        canvas.fillEllipseInRect(thumb);
        canvas.setStrokeColor(colors::gray());
        canvas.setLineWidth(1);
        canvas.strokeEllipseInRect(CGRectInset(thumb, 0.5, 0.5));
    }
}

}  // namespace phone
