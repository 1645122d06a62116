#pragma once
// The image screen: a flip book of 40 images with a slider for its duration. Main thread
// only.
#include <memory>

#include "phone/runtime/animation.h"
#include "phone/runtime/controller.h"
#include "phone/runtime/slider.h"

namespace pulvane {

class ImagesViewController : public phone::ViewController {
  public:
    ImagesViewController();
    ~ImagesViewController() override;
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void sliderAction(phone::Slider* slider);

    phone::AnimatedImageView* imageView() const { return imageView_.get(); }
    phone::Slider* slider() const { return slider_.get(); }
    phone::Label* durationLabel() const { return label_.get(); }

  private:
    std::shared_ptr<phone::AnimatedImageView> imageView_;
    std::shared_ptr<phone::Slider> slider_;
    std::shared_ptr<phone::Label> label_;
};

}  // namespace pulvane
