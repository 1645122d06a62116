#pragma once
// View transitions: a change to a container's subviews shown as a flip or a page curl.
// Without a display to watch, the change takes effect at once and the transition is kept
// in a list, so screens and tests can see what ran. Main thread only.
#include <functional>
#include <vector>

#include "phone/runtime/view.h"

namespace phone {

// The phone's numbering: 0 none, 1 flip from the left, 2 from the right, 3 curl up, 4 down.
enum class ViewAnimationTransition { None, FlipFromLeft, FlipFromRight, CurlUp, CurlDown };

struct TransitionRecord {
    const View* view = nullptr;  // compared only, never followed
    ViewAnimationTransition transition = ViewAnimationTransition::None;
    double duration = 0;
    bool cache = false;
};

// Runs `changes` (the swap of the container's subviews) as the transition on `view`.
void transitionView(View& view, ViewAnimationTransition transition, double duration, bool cache,
                    const std::function<void()>& changes);
// Every transition since the last clear, oldest first.
const std::vector<TransitionRecord>& transitionHistory();
void clearTransitionHistory();

}  // namespace phone
