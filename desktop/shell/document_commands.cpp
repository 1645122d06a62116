#include "desktop/shell/document_commands.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "desktop/document/recent_documents.h"
#include "desktop/document/registry.h"
#include "desktop/editor/Xelo4DrawWindowController.h"
#include "desktop/shell/AMAppController.h"
#include "desktop/shell/application.h"
#include "platform/appkit/alert.h"
#include "platform/appkit/menu.h"
#include "platform/foundation/log.h"
#include "platform/script/runner.h"

namespace fs = std::filesystem;

namespace {

void tell(const std::string& message, const std::string& why) {
    platform::Alert alert;
    alert.messageText = message;
    alert.informativeText = why;
    alert.alertStyle = platform::AlertStyle::Critical;
    alert.runModal();
}

// The note a document command acts on: the main note window's, else the first one.
std::optional<size_t> frontNote() {
    DocumentRegistry& registry = DocumentRegistry::shared();
    if (auto* c = Xelo4DrawWindowController::mainController(); c && c->document())
        if (auto index = registry.indexOf(c->document())) return index;
    if (registry.count() > 0) return 0;
    return std::nullopt;
}

// The recent notes' items carry this tag, so that a rebuild finds them.
constexpr int kRecentTag = 7301;

}  // namespace

bool openBrainNoteFile(const std::string& path) {
    DocumentError error;
    if (DocumentRegistry::shared().open(path, &error)) {
        platform::tellUser("Opened %s", path.c_str());
        return true;
    }
    const std::string why = whyNotOpened(path, error.localizedDescription);
    platform::tellUserError("Could not open %s: %s", path.c_str(), why.c_str());
    tell("“" + fs::path(path).filename().string() + "” could not be opened.", why);
    return false;
}

bool openDroppedDocuments(const std::vector<std::string>& paths) {
    auto isDocument = [](const std::string& path) {
        const std::string ext = fs::path(path).extension().string();
        return ext == DocumentRegistry::kExtension || ext == ".plist";
    };
    if (paths.empty() || !std::all_of(paths.begin(), paths.end(), isDocument)) return false;
    for (const std::string& path : paths) openBrainNoteFile(path);
    return true;
}

void newBrainNote(AMAppController& controller, platform::Control* sender) {
    controller.setNewMenuAction(sender);
    DocumentRegistry::shared().make("", true);
}

void openBrainNote(AMAppController&, platform::Control*) {
    platform::OpenPanel panel;
    panel.setAllowsMultipleSelection(true);
    panel.setPrompt("Open");
    if (panel.runModalForDirectory(DocumentRegistry::documentsFolder(), "", {"brainnote", "plist"}) !=
        platform::NSOKButton)
        return;
    for (const std::string& path : panel.filenames()) openBrainNoteFile(path);
}

void saveBrainNoteAs(AMAppController&, platform::Control*) {
    const auto index = frontNote();
    if (!index) return;
    DocumentRegistry& registry = DocumentRegistry::shared();
    const std::string kept = registry.path(*index);
    const std::string folder =
        kept.empty() ? DocumentRegistry::documentsFolder() : fs::path(kept).parent_path().string();
    platform::SavePanel panel;
    panel.setRequiredFileType(DocumentRegistry::kExtension + 1);
    panel.setPrompt("Save");
    if (panel.runModalForDirectory(folder, registry.name(*index) + DocumentRegistry::kExtension) !=
        platform::NSOKButton)
        return;
    const int result = registry.saveAs(*index, panel.filename());
    // Cancelled on the save's own question: nothing to tell.
    if (result != 0 && result != platform::userCanceledErr)
        tell("The brain note could not be saved as “" + fs::path(panel.filename()).filename().string() + "”.",
             "The folder may not exist or not be writable.");
}

void clearRecentBrainNotes(AMAppController&, platform::Control*) { RecentDocuments::shared().clear(); }

void followRecentDocuments(platform::Menu& openRecent) {
    openRecent.needsUpdate = [shown = ~0u](platform::Menu& menu) mutable {
        const RecentDocuments& recent = RecentDocuments::shared();
        if (shown == recent.version()) return;
        shown = recent.version();
        while (menu.numberOfItems() > 0 && menu.itemAtIndex(0)->tag() == kRecentTag)
            menu.removeItemAtIndex(0);
        int at = 0;
        for (const std::string& path : recent.paths()) {
            auto item = std::make_unique<platform::MenuItem>(
                fs::path(path).filename().string(), [path](platform::Control*) { openBrainNoteFile(path); });
            item->setTag(kRecentTag);
            item->setToolTip(path);
            menu.insertItem(std::move(item), at++);
        }
        if (at > 0) {
            auto separator = platform::MenuItem::separatorItem();
            separator->setTag(kRecentTag);
            menu.insertItem(std::move(separator), at);
        }
        // "Clear Menu" and the like only with something to clear.
        for (int k = at; k < menu.numberOfItems(); ++k) menu.itemAtIndex(k)->setEnabled(at > 0);
    };
}
