#include "desktop/shell/shell_hooks.h"

#include <algorithm>
#include <memory>
#include <mutex>

#include "desktop/acquisition/SetPortView.h"
#include "platform/script/runner.h"

namespace {

// The least document registry: names only, front first.
struct NameList {
    std::mutex mutex;
    std::vector<std::string> names;
};

ShellHooks::Documents nameListDocuments() {
    auto list = std::make_shared<NameList>();
    ShellHooks::Documents d;
    d.names = [list] {
        std::lock_guard lock(list->mutex);
        return list->names;
    };
    d.close = [list](size_t index) {
        std::lock_guard lock(list->mutex);
        if (index >= list->names.size()) return platform::errAENoSuchObject;
        list->names.erase(list->names.begin() + static_cast<std::ptrdiff_t>(index));
        return 0;
    };
    d.make = [list](const std::string& name, bool atBeginning) {
        std::lock_guard lock(list->mutex);
        std::string chosen = name;
        if (chosen.empty()) {
            chosen = "Untitled";
            for (int n = 2; std::count(list->names.begin(), list->names.end(), chosen) > 0; ++n)
                chosen = "Untitled " + std::to_string(n);
        }
        list->names.insert(atBeginning ? list->names.begin() : list->names.end(), chosen);
        return 0;
    };
    // Saving needs the document subsystem's registry; the names alone cannot be saved.
    d.save = [list](size_t index) {
        std::lock_guard lock(list->mutex);
        return index < list->names.size() ? platform::errAEEventFailed : platform::errAENoSuchObject;
    };
    return d;
}

ShellHooks defaults() {
    ShellHooks h;
    // Its first init starts the input stream's worker threads and sets up the transport panel.
    h.initPortPane = [] { SetPortView::sharedSetPortView().init(); };
    h.documents = nameListDocuments();
    return h;
}

}  // namespace

ShellHooks& shellHooks() {
    static ShellHooks hooks = defaults();
    return hooks;
}

void resetShellHooks() { shellHooks() = defaults(); }
