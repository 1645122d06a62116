#pragma once
// The 2D spectrum (waterfall) window controller.
// So far the transparency the display preferences send; the window itself comes later.
// Main thread only.
#include "desktop/display-kit/window_alpha.h"
#include "desktop/document/window_state.h"

class AM2DSpectrumAppController : public WindowAlphaKeeper {
  public:
    static AM2DSpectrumAppController& sharedAM2DSpectrumAppController() {
        static AM2DSpectrumAppController controller;
        return controller;
    }
    AM2DSpectrumAppController() : WindowAlphaKeeper(W2DAlphaValue) {}
};
