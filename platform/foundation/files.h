#pragma once
// Whole-file reads and atomic whole-file writes. Any thread.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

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
// whole: write() appends, commit() flushes and renames. A writer dropped before commit()
// (or whose write failed) removes its temporary file and leaves the previous file as it was.
class AtomicFileWriter {
  public:
    explicit AtomicFileWriter(std::string path, unsigned mode = 0644);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // False once any step failed; error() says why.
    bool write(const void* bytes, size_t length);
    // Empty on success, else why the file could not be put in place.
    std::string commit();
    const std::string& error() const { return error_; }

  private:
    void fail(int error);
    std::string path_, temporary_, error_;
    int fd_ = -1;
};

// Makes the folder at `path` and any missing parent; the folders it creates get mode 0700
// (an existing folder is left as it is). Returns an empty text when the folder exists
// afterwards, else why not.
std::string makePrivateFolder(const std::string& path);

// The whole of a regular file, or nothing when it cannot be read.
std::optional<Data> readWholeFile(const std::string& path);

// Whether this process may read the file or folder at the path (access(2), links followed).
bool isReadableFileAtPath(const std::string& path);

}  // namespace platform
