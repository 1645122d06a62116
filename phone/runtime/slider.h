#pragma once
// The phone's slider: a thumb on a track between a minimum and a maximum. A user's drag
// moves it and sends ValueChanged (while dragging when continuous, else at the end); code
// that sets the value sends nothing. Main thread only.
#include "phone/runtime/controls.h"

namespace phone {

class Slider : public Control {
  public:
    static constexpr double kThumbSize = 23;
    explicit Slider(Rect frame = {});
    float value() const { return value_; }
    // Clamped to the range.
    void setValue(float value, bool animated = false);
    float minimumValue() const { return min_; }
    void setMinimumValue(float v);
    float maximumValue() const { return max_; }
    void setMaximumValue(float v);
    bool isContinuous() const { return continuous_; }
    void setContinuous(bool flag) { continuous_ = flag; }
    void setMinimumTrackImage(Image image) { minTrack_ = std::move(image); }
    void setMaximumTrackImage(Image image) { maxTrack_ = std::move(image); }
    void setThumbImage(Image image) { thumb_ = std::move(image); }

    // What a user's drag to a value does: moves the thumb there and, when it moved, sends
    // ValueChanged.
    void slideTo(float value);
    // The value under an x of the slider's bounds.
    float valueAtX(double x) const;

    void drawRect(Canvas2D& canvas, Rect bounds) override;
    void touchesBegan(const Touch& t) override;
    void touchesMoved(const Touch& t) override;
    void touchesEnded(const Touch& t) override;

  private:
    float value_ = 0, min_ = 0, max_ = 1;
    bool continuous_ = true;
    bool moved_ = false;
    Image minTrack_, maxTrack_, thumb_;
};

}  // namespace phone
