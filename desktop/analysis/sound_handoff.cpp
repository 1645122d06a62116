#include "desktop/analysis/sound_handoff.h"

namespace soundhandoff {

namespace {
std::atomic<bool> claimed{false};
}

bool claim() {
    bool expected = false;
    return claimed.compare_exchange_strong(expected, true, std::memory_order_acquire,
                                           std::memory_order_relaxed);
}

void release() { claimed.store(false, std::memory_order_release); }

}  // namespace soundhandoff
