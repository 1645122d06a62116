#include "desktop/graphs/hooks.h"

GraphsHooks& graphsHooks() {
    static GraphsHooks hooks;
    return hooks;
}

void resetGraphsHooks() { graphsHooks() = GraphsHooks{}; }
