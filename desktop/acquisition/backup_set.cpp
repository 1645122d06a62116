#include "desktop/acquisition/backup_set.h"

#include <cinttypes>
#include <cstdio>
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
    for (const std::string& extension : {std::string(kMainExtension), commandExtension()}) {
        if (name == listName(extension)) return true;
        for (int channel = 0; channel <= 4; ++channel)
            if (name == fileName(channel, extension)) return true;
    }
    return false;
}

Writer::Writer(std::string folder, std::string extension)
    : folder_(std::move(folder)), extension_(std::move(extension)) {
    // A chosen backup folder is not looked at during launch: what a killed save left in it
    // goes with the next save.
    platform::removeStaleTemporaries(folder_, isSetFile);
}

Writer::~Writer() { commit(); }

bool Writer::add(int channel, const platform::Data& samples) {
    const std::string path = folder_ + "/" + fileName(channel, extension_);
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
    bool ok = true;
    std::string list;
    // Flushed already: the files go in place one right after the other.
    for (File& f : files_) {
        if (std::string why = f.writer->commit(); !why.empty()) {
            platform::NSLog("Could not put the backup %s/%s in place: %s", folder_.c_str(), f.name.c_str(),
                            why.c_str());
            platform::NSBeep();
            ok = false;
            continue;
        }
        char line[96];
        std::snprintf(line, sizeof line, " %" PRIu64 " %08" PRIx32 "\n", f.length, f.crc);
        list += f.name + line;
    }
    files_.clear();
    if (list.empty()) return ok;  // nothing new in place: the last list still holds
    const std::string path = folder_ + "/" + listName(extension_);
    if (std::string why = platform::writeFileAtomically(path, list.data(), list.size()); !why.empty()) {
        platform::NSLog("Could not write the backup list %s: %s", path.c_str(), why.c_str());
        platform::NSBeep();
        ok = false;
    }
    return ok;
}

std::optional<std::map<std::string, ListEntry>> readList(const std::string& folder,
                                                         std::string_view extension) {
    std::ifstream in(folder + "/" + listName(extension));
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

bool matches(const ListEntry& entry, const std::vector<uint8_t>& bytes) {
    return bytes.size() == entry.length && platform::crc32(bytes.data(), bytes.size()) == entry.crc;
}

}  // namespace backupset
