#pragma once
// The round window view's class-wide object (not a view on screen). So far the drawing mode
// the next front raw-wave window opens with. Main thread only.
#include "desktop/display-kit/globals.h"

class AMRoundCustomView {
  public:
    static AMRoundCustomView& sharedAMRoundCustomView() {
        static AMRoundCustomView view;
        return view;
    }
    void drawRectWindowMode(int mode) { WindowModeX = mode; }
};
