#pragma once
// Calls the analysis engine makes into the layers built on it. The shell installs them at
// start-up, before the ticks and worker threads run (they are read without a lock); an
// empty hook answers 0.
#include <functional>

struct AnalysisHooks {
    // Brain states: the band share of channel pair `pair` (4..9) over the coherence history
    // columns first..last that lie at or below `hi` (a column index): the most coherent
    // column's rows counted, as a percentage of the counted rows. Any thread.
    std::function<float(int pair, int first, int last, float hi)> coherenceBandShare;
};

AnalysisHooks& analysisHooks();
