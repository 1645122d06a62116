#include "desktop/shell/shell_hooks.h"

#include <cstring>
#include <utility>

#include "desktop/document/document.h"
#include "desktop/document/registry.h"
#include "desktop/graphs/AM2DBarGraphView.h"
#include "desktop/graphs/AMRawwaveGraphView.h"
#include "desktop/shell/AMAppController.h"
#include "desktop/transport/SetPortView.h"
#include "platform/foundation/log.h"
#include "platform/script/runner.h"

namespace {

std::optional<AgreedSave>& agreedSave() {
    static std::optional<AgreedSave> agreed;
    return agreed;
}

// The open brain notes of the document subsystem.
ShellHooks::Documents registryDocuments() {
    ShellHooks::Documents d;
    d.names = [] { return DocumentRegistry::shared().names(); };
    d.close = [](size_t index) {
        // A script never throws away what the user has not saved: such a note stays open
        // (the program's own close scripts close inside a try and go on).
        DocumentRegistry& registry = DocumentRegistry::shared();
        if (auto document = registry.document(index); document && document->isDocumentEdited()) {
            platform::logf("A script's close leaves \"%s\" open: it has unsaved changes.\n",
                           registry.name(index).c_str());
            return platform::errAEEventFailed;
        }
        return registry.close(index);
    };
    d.make = [](const std::string& name, bool atBeginning) {
        return DocumentRegistry::shared().make(name, atBeginning);
    };
    d.save = [](size_t index) {
        DocumentRegistry& registry = DocumentRegistry::shared();
        const std::optional<AgreedSave> agreed = std::exchange(agreedSave(), std::nullopt);
        if (!agreed) return registry.save(index);
        if (agreed->file && registry.path(index).empty() && DocumentRegistry::isUntitledName(registry.name(index)))
            return registry.saveAs(index, *agreed->file, agreed->leavesOutAgreed);
        return registry.save(index, agreed->leavesOutAgreed);
    };
    return d;
}

ShellHooks defaults() {
    ShellHooks h;
    // Its first init starts the input stream's worker threads and sets up the transport panel.
    h.initPortPane = [] { SetPortView::sharedSetPortView().init(); };
    // The shared views that exist so far load their default background.
    h.initDisplay = [](const char* view) {
        if (std::strcmp(view, "AMRawwaveGraphView") == 0)
            AMRawwaveGraphView::sharedAMRawwaveGraphView().initDisplay();
        else if (std::strcmp(view, "AM2DBarGraphView") == 0)
            AM2DBarGraphView::sharedAM2DBarGraphView().initDisplay();
    };
    h.showAMRawwaveGraph = [](int) { AMAppController::sharedAMAppController().showAMRawwaveGraph(nullptr); };
    h.documents = registryDocuments();
    // Until the input event monitor exists it answers 1.
    h.DomainEventMonitor = [] { return 1; };
    // Scripted saves write their file at once, so no save panel waits for the Return key.
    h.keystrokeReturn = [] { return 0; };
    return h;
}

}  // namespace

ScopedAgreedSave::ScopedAgreedSave(AgreedSave agreed) { agreedSave() = std::move(agreed); }
ScopedAgreedSave::~ScopedAgreedSave() { agreedSave().reset(); }

ShellHooks& shellHooks() {
    static ShellHooks hooks = defaults();
    return hooks;
}

void resetShellHooks() { shellHooks() = defaults(); }
