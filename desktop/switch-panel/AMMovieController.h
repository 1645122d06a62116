#pragma once
// The movie window controller.
// So far the transparency the display preferences send; the window itself comes later.
// Main thread only.
#include "desktop/display-kit/window_alpha.h"
#include "desktop/document/window_state.h"

class AMMovieController : public WindowAlphaKeeper {
  public:
    static AMMovieController& sharedAMMovieController() {
        static AMMovieController controller;
        return controller;
    }
    AMMovieController() : WindowAlphaKeeper(WQTAlphaValue, "WQTAlphaValue in setWindowAlphaValue =%f\n") {}
};
