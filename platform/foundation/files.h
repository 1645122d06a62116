#pragma once
// Whole-file reads and atomic whole-file writes. Any thread.
#include <cstddef>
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

// Makes the folder at `path` and any missing parent; the folders it creates get mode 0700
// (an existing folder is left as it is). Returns an empty text when the folder exists
// afterwards, else why not.
std::string makePrivateFolder(const std::string& path);

// The whole of a regular file, or nothing when it cannot be read.
std::optional<Data> readWholeFile(const std::string& path);

}  // namespace platform
