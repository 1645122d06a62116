#pragma once
// "Brain Rhythm", the screen that shows the brain mesh: it has no content of its own; opening
// it starts the OpenGL ES window once (until the main menu clears the flag) and sets the mesh
// waving, leaving it ends the window. Main thread only.
#include <memory>

#include "phone/runtime/controller.h"

namespace pulvane {

class PulviXViewController : public phone::ViewController {
  public:
    PulviXViewController();
    static std::shared_ptr<PulviXViewController> sharedPulviXViewController();

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
};

}  // namespace pulvane
