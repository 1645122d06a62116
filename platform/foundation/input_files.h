#pragma once
// Files read from paths that others may choose (documents, the command line, a resource
// folder named in the environment): opened without ever waiting for a writer, and the
// memory that reading one may take.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// A descriptor open for reading (blocking reads, closed on exec) on the regular file at
// the path, links followed; -1 for anything else, with the reason in *why and errno set
// (the system's, or EINVAL for what is there but no regular file). A named pipe is
// refused rather than opened: its open would wait for a writer that may never come, and no
// signal handled on the waiting thread would end that wait.
int openRegularFile(const std::string& path, std::string* why = nullptr);
// The same as a stdio stream for fread ("rb"); null for anything else.
std::FILE* openRegularFileStream(const std::string& path, std::string* why = nullptr);

// The bytes of the regular file at the path, read to the size it has (never grown as it
// goes, which takes up to twice the file); nothing, with the reason in *why, for anything
// else and for a file of more than maxBytes, which is not read at all.
std::optional<std::vector<unsigned char>> readRegularFile(const std::string& path, uint64_t maxBytes,
                                                          std::string* why = nullptr);

// The bytes this process may still take: the memory the system has available without
// swapping, and no more than the address space its limit (ulimit -v) leaves it.
uint64_t memoryAtHand();

}  // namespace platform
