#pragma once
// Whole-file reads and atomic whole-file writes. Any thread.
#include <optional>
#include <string>

#include "platform/foundation/data.h"

// Writes the bytes to a temporary file beside `path`, flushes it to disk and renames it into
// place, so the previous file stays intact when anything fails. Returns an empty text on
// success, else why it failed.
std::string writeFileAtomically(const std::string& path, const platform::Data& bytes);
std::string writeFileAtomically(const std::string& path, const void* bytes, size_t length);

// The whole file, or nothing when it cannot be read.
std::optional<platform::Data> readWholeFile(const std::string& path);
