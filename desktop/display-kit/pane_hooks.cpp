#include "desktop/display-kit/pane_hooks.h"

PaneHooks& paneHooks() {
    static PaneHooks hooks;
    return hooks;
}

void resetPaneHooks() { paneHooks() = PaneHooks{}; }
