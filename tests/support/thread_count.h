#pragma once
// How many threads this process runs now, as the kernel lists them.
#include <cstddef>
#include <filesystem>

inline size_t threadCount() {
    size_t n = 0;
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) ++n;
    return n;
}
