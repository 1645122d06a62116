#include "phone/runtime/transition.h"

namespace phone {

namespace {
std::vector<TransitionRecord>& history() {
    static std::vector<TransitionRecord> list;
    return list;
}
}  // namespace

void transitionView(View& view, ViewAnimationTransition transition, double duration, bool cache,
                    const std::function<void()>& changes) {
    // Kept short: a screen that flips for hours must not grow the list without end.
    if (history().size() >= 256) history().erase(history().begin());
    history().push_back({&view, transition, duration, cache});
    if (changes) changes();
    view.setNeedsDisplay();
}

const std::vector<TransitionRecord>& transitionHistory() { return history(); }

void clearTransitionHistory() { history().clear(); }

}  // namespace phone
