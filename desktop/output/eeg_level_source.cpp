// The EEG levels: the spectral peaks of the analysis engine and the brain-state counts.
#include "desktop/analysis/globals.h"
#include "desktop/output/level_publisher.h"

namespace {

class EegLevelSource final : public LevelSource {
public:
    float peakValue(int i) override { return peak(i) ? peak(i)->value.load(std::memory_order_relaxed) : 0.0f; }
    float peakFrequency(int i) override { return peak(i) ? peak(i)->hz.load(std::memory_order_relaxed) : 0.0f; }
    void runBrainStateStep(int) override {}
    float brainStateValue(int, int) override { return 0.0f; }
    float brainStateFrequency(int, int) override { return 0.0f; }

private:
    static PeakSlot* peak(int i) {
        switch (i) {
            case 0: return &peakFFTA[0];
            case 1: return &peakFFTB[0];
            case 2: return &peakFFTD[0];
            case 3: return &peakFFTE[0];
            default: return nullptr;
        }
    }
};

}  // namespace

LevelSource& eegLevelSource() {
    static EegLevelSource source;
    return source;
}
