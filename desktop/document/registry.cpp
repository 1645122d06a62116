#include "desktop/document/registry.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "desktop/acquisition/globals.h"
#include "desktop/acquisition/position.h"
#include "desktop/document/document.h"
#include "desktop/document/recent_documents.h"
#include "platform/appkit/alert.h"
#include "platform/foundation/log.h"
#include "platform/paths/paths.h"
#include "platform/script/runner.h"

namespace {

// A document name as a file name in one folder: no separators, no climbing out.
std::string fileNameOf(const std::string& name) {
    std::string file = name;
    std::replace(file.begin(), file.end(), '/', '-');
    file.erase(std::remove(file.begin(), file.end(), '\0'), file.end());
    if (file.empty() || file == "." || file == "..") return {};
    return file + DocumentRegistry::kExtension;
}

std::string timeText(long long samples) {
    const long long speed = std::max(1, SampleSpeed.load());
    const long long ms = samples * 1000 / speed;
    char text[48];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld.%03lld", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60,
                  ms % 1000);
    return text;
}

}  // namespace

// A brain note is saved up to the play position. A note opened and saved while it plays
// would lose the rest of its recording without a word: the save asks first. False when
// the user keeps the note as it is.
bool DocumentRegistry::saveMayLeaveOutTheRest(const std::string& name) {
    if (setRecModeX != 0) return true;
    const int at = ploop, end = position::playEnd();
    if (recordedEnd <= 0 || at >= end) return true;
    const int start = std::clamp(ploopStart.load(), 0, at);
    const std::string kept = timeText(at - start), whole = timeText(end - start), left = timeText(end - at);
    platform::Alert alert;
    alert.messageText = "Save only " + kept + " of the " + whole + " recorded?";
    alert.informativeText = "A brain note is saved up to the play position: the last " + left +
                            " of the recording would be left out of \"" + name +
                            "\". To keep all of it, choose File > Save Whole Recording instead.";
    alert.addButtonWithTitle("Save");
    alert.addButtonWithTitle("Cancel");
    if (alert.runModal() != platform::NSAlertFirstButtonReturn) return false;
    platform::NSLog("Saving %s up to the play position: %s of the %s recorded", name.c_str(), kept.c_str(),
                    whole.c_str());
    return true;
}

DocumentRegistry& DocumentRegistry::shared() {
    static DocumentRegistry* registry = new DocumentRegistry();  // kept for the life of the process
    return *registry;
}

std::vector<std::string> DocumentRegistry::names() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const auto& e : entries_) out.push_back(e.name);
    return out;
}

size_t DocumentRegistry::count() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

std::shared_ptr<Xelo4DrawDocument> DocumentRegistry::document(size_t index) const {
    std::lock_guard lock(mutex_);
    return index < entries_.size() ? entries_[index].document : nullptr;
}

std::string DocumentRegistry::path(size_t index) const {
    std::lock_guard lock(mutex_);
    return index < entries_.size() ? entries_[index].path : std::string();
}

int DocumentRegistry::make(const std::string& name, bool atBeginning) {
    auto document = std::make_shared<Xelo4DrawDocument>();
    std::string chosen = name;
    {
        std::lock_guard lock(mutex_);
        makeLocked(document, chosen, atBeginning);
    }
    if (windowLinks.opened) windowLinks.opened(document, chosen);
    return 0;
}

void DocumentRegistry::makeLocked(const std::shared_ptr<Xelo4DrawDocument>& document, std::string& chosen,
                                  bool atBeginning) {
    auto taken = [this](const std::string& n) {
        return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == n; });
    };
    if (chosen.empty()) {
        chosen = "Untitled";
        for (int n = 2; taken(chosen); ++n) chosen = "Untitled " + std::to_string(n);
    }
    Entry entry{chosen, {}, document};
    entries_.insert(atBeginning ? entries_.begin() : entries_.end(), std::move(entry));
}

int DocumentRegistry::close(size_t index) {
    std::shared_ptr<Xelo4DrawDocument> closing;  // released after the lock
    {
        std::lock_guard lock(mutex_);
        if (index >= entries_.size()) return platform::errAENoSuchObject;
        closing = std::move(entries_[index].document);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
    }
    if (windowLinks.closed) windowLinks.closed(closing);
    return 0;
}

std::optional<size_t> DocumentRegistry::indexOf(const Xelo4DrawDocument* document) const {
    std::lock_guard lock(mutex_);
    for (size_t k = 0; k < entries_.size(); ++k)
        if (entries_[k].document.get() == document) return k;
    return std::nullopt;
}

std::string DocumentRegistry::name(size_t index) const {
    std::lock_guard lock(mutex_);
    return index < entries_.size() ? entries_[index].name : std::string();
}

bool DocumentRegistry::isUntitledName(const std::string& name) {
    static constexpr std::string_view kUntitled = "Untitled";
    if (name.compare(0, kUntitled.size(), kUntitled) != 0) return false;
    const std::string_view rest = std::string_view(name).substr(kUntitled.size());
    if (rest.empty()) return true;
    return rest.size() > 1 && rest[0] == ' ' && rest[1] != '0' &&
           std::all_of(rest.begin() + 1, rest.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int DocumentRegistry::save(size_t index, bool asked) {
    std::string path, name;
    {
        std::lock_guard lock(mutex_);
        if (index >= entries_.size()) return platform::errAENoSuchObject;
        path = entries_[index].path;
        name = entries_[index].name;
    }
    if (!path.empty()) return writeTo(index, path, false, asked);
    const std::string file = fileNameOf(name);
    if (file.empty()) return platform::errAEEventFailed;
    // A note the user has not named yet is not written anywhere without asking.
    if (isUntitledName(name)) {
        platform::SavePanel panel;
        panel.setRequiredFileType(kExtension + 1);
        if (panel.runModalForDirectory(documentsFolder(), file) != platform::NSOKButton)
            return platform::userCanceledErr;
        return writeTo(index, panel.filename(), true, asked);
    }
    return writeTo(index, documentsFolder() + "/" + file, false, asked);
}

int DocumentRegistry::saveAs(size_t index, std::string path, bool asked) {
    if (!path.ends_with(kExtension)) path += kExtension;
    return writeTo(index, std::move(path), true, asked);
}

int DocumentRegistry::writeTo(size_t index, std::string path, bool takeFileName, bool asked) {
    std::shared_ptr<Xelo4DrawDocument> document = this->document(index);
    if (!document) return platform::errAENoSuchObject;
    if (!asked && !saveMayLeaveOutTheRest(std::filesystem::path(path).filename().string()))
        return platform::userCanceledErr;
    // The save may run scripts that close this document or make others: no lock held.
    DocumentError error;
    if (!document->saveToFile(path, Xelo4DrawDocumentType, &error)) return platform::errAEEventFailed;
    std::string name = takeFileName ? std::filesystem::path(path).stem().string() : std::string();
    {
        std::lock_guard lock(mutex_);
        for (auto& e : entries_)
            if (e.document == document) {
                e.path = path;
                if (takeFileName)
                    e.name = name;
                else
                    name = e.name;
            }
    }
    RecentDocuments::shared().add(path);
    if (windowLinks.saved) windowLinks.saved(*document, name, path);
    return 0;
}

bool DocumentRegistry::open(const std::string& path, DocumentError* error) {
    auto document = std::make_shared<Xelo4DrawDocument>();
    if (!document->openFile(path, Xelo4DrawDocumentType, error)) return false;
    const std::string name = std::filesystem::path(path).stem().string();
    {
        std::lock_guard lock(mutex_);
        entries_.insert(entries_.begin(), Entry{name, path, document});
    }
    RecentDocuments::shared().add(path);
    if (windowLinks.opened) windowLinks.opened(document, name);
    if (windowLinks.saved) windowLinks.saved(*document, name, path);
    return true;
}

namespace {
std::string& documentsMac() {
    static std::string path = "~/Documents";
    return path;
}
}  // namespace

const std::string& DocumentRegistry::documentsMacPath() { return documentsMac(); }
void DocumentRegistry::setDocumentsFolder(std::string macPath) { documentsMac() = std::move(macPath); }

std::string DocumentRegistry::documentsFolder() {
    const std::string folder = platform::paths::mapMacPath(documentsMac());
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

void DocumentRegistry::reset() {
    std::vector<Entry> closing;
    {
        std::lock_guard lock(mutex_);
        closing.swap(entries_);
    }
    if (windowLinks.closed)
        for (const auto& e : closing) windowLinks.closed(e.document);
}
