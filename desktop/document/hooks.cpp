#include "desktop/document/hooks.h"

#include <chrono>
#include <thread>

#include "desktop/document/document.h"
#include "platform/appkit/interface.h"
#include "platform/paths/paths.h"

namespace {

DocumentHooks makeDefaults() {
    DocumentHooks h;
    h.sleep = [](double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); };
    h.loadInterface = [](const std::string& name, Xelo4DrawDocument& owner) {
        return platform::InterfaceRegistry::shared().load(name, owner);
    };
    h.preferencesFolder = [] { return platform::paths::mapMacPath("~/Library/Preferences"); };
    h.backupsFolder = [] { return platform::paths::mapMacPath("/Users/Shared/XeloBackups", false); };
    return h;
}

}  // namespace

DocumentHooks& documentHooks() {
    static DocumentHooks hooks = makeDefaults();
    return hooks;
}

void resetDocumentHooks() { documentHooks() = makeDefaults(); }
