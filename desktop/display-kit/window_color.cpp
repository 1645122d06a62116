#include "desktop/display-kit/window_color.h"

#include <iterator>

namespace {
// Ticks during which a window refreshes its colour after a change.
constexpr int kColorRefreshTicks = 3;

AnalysisWindowColor windowColors[] = {
    {1, "AMRawwaveGraphController"},
    {2, "AM2DBarGraphController"},
    {3, "AM2DSpectrumAppController"},
    {4, "AM3DSpectrumAppController"},
};
static_assert(std::size(windowColors) == kAnalysisWindowKinds);
}  // namespace

AnalysisWindowColor* analysisWindowColors() { return windowColors; }

void setWindowColorValue(int kind) {
    if (kind < 1 || kind > kAnalysisWindowKinds) return;
    windowColors[kind - 1].changed = 1;
    windowColors[kind - 1].count = kColorRefreshTicks;
}
