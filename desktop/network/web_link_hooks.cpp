#include "desktop/network/web_link_hooks.h"

#include "platform/script/script_bus.h"

namespace {
WebLinkHooks defaults() {
    WebLinkHooks h;
    h.openArchive = [](const std::string& path) { return platform::openWithDefaultApplication(path); };
    return h;
}
}  // namespace

WebLinkHooks& webLinkHooks() {
    static WebLinkHooks hooks = defaults();
    return hooks;
}

void resetWebLinkHooks() { webLinkHooks() = defaults(); }
