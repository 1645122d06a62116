#include "desktop/network/hooks.h"

#include "platform/script/script_bus.h"

namespace {
NetworkHooks defaults() {
    NetworkHooks h;
    h.openArchive = [](const std::string& path) { return platform::openWithDefaultApplication(path); };
    return h;
}
}  // namespace

NetworkHooks& networkHooks() {
    static NetworkHooks hooks = defaults();
    return hooks;
}

void resetNetworkHooks() { networkHooks() = defaults(); }
