#pragma once
// Image transitions in the manner of the system's transition filters: each takes an initial
// image, a target image and a time from 0 (the initial image) to 1 (the target image) and
// gives the picture in between. Images are straight RGBA, top row first; rectangles and
// points are in the images' own coordinates with the origin at the bottom left. Any thread.
#include "platform/appkit/geometry.h"
#include "platform/appkit/image.h"

namespace platform {

enum class TransitionKind {
    CopyMachine,           // a lit bar sweeps across, leaving the target behind it
    DisintegrateWithMask,  // the target shows where the mask is darker than the time
    Dissolve,              // a cross-fade
    Flash,                 // a white flash from the centre hides the change
    Mod,                   // rings of cells about the centre open onto the target
    PageCurl,              // the page folds away along a line at an angle, its back shaded
    Ripple,                // a shaded wave spreads from the centre, the target inside it
    Swipe,                 // a soft edge wipes from left to right
};

struct TransitionInputs {
    Rect extent;                          // where the effect runs (the whole image outside it)
    Point center;                         // Flash, Mod, Ripple
    double angle = 0;                     // PageCurl: direction the fold travels, radians
    const ImageRGBA* mask = nullptr;      // DisintegrateWithMask: the size of the images
    const ImageRGBA* shading = nullptr;   // PageCurl, Ripple: light across the curl or wave
    const ImageRGBA* backside = nullptr;  // PageCurl: the back of the page
};

// The picture at `time` (clamped to 0..1), of the initial image's size; the target is read
// at the same pixels (transparent where it is smaller). Missing optional inputs leave
// their part out (no mask: a plain dissolve; no shading: no light).
ImageRGBA transitionFrame(TransitionKind kind, const ImageRGBA& initial, const ImageRGBA& target, double time,
                          const TransitionInputs& in);

// Images of our own for the transitions: a round shading image (a bright highlight to the
// upper left fading to a dark rim) and a mask of soft grey blotches. The program's resource
// pictures "restrictedshine.tiff" (128 × 128) and "transitionmask.jpg" (256 × 256) were drawn
// by these two.
ImageRGBA makeShadingImage(int size);
ImageRGBA makeTransitionMask(int width, int height);

}  // namespace platform
