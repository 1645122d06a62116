#pragma once
// An image view that plays a list of images as a flip book on the main run loop, and may be
// scaled about its centre (the phone's transform of a uniform scale), at once or over a
// short animation. Main thread only.
#include <memory>
#include <vector>

#include "phone/runtime/controls.h"
#include "platform/foundation/runloop.h"

namespace phone {

class AnimatedImageView : public ImageView {
  public:
    // The pace when the duration is 0: the phone's own, a thirtieth of a second a frame.
    static constexpr double kDefaultFrameInterval = 1.0 / 30;

    explicit AnimatedImageView(Rect frame = {}) : ImageView(frame) {}
    ~AnimatedImageView() override;

    const std::vector<Image>& animationImages() const { return images_; }
    void setAnimationImages(std::vector<Image> images);
    // Seconds for one pass through all the images; a change takes effect at once.
    double animationDuration() const { return duration_; }
    void setAnimationDuration(double seconds);
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return timer_ != nullptr; }
    // The image on show while animating (0 when stopped).
    size_t currentFrame() const { return frame_; }
    // Seconds each image shows at the current duration.
    double frameInterval() const;

    // The scale about the centre. frame() stays the unscaled frame; the box the view covers
    // on its superview is scaledFrame(), and touches hit it there.
    double scale() const { return scale_; }
    void setScale(double scale);
    // Goes to the scale over `seconds` as a view animation does: scale() answers the new
    // value at once, the drawing follows over the time.
    void animateScale(double scale, double seconds);
    // The scale as drawn now (between the old and the new one while animating).
    double presentedScale() const;
    Rect scaledFrame() const;
    bool pointInside(Point p) const override;

    void drawRect(Canvas2D& canvas, Rect bounds) override;

  private:
    void schedule();
    // The rectangle of the bounds the image fills at a scale.
    Rect scaledBounds(double scale) const;

    std::vector<Image> images_;
    double duration_ = 0;
    size_t frame_ = 0;
    std::shared_ptr<platform::Timer> timer_;
    double scale_ = 1, fromScale_ = 1;
    double scaleStart_ = 0, scaleSeconds_ = 0;
    std::shared_ptr<platform::Timer> scaleTimer_;
};

}  // namespace phone
