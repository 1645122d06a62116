#include "phone/runtime/transition.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "platform/foundation/runloop.h"

namespace phone {

namespace {

std::vector<TransitionRecord>& history() {
    static std::vector<TransitionRecord> list;
    return list;
}

// A shadow along a line: bands of falling darkness from y0 towards y1 (either way round).
void shade(Canvas2D& canvas, double width, double y0, double y1, double darkness) {
    constexpr int kBands = 6;
    const double step = (y1 - y0) / kBands;
    for (int k = 0; k < kBands; ++k) {
        const double a = y0 + step * k;
        canvas.setFillColor({0, 0, 0, darkness * (1.0 - double(k) / kBands)});
        canvas.fillRect({{0, std::min(a, a + step)}, {width, std::fabs(step)}});
    }
}

// A page lying over `under` turned back from the bottom up to the fold at `foldY`: its flat
// part above the fold, its back (the rest of the page, mirrored and foreshortened as a sheet
// bent back) just above the fold, a shadow cast on the page below.
void drawPageTurn(Canvas2D& canvas, Rect b, const platform::ImageRGBA& under, const platform::ImageRGBA& page,
                  double foldY) {
    const double w = b.size.width, h = b.size.height;
    canvas.drawImage(b, under);
    const double turned = h - foldY;
    // The shadow of the turned part on the page beneath, below the fold.
    canvas.saveGState();
    canvas.beginPath();
    canvas.addRect({{0, foldY}, {w, turned}});
    canvas.clip();
    shade(canvas, w, foldY, foldY + std::min(24.0, turned), 0.45);
    canvas.restoreGState();
    // The flat part.
    canvas.saveGState();
    canvas.beginPath();
    canvas.addRect({{0, 0}, {w, foldY}});
    canvas.clip();
    canvas.drawImage(b, page);
    canvas.restoreGState();
    // The back: rows foldY..h mirrored about the fold at half their height, as paper seen
    // through from behind.
    const double backTop = std::max(0.0, foldY - 0.5 * turned);
    canvas.saveGState();
    canvas.beginPath();
    canvas.addRect({{0, backTop}, {w, foldY - backTop}});
    canvas.clip();
    canvas.saveGState();
    canvas.translate(0, foldY);
    canvas.scale(1, -0.5);
    canvas.translate(0, -foldY);
    canvas.drawImage(b, page);
    canvas.restoreGState();
    canvas.setFillColor({0.93, 0.93, 0.90, 0.8});
    canvas.fillRect({{0, backTop}, {w, foldY - backTop}});
    // Darker at the bend.
    shade(canvas, w, foldY, foldY - std::min(12.0, foldY - backTop), 0.25);
    canvas.restoreGState();
}

// A turn about the vertical axis through the middle: the leaving picture narrows to an
// edge, the coming one widens from it; the picture grows a little towards the edge-on moment
// and darkens towards the side turning away (the right one first when turning from the left).
void drawFlip(Canvas2D& canvas, Rect b, const platform::ImageRGBA& leaving, const platform::ImageRGBA& coming,
              double k, bool fromLeft) {
    const double angle = std::numbers::pi * k;
    const double across = std::fabs(std::cos(angle));
    const bool firstHalf = k < 0.5;
    const double w = b.size.width, h = b.size.height;
    const double grow = 1.0 + 0.08 * std::sin(angle);
    canvas.saveGState();
    canvas.translate(w / 2, h / 2);
    canvas.scale(std::max(across, 1e-3), grow);
    canvas.translate(-w / 2, -h / 2);
    canvas.drawImage(b, firstHalf ? leaving : coming);
    const bool awayOnRight = fromLeft == firstHalf;
    constexpr int kBands = 8;
    for (int i = 0; i < kBands; ++i) {
        const double towardsAway = (awayOnRight ? i + 0.5 : kBands - i - 0.5) / kBands;
        canvas.setFillColor({0, 0, 0, 0.7 * (1.0 - across) * towardsAway});
        canvas.fillRect({{w * i / kBands, 0}, {w / kBands, h}});
    }
    canvas.restoreGState();
    // Edge on, the picture is a card seen from its side: a thin edge stays in view.
    const double edge = std::max(2.0, w * across);
    if (edge <= 2.0) {
        canvas.setFillColor({0.55, 0.55, 0.55, 1});
        canvas.fillRect({{(w - edge) / 2, h * (1 - grow) / 2}, {edge, h * grow}});
    }
}

}  // namespace

void paintTransitionFrame(Canvas2D& canvas, Rect bounds, ViewAnimationTransition transition,
                          const platform::ImageRGBA& before, const platform::ImageRGBA& after, double progress) {
    const double k = easeInEaseOut(progress);
    const double h = bounds.size.height;
    canvas.saveGState();
    canvas.beginPath();
    canvas.addRect(bounds);
    canvas.clip();
    switch (transition) {
        case ViewAnimationTransition::FlipFromLeft: drawFlip(canvas, bounds, before, after, k, true); break;
        case ViewAnimationTransition::FlipFromRight: drawFlip(canvas, bounds, before, after, k, false); break;
        // Curl up lifts the page shown from the bottom and reveals the new one beneath; curl
        // down lays the new page over the old from the top, the same turn backwards.
        case ViewAnimationTransition::CurlUp: drawPageTurn(canvas, bounds, after, before, h * (1 - k)); break;
        case ViewAnimationTransition::CurlDown: drawPageTurn(canvas, bounds, before, after, h * k); break;
        case ViewAnimationTransition::None: canvas.drawImage(bounds, after); break;
    }
    canvas.restoreGState();
}

void transitionView(View& view, ViewAnimationTransition transition, double duration, bool cache,
                    const std::function<void()>& changes) {
    // Kept short: a screen that flips for hours must not grow the list without end.
    if (history().size() >= 256) history().erase(history().begin());
    history().push_back({&view, transition, duration, cache});
    const Size size = view.frame().size;
    const bool animated = transition != ViewAnimationTransition::None && duration > 0 && size.width >= 1 &&
                          size.height >= 1;
    // The pictures before and after the change; the change itself takes effect at once.
    platform::ImageRGBA before = animated ? view.snapshot() : platform::ImageRGBA();
    if (changes) changes();
    view.setNeedsDisplay();
    if (!animated) {
        view.setPaintInPlace(nullptr, 0);
        return;
    }
    struct Frames {
        platform::ImageRGBA before, after;
    };
    auto frames = std::make_shared<Frames>(Frames{std::move(before), view.snapshot()});
    const double start = platform::RunLoop::main().clock().now();
    view.setPaintInPlace(
        [frames, transition, duration, start](Canvas2D& canvas, Rect bounds) {
            const double t = (platform::RunLoop::main().clock().now() - start) / duration;
            paintTransitionFrame(canvas, bounds, transition, frames->before, frames->after, std::clamp(t, 0.0, 1.0));
        },
        start + duration);
}

bool isTransitioning(const View& view) { return view.hasPaintInPlace(); }

const std::vector<TransitionRecord>& transitionHistory() { return history(); }

void clearTransitionHistory() { history().clear(); }

}  // namespace phone
