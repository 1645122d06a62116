#include "desktop/graphs/hooks.h"

#include "desktop/display-kit/globals.h"

namespace {
GraphsHooks defaults() {
    GraphsHooks h;
    // Without the pane its colour stays where it is; the grid switch is the global alone.
    h.set2Dcolor = [] {};
    h.setShowGrid2DBar = [](int on) { ShowGrid2DBarX = on; };
    return h;
}
}  // namespace

GraphsHooks& graphsHooks() {
    static GraphsHooks hooks = defaults();
    return hooks;
}

void resetGraphsHooks() { graphsHooks() = defaults(); }
