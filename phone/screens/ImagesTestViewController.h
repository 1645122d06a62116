#pragma once
// The text screen "Pulvane Type": it shows a MyViewController's panel (held first in a
// window of its own that is never shown) under black bars. Main thread only.
#include <memory>

#include "phone/screens/MyViewController.h"
#include "phone/runtime/controller.h"
#include "phone/runtime/window.h"

namespace pulvane {

class ImagesTestViewController : public phone::ViewController {
  public:
    ImagesTestViewController();
    ~ImagesTestViewController() override;
    MyViewController* myViewController() const { return myViewController_.get(); }
    phone::Window* window() const { return window_.get(); }

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

  private:
    std::shared_ptr<phone::Window> window_;
    std::shared_ptr<MyViewController> myViewController_;
};

}  // namespace pulvane
