#pragma once
// View transitions: a change to a container's subviews shown as a flip or a page curl. The
// change takes effect at once (the container's subviews are the new ones straight away);
// for the transition's time the container is painted as the turn from a picture of it
// before to one after, on the main run loop's clock. Every transition is also kept in a
// list, so screens and tests can see what ran. Main thread only.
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
// Whether a transition still paints the view.
bool isTransitioning(const View& view);
// One frame of a transition at `progress` 0..1 of its time, from the picture before to the
// one after, filling `bounds`.
void paintTransitionFrame(Canvas2D& canvas, Rect bounds, ViewAnimationTransition transition,
                          const platform::ImageRGBA& before, const platform::ImageRGBA& after, double progress);
// Every transition since the last clear, oldest first.
const std::vector<TransitionRecord>& transitionHistory();
void clearTransitionHistory();

}  // namespace phone
