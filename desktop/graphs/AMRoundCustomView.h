#pragma once
// The front windows' views under their own names: the class-wide objects through which the
// shell, the display pane and the documents set the mode and frame of the next window.
// Main thread only.
#include "desktop/graphs/front_windows.h"

struct AMRoundCustomView {
    static FrontWindowView& sharedAMRoundCustomView() { return sharedFrontView(FrontKind::Brain); }
};
struct AMRoundRerizEreriCustomView {
    static FrontWindowView& sharedAMRoundRerizEreriCustomView() {
        return sharedFrontView(FrontKind::RerizEreri);
    }
};
