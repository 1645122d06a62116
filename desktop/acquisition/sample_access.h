#pragma once
// Record-buffer samples are plain int32_t arrays that the reader thread fills while the
// analysis, display and document threads read them under the shared buffer hold. Every
// such access goes through these helpers: a relaxed atomic load or store of an aligned
// int32 is a plain move on the targets we build for, yet the concurrent access stays
// well defined.
#include <atomic>
#include <cstdint>

namespace acquisition {

inline int32_t loadSample(const int32_t* p) {
    return std::atomic_ref<int32_t>(*const_cast<int32_t*>(p)).load(std::memory_order_relaxed);
}

inline void storeSample(int32_t* p, int32_t v) {
    std::atomic_ref<int32_t>(*p).store(v, std::memory_order_relaxed);
}

}  // namespace acquisition
