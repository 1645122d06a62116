#pragma once
// The demonstration of view transitions: two photos in a container swapped by a flip or a
// page curl from the toolbar, the direction following the photo on show. Main thread only.
#include <memory>
#include <string>

#include "phone/runtime/controller.h"
#include "phone/runtime/picker.h"

namespace pulvane {

class TransitionsViewController : public phone::ViewController {
  public:
    static constexpr double kTransitionDuration = 0.75;
    static constexpr double kImageWidth = 250, kImageHeight = 200;
    TransitionsViewController();

    phone::View* containerView() const { return containerView_.get(); }
    phone::ImageView* mainView() const { return mainView_.get(); }
    phone::ImageView* flipToView() const { return flipToView_.get(); }
    phone::Toolbar* toolbar() const { return toolbar_.get(); }
    // "scene1.jpg" or "scene2.jpg": the photo in the container now.
    std::string showingImageName() const;

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void flipAction();
    void curlAction();

  private:
    void swapViews();
    std::shared_ptr<phone::View> containerView_;
    std::shared_ptr<phone::ImageView> mainView_, flipToView_;
    std::shared_ptr<phone::Toolbar> toolbar_;
};

}  // namespace pulvane
