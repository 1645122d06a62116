#pragma once
// The raw-wave window controller.
// So far the transparency the display preferences send; the window itself comes later.
// Main thread only.
#include "desktop/display-kit/globals.h"
#include "desktop/display-kit/window_alpha.h"

class AMRawwaveGraphController : public WindowAlphaKeeper {
  public:
    static AMRawwaveGraphController& sharedAMRawwaveGraphController() {
        static AMRawwaveGraphController controller;
        return controller;
    }
    AMRawwaveGraphController() : WindowAlphaKeeper(WRawAlphaValue) {}
};
