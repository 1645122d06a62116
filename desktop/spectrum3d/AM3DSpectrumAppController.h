#pragma once
// The 3D spectrum (brain-state waterfall) window controller.
// So far the transparency the display preferences send; the window itself comes later.
// Main thread only.
#include "desktop/display-kit/window_alpha.h"
#include "desktop/document/window_state.h"

class AM3DSpectrumAppController : public WindowAlphaKeeper {
  public:
    static AM3DSpectrumAppController& sharedAM3DSpectrumAppController() {
        static AM3DSpectrumAppController controller;
        return controller;
    }
    AM3DSpectrumAppController() : WindowAlphaKeeper(W3DAlphaValue) {}
};
