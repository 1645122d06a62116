#include "desktop/network/hooks.h"

NetworkHooks& networkHooks() {
    static NetworkHooks hooks;
    return hooks;
}
