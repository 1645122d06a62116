#include "desktop/acquisition/backup_set.h"

#include <atomic>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "platform/foundation/files.h"
#include "platform/foundation/log.h"

namespace backupset {

namespace {
std::mutex commandExtensionMutex;
std::string& commandExtensionText() {
    static std::string e(kMainExtension);
    return e;
}

// One save or finish at a time in this process: the auto-save thread and a document save
// may both write the set.
std::mutex& setMutex() {
    static std::mutex m;
    return m;
}

std::atomic<Writer::StepSeam> stepSeam{nullptr};

// Whether the save goes on to its next step (a test's seam may stop it there).
bool proceed(int& step) {
    Writer::StepSeam seam = stepSeam.load();
    return !seam || seam(step++);
}

constexpr std::string_view kStaged = ".new";
std::string staged(const std::string& name) { return name + std::string(kStaged); }
std::string journalName(std::string_view extension) { return staged(listName(extension)); }

std::string listText(const std::map<std::string, ListEntry>& entries) {
    std::string text;
    for (const auto& [name, e] : entries) {
        char line[96];
        std::snprintf(line, sizeof line, " %" PRIu64 " %08" PRIx32 "\n", e.length, e.crc);
        text += name + line;
    }
    return text;
}

std::optional<std::map<std::string, ListEntry>> readListFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    std::map<std::string, ListEntry> entries;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string name;
        ListEntry e;
        if (fields >> name >> e.length >> std::hex >> e.crc) entries[name] = e;
    }
    return entries;
}

bool fileMatches(const std::string& path, const ListEntry& entry) {
    auto bytes = platform::readWholeFile(path);
    return bytes && bytes->length() == entry.length && platform::crc32(bytes->bytes(), bytes->length()) == entry.crc;
}

// The steps after the journal, for a save under way and for one a kill cut short: the
// staged files go in place, the list names those in place, and the journal goes.
// `verify`: a cut save's files are checked against the journal first.
bool finishFromJournal(const std::string& folder, std::string_view extension,
                       const std::map<std::string, ListEntry>& journal, bool verify, int& step) {
    bool ok = true;
    std::map<std::string, ListEntry> inPlace;
    for (const auto& [name, entry] : journal) {
        const std::string path = folder + "/" + name;
        const std::string aside = staged(path);
        std::error_code ec;
        if (verify && !std::filesystem::exists(aside, ec)) {
            // Put in place before the kill, or lost: only the file itself can say.
            if (fileMatches(path, entry)) inPlace[name] = entry;
            continue;
        }
        if (verify && !fileMatches(aside, entry)) {
            platform::NSLog("The backup %s is not the one its save wrote; it is left out", aside.c_str());
            ok = false;
            continue;
        }
        if (!proceed(step)) return false;
        if (::rename(aside.c_str(), path.c_str()) != 0) {
            platform::NSLog("Could not put the backup %s in place: %s", path.c_str(), std::strerror(errno));
            platform::NSBeep();
            ok = false;
            continue;
        }
        inPlace[name] = entry;
    }
    if (!proceed(step)) return false;
    if (!inPlace.empty()) {
        const std::string list = listText(inPlace);
        const std::string path = folder + "/" + listName(extension);
        if (std::string why = platform::writeFileAtomically(path, list.data(), list.size()); !why.empty()) {
            platform::NSLog("Could not write the backup list %s: %s", path.c_str(), why.c_str());
            platform::NSBeep();
            return false;  // the journal stays: the next save, load or launch tries again
        }
    }
    if (!proceed(step)) return false;
    std::error_code ec;
    std::filesystem::remove(folder + "/" + journalName(extension), ec);
    return ok;
}
}  // namespace

std::string fileName(int channel, std::string_view extension) {
    return "CH" + std::to_string(channel) + "DATA" + std::string(extension);
}

std::string listName(std::string_view extension) {
    return extension == kMainExtension ? std::string(kListName) : kListName + std::string(extension);
}

void setCommandExtension(std::string_view extension) {
    std::lock_guard lock(commandExtensionMutex);
    commandExtensionText() = extension.empty() ? std::string(kMainExtension) : std::string(extension);
}

std::string commandExtension() {
    std::lock_guard lock(commandExtensionMutex);
    return commandExtensionText();
}

bool isSetFile(std::string_view name) {
    if (name.ends_with(kStaged)) name.remove_suffix(kStaged.size());
    for (const std::string& extension : {std::string(kMainExtension), commandExtension()}) {
        if (name == listName(extension)) return true;
        for (int channel = 0; channel <= 4; ++channel)
            if (name == fileName(channel, extension)) return true;
    }
    return false;
}

bool finishCutSave(const std::string& folder, std::string_view extension) {
    std::lock_guard lock(setMutex());
    const auto journal = readListFile(folder + "/" + journalName(extension));
    if (!journal) return false;
    platform::NSLog("Finishing the backup save that was cut short in %s", folder.c_str());
    int step = 0;
    finishFromJournal(folder, extension, *journal, true, step);
    return true;
}

size_t tidyFolder(const std::string& folder) {
    finishCutSave(folder, kMainExtension);
    if (const std::string extension = commandExtension(); extension != kMainExtension)
        finishCutSave(folder, extension);
    return platform::removeStaleTemporaries(folder, isSetFile);
}

void Writer::setStepSeam(StepSeam seam) { stepSeam.store(seam); }

Writer::Writer(std::string folder, std::string extension)
    : folder_(std::move(folder)), extension_(std::move(extension)) {
    // A chosen backup folder is not looked at during launch: what a killed save left in it
    // is dealt with by the next save.
    tidyFolder(folder_);
    if (extension_ != kMainExtension && extension_ != commandExtension()) finishCutSave(folder_, extension_);
}

Writer::~Writer() { commit(); }

bool Writer::add(int channel, const platform::Data& samples) {
    const std::string path = folder_ + "/" + staged(fileName(channel, extension_));
    auto writer = std::make_unique<platform::AtomicFileWriter>(path);
    if (!writer->write(samples.bytes(), samples.length()) || !writer->flush()) {
        platform::NSLog("Could not write the backup %s: %s", path.c_str(), writer->error().c_str());
        platform::NSBeep();
        return false;
    }
    files_.push_back({fileName(channel, extension_), samples.length(),
                      platform::crc32(samples.bytes(), samples.length()), std::move(writer)});
    return true;
}

bool Writer::commit() {
    if (committed_) return true;
    committed_ = true;
    if (files_.empty()) return true;
    std::lock_guard lock(setMutex());
    int step = 0;
    bool ok = true;
    std::map<std::string, ListEntry> journal;
    // Flushed already: each file goes beside its place, whole.
    for (File& f : files_) {
        if (!proceed(step)) return false;
        if (std::string why = f.writer->commit(); !why.empty()) {
            platform::NSLog("Could not write the backup %s/%s: %s", folder_.c_str(), f.name.c_str(), why.c_str());
            platform::NSBeep();
            ok = false;
            continue;
        }
        journal[f.name] = {f.length, f.crc};
    }
    files_.clear();
    if (journal.empty()) return ok;  // nothing new: the last list still holds
    if (!proceed(step)) return false;
    const std::string text = listText(journal);
    const std::string path = folder_ + "/" + journalName(extension_);
    if (std::string why = platform::writeFileAtomically(path, text.data(), text.size()); !why.empty()) {
        platform::NSLog("Could not write the backup list %s: %s", path.c_str(), why.c_str());
        platform::NSBeep();
        return false;  // the earlier set stands
    }
    return finishFromJournal(folder_, extension_, journal, false, step) && ok;
}

std::optional<std::map<std::string, ListEntry>> readList(const std::string& folder,
                                                         std::string_view extension) {
    return readListFile(folder + "/" + listName(extension));
}

bool matches(const ListEntry& entry, const std::vector<uint8_t>& bytes) {
    return bytes.size() == entry.length && platform::crc32(bytes.data(), bytes.size()) == entry.crc;
}

}  // namespace backupset
