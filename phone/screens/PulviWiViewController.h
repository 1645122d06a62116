#pragma once
// The main menu's link screen: it shows the link window and the waiting panel of the
// application's own delegate again, leaving a live connection alone. Main thread only.
#include "phone/runtime/controller.h"

namespace pulvane {

class PulviWiViewController : public phone::ViewController {
  public:
    PulviWiViewController();
    ~PulviWiViewController() override;
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
};

}  // namespace pulvane
