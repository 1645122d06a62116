#pragma once
// Whole-file reads and atomic whole-file writes. Any thread.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/data.h"

namespace platform {

// Replaces the file at `path` as a whole: writes the bytes to a temporary file beside it
// (created with `mode`), flushes it to disk and renames it into place, so the previous
// file stays intact when any step fails (the temporary file is removed then). Returns an
// empty text on success, else why it failed.
std::string writeFileAtomically(const std::string& path, const void* bytes, size_t length,
                                unsigned mode = 0644);
std::string writeFileAtomically(const std::string& path, const Data& bytes, unsigned mode = 0644);

// The same replacement written piece by piece, for files too large to hold in memory as a
// whole: write() appends, commit() flushes, renames and syncs the folder, so the new name
// survives a power cut. A writer dropped before commit() (or whose write failed) removes its
// temporary file and leaves the previous file as it was. The temporary file is named
// "<path>.XXXXXX" and locked while the writer has it; a process killed mid-write leaves it
// unlocked for removeStaleTemporaries to find, and the next writer of the same path removes
// it before it starts.
class AtomicFileWriter {
  public:
    explicit AtomicFileWriter(std::string path, unsigned mode = 0644);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // False once any step failed; error() says why.
    bool write(const void* bytes, size_t length);
    // Flushes what was written to disk now (commit() then only renames): several files
    // written aside can go into place in a moment. False once any step failed.
    bool flush();
    // Empty on success, else why the file could not be put in place.
    std::string commit();
    const std::string& error() const { return error_; }

  private:
    void fail(int error);
    std::string path_, temporary_, error_;
    int fd_ = -1;
    bool flushed_ = false;
};

// Removes what AtomicFileWriters of this or an earlier run left in the folder when their
// process was killed mid-write: files "<name>.XXXXXX" (six letters or digits) whose `name`
// the predicate calls ours and that no writer holds now. Returns how many it removed.
size_t removeStaleTemporaries(const std::string& folder,
                              const std::function<bool(std::string_view name)>& ours);

// The CRC-32 (the polynomial of zip and PNG) of the bytes, continued from `crc`.
uint32_t crc32(const void* bytes, size_t length, uint32_t crc = 0);

// Makes the folder at `path` and any missing parent; the folders it creates get mode 0700
// (an existing folder is left as it is). Returns an empty text when the folder exists
// afterwards, else why not.
std::string makePrivateFolder(const std::string& path);

// The whole of a regular file, or nothing when it cannot be read or is no regular file (a
// named pipe is not waited for).
std::optional<Data> readWholeFile(const std::string& path);

// Whether this process may read the file or folder at the path (access(2), links followed).
bool isReadableFileAtPath(const std::string& path);

}  // namespace platform
