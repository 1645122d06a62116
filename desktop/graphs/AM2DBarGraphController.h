#pragma once
// The bar-graph window controller.
// So far the transparency the display preferences send; the window itself comes later.
// Main thread only.
#include "desktop/display-kit/globals.h"
#include "desktop/display-kit/window_alpha.h"

class AM2DBarGraphController : public WindowAlphaKeeper {
  public:
    static AM2DBarGraphController& sharedAM2DBarGraphController() {
        static AM2DBarGraphController controller;
        return controller;
    }
    AM2DBarGraphController() : WindowAlphaKeeper(WBarAlphaValue) {}
};
