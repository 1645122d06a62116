#pragma once
// What the graph windows ask of windows built after them: the sound displays that the
// sound-brain front windows draw through, and the sound graph windows' shared controllers. Each starts as the least that keeps the graphs
// working; the owners point them at themselves. Tests install recorders. Main thread only.
#include <functional>

#include "platform/appkit/geometry.h"

namespace platform {
class Canvas2D;
}

class GraphWindowController;

struct GraphsHooks {
    // The sound displays' data refresh and drawing for the sound-brain front windows, by
    // drawing mode 0..3; empty: the window shows only its image.
    std::function<void(int mode, int position)> refreshSoundData;
    std::function<void(int mode, platform::Canvas2D& context, platform::Rect rect, float gain,
                       const platform::Color& cursor)>
        drawSound;
    // The shared controllers of the sound raw-wave and bar-graph windows, where the sound
    // views hand their modes, choices and colour; empty: the hand-over goes nowhere.
    std::function<GraphWindowController*()> soundRawwaveController;
    std::function<GraphWindowController*()> soundBargraphController;
};

GraphsHooks& graphsHooks();
void resetGraphsHooks();
