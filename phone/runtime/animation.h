#pragma once
// An image view that plays a list of images as a flip book on the main run loop. Main
// thread only.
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

    void drawRect(Canvas2D& canvas, Rect bounds) override;

  private:
    void schedule();

    std::vector<Image> images_;
    double duration_ = 0;
    size_t frame_ = 0;
    std::shared_ptr<platform::Timer> timer_;
};

}  // namespace phone
