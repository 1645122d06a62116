#pragma once
// The 3D spectrum (brain-state waterfall) window controller.
// So far the transparency the display preferences send and the frame the layout presets
// ask for; the window itself comes later.
// Main thread only.
#include "desktop/display-kit/window_alpha.h"
#include "desktop/document/window_state.h"

extern WindowFrame AM3DSpectrumX;  // frame requested for the next opening ...
extern int setWframeCotrol3D;      // ... while this is 1 (the window clears it when it applies it)

class AM3DSpectrumAppController : public WindowAlphaKeeper {
  public:
    // The frame of the next 3D spectrum window (a one-shot request, as the other kinds').
    void setWframe(const WindowFrame& frame) {
        AM3DSpectrumX = frame;
        setWframeCotrol3D = 1;
    }
    static AM3DSpectrumAppController& sharedAM3DSpectrumAppController() {
        static AM3DSpectrumAppController controller;
        return controller;
    }
    AM3DSpectrumAppController() : WindowAlphaKeeper(W3DAlphaValue) {}
};
