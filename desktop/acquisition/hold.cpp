#include "desktop/acquisition/hold.h"

#include <atomic>

namespace acquisition {

namespace {
std::atomic<int> holds{0};
std::recursive_mutex& gateMutex() {
    static std::recursive_mutex m;
    return m;
}
}  // namespace

Hold::Hold() {
    holds.fetch_add(1, std::memory_order_acq_rel);
    // A step that passed its gate before the hold ends before the hold counts as taken.
    std::lock_guard wait(gateMutex());
}

Hold::~Hold() { holds.fetch_sub(1, std::memory_order_acq_rel); }

Gate::Gate() : lock_(gateMutex()), open_(!held()) {}

bool held() { return holds.load(std::memory_order_acquire) > 0; }

}  // namespace acquisition
