#pragma once
// The channel backup files ("CH0DATA.xelo" .. "CH4DATA.xelo") of one save as one set. A save
// writes each file complete beside its place ("CH0DATA.xelo.new"), then the set's journal
// ("XeloBackupSet.new", the list to come), then puts the files in place, writes the set's
// list, "XeloBackupSet", naming each file with its length and CRC-32, and drops the journal.
// A save killed before its journal leaves the earlier set whole; one killed after it is
// finished by the next save, load or launch (finishCutSave), so one complete set always
// stands. A load takes only the files the list names as they are: a file of another save (a
// channel this save left out) is left out, and files that differ from the list are refused
// together. Folders without a list (older backups) load as they are.
//
// Any thread; one writer per save.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/data.h"

namespace platform {
class AtomicFileWriter;
}

namespace backupset {

inline constexpr const char* kListName = "XeloBackupSet";
// The extension of the channel files the document writer's backups carry in every build.
inline constexpr std::string_view kMainExtension = ".xelo";
// "CH<channel>DATA" and the extension.
std::string fileName(int channel, std::string_view extension = kMainExtension);
// The list of the set with this extension: kListName, followed by the extension when it is
// not the main one, so that two sets side by side in one folder keep their own lists.
std::string listName(std::string_view extension = kMainExtension);

// The extension of the backup commands' files (the menu's save and load of the backup):
// the main one until a build sets its own (an empty text puts the main one back).
void setCommandExtension(std::string_view extension);
std::string commandExtension();

// Whether a file name is one of the main set's or the command set's (a channel file, a list,
// or either's ".new" form of a save under way).
bool isSetFile(std::string_view name);

// Finishes a save of the set with this extension that a kill cut short after its journal:
// the files it had written go in place and its list is written. Nothing without a journal.
// True when a save was finished.
bool finishCutSave(const std::string& folder, std::string_view extension = kMainExtension);
// What a launch does in a backup folder: finishes cut saves of the main and the command
// set, then removes what writers killed mid-write left. Returns the files removed.
size_t tidyFolder(const std::string& folder);

class Writer {
  public:
    explicit Writer(std::string folder, std::string extension = std::string(kMainExtension));
    // Puts in place what was added, when commit() has not run.
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Writes the channel's file aside and flushes it; false when it cannot (the reason
    // logged, the beep sounded), and the channel stays out of the set.
    bool add(int channel, const platform::Data& samples);
    // Puts the files in place and writes the list; false when a step failed (logged, beep).
    bool commit();

    // Tests: called before each step of commit() that changes the folder, numbered from 0;
    // answering false stops the save there, as a kill would.
    using StepSeam = bool (*)(int step);
    static void setStepSeam(StepSeam seam);

  private:
    struct File {
        std::string name;
        uint64_t length;
        uint32_t crc;
        std::unique_ptr<platform::AtomicFileWriter> writer;
    };
    std::string folder_;
    std::string extension_;
    std::vector<File> files_;
    bool committed_ = false;
};

struct ListEntry {
    uint64_t length = 0;
    uint32_t crc = 0;
};
// The folder's list by file name; none when the folder has no list.
std::optional<std::map<std::string, ListEntry>> readList(const std::string& folder,
                                                         std::string_view extension = kMainExtension);
// Whether the bytes are the file the entry names.
bool matches(const ListEntry& entry, const std::vector<uint8_t>& bytes);

}  // namespace backupset
