#pragma once
// The wave-mesh scene window controller.
// So far the transparency the display preferences send; the window itself comes later.
// Main thread only.
#include "desktop/display-kit/globals.h"
#include "desktop/display-kit/window_alpha.h"

class AMnewaveAppController : public WindowAlphaKeeper {
  public:
    static AMnewaveAppController& sharedAMnewaveAppController() {
        static AMnewaveAppController controller;
        return controller;
    }
    AMnewaveAppController() : WindowAlphaKeeper(WnewaveAlphaValue) {}
};
