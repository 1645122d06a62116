#include "desktop/sound-waterfall/sound_level_source.h"

#include "desktop/brainstate/sound_states.h"
#include "desktop/sound-waterfall/AM2DSpectrumSoundGLView.h"
#include "desktop/sound-waterfall/globals.h"

namespace {

class SoundLevelSource final : public LevelSource {
  public:
    float peakValue(int i) override { return i >= 0 && i < 4 ? peakFFTSoundX[i].load() : 0.0f; }
    float peakFrequency(int i) override { return i >= 0 && i < 4 ? peakFFTSoundY[i].load() : 0.0f; }
    void runBrainStateStep(int row) override {
        AM2DSpectrumSoundGLView::sharedAM2DSpectrumSoundGLView().waven3DBSSoundQC(row);
    }
    float brainStateValue(int row, int state) override {
        return best(row, state) ? best(row, state)->level.load() : 0.0f;
    }
    float brainStateFrequency(int row, int state) override {
        return best(row, state) ? best(row, state)->hz.load() : 0.0f;
    }
    float postScale(int row) override {
        return ssw::isChannelRow(row) ? TotalCountNormalizeSound.load() : 1.0f;
    }

  private:
    // Place 0 of the state: channel rows in the power counts, the others in the coherence counts.
    static BSCountRecord* best(int row, int state) {
        if (row < 0 || row >= kCountRows || state < 0 || state > 8) return nullptr;
        return ssw::isChannelRow(row) ? &peakSoundSWfftCount[row][state][0]
                                      : &peakSoundSWcoherenceCount[row][state][0];
    }
};

}  // namespace

LevelSource& soundLevelSource() {
    static SoundLevelSource source;
    return source;
}

void registerSoundBrainStates() { setLevelSource(1, &soundLevelSource()); }
