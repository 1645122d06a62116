// The EEG levels: the spectral peaks of the analysis engine and the brain-state counts.
#include "desktop/analysis/globals.h"
#include "desktop/brainstate/AM3DSpectrumGLView.h"
#include "desktop/brainstate/globals.h"
#include "desktop/output/level_publisher.h"

namespace {

class EegLevelSource final : public LevelSource {
  public:
    float peakValue(int i) override {
        return peak(i) ? peak(i)->value.load(std::memory_order_relaxed) : 0.0f;
    }
    float peakFrequency(int i) override {
        return peak(i) ? peak(i)->hz.load(std::memory_order_relaxed) : 0.0f;
    }
    void runBrainStateStep(int row) override {
        AM3DSpectrumGLView::sharedAM3DSpectrumGLView().waven3DBSQC(row);
    }
    // Best band (place 0) of the state: channel rows read the power counts, pair rows
    // the coherence counts.
    float brainStateValue(int row, int state) override {
        return best(row, state) ? best(row, state)->level.load() : 0.0f;
    }
    float brainStateFrequency(int row, int state) override {
        return best(row, state) ? best(row, state)->hz.load() : 0.0f;
    }

  private:
    static BSCountRecord* best(int row, int state) {
        if (row < 0 || row >= kCountRows || state < 0 || state > 8) return nullptr;
        return row < 4 ? &peakSWfftCount[row][state][0] : &peakSWcoherenceCount[row][state][0];
    }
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
