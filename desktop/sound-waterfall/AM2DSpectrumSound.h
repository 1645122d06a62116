#pragma once
// The sound waterfall's model: the 2D waterfall's history model (waterfall_model.h) with
// the sound profile — up to 128 columns (`gridZSound`), the sound inputs L and R (analysis
// buffers 14, 15) and their coherence as surfaces A, B, C, the EEG buffers 3 and 4 and the
// five further EEG pairs as D..J, new sound analysis asked for before each sound step, a
// logarithmic scale for the sound spectra, the 64-band sum fold of the sound spectra —
// and, after each step of a sound source, the sound brain-state counting into
// peakSoundSWfftCount / peakSoundSWcoherenceCount.
//
// Sections: [profile] [model] [band conversion] [counting] [time stamps and note names]
//
// Threads: any thread. One recursive mutex (`mutex()`) serialises steps, counts, folds and
// clears; readers of the meshes and histories on other threads hold it while they read.
#include <mutex>

#include "desktop/brainstate/sound_states.h"
#include "desktop/sound-waterfall/globals.h"
#include "desktop/spectrum2d/waterfall_model.h"

struct Sound2DProfile {
    static constexpr int kCols = 128;
    // gridZSound (64 or 128); at most the 64 bands in 64-band mode.
    static int columns();
    static bool bandMode();
    static double coherenceDivisor();
    static History2D& bandHistory(int source);
    static waterfall2d::Selection selection(int s);
    static const waterfall2d::Source& source(int n);
    // Selections 1, 3 and 4 analyse the sound spectra they show, 7 both complex spectra.
    static void request(BrainStateInput& in, int s);
    static void movePeakSlot(int slot);
    // Pair 0 is the sound pair; 1..5 the EEG pairs of the same number.
    static int inputPair(int pair);
    static double foldPower(BrainStateInput& in, int type, int band);
    // Sound L and R: 5 (log10 v + 3), not below 0, while the log flag is on, in single
    // precision; published in SoundPowerOutA / SoundPowerOutB. Other sources: v.
    static double newValue(int source, int column, double v, int logFlag);
    static void clearShared();
};

// The sound sum fold: the bins of band 0..63 (bands clamped) of a 512-point spectrum.
struct SoundBand {
    int firstBin, lastBin;
};
const SoundBand& soundBand(int band);

class AM2DSpectrumSound : public waterfall2d::Model<Sound2DProfile> {
  public:
    AM2DSpectrumSound() = default;

    // ---- model ----
    // Made on first use and kept for the process.
    static AM2DSpectrumSound& sharedAM2DSpectrumSound();
    std::recursive_mutex& mutex() { return mutex_; }

    // The step (no draw gate): `getpositionZ` with the same arguments.
    void wavenZ(int selection, int shapeC, int startFrequency, int Coherencehigh, int scallM);
    // One step of selection 1..12 (others change nothing), then the counting of the sound
    // sources it stepped: 1 → getMSoundSW 1, 3 → 3, 4 → 4, 7 → getMSoundCoherenceSW 7.
    // `shapeC` is not used; `scallM` is the log flag.
    void getpositionZ(int selection, int shapeC, int startFrequency, int Coherencehigh, int scallM);
    // Moves peak source 0..7 of PeakfftPowerSound one row down; another slot changes nothing.
    void movePeakfftPowerFV(int slot);
    // Clears heights and histories over the columns in use, the time stamps, the whole
    // sound peak history, and puts the sound display gains and level references to 1.0.
    void initPositionZ();

    // ---- band conversion ----
    // Entry `bin` of analysis buffer 0..9, 14 or 15; 0 for another buffer.
    double complexDataXB(int bin, int buffer);
    // The sum of band `band`'s bins of buffer `source` (0..8, 14, 15) into [row][band] of
    // its 64-band history (14 → A, 15 → B), row and band clamped; other sources store nothing.
    void putToM512BandComplexDataBand(int row, int band, int source);
    // The coherence fold of pair 0 (sound L-R) or 1..5 (CoherenceM2, M3, M4, M5, M6) into
    // [row][band] of the C, F, G, H, J or I 64-band history (row and band clamped): the
    // larger coherence of the band's one or two bins; another pair stores nothing.
    // `column` repeats the band.
    void putToM512BandCoherenceDataBSound(int row, int column, int band, int pair);
    // Coherence of one bin of pair 0..5 at 512 points over 20; 0 for another pair.
    double CoherenceXBSound(int bin, int pair);

    // ---- counting ----
    // Rows of the newest maxSoundBScount of the L (source 0) or R (source 1) history whose
    // value at `band` counts for `state` (0..8) of table row `row`; 0 for another source,
    // state or band.
    int fftMSoundCountFout(int band, int state, int row, int source);
    // The same over the coherence history, values divided by 0.5; source 4 only.
    int coherenceMSoundFout(int band, int state, int row, int source);
    // Levels of states 1..8 (the best band's count, 0 when none counts) of row 0 (type 1
    // or 3) and row 1 (type 1 or 4) of peakSoundSWfftCount; other types do nothing.
    void getMSoundSW(int type);
    // The same for row 4 of peakSoundSWcoherenceCount, type 7 only.
    void getMSoundCoherenceSW(int type);

    // ---- time stamps and note names ----
    // Pushes a row time stamp: entries 0 and 1 hold it, entry k (k >= 2) the older ones.
    void setupTimeNumberZ(int position);
    // Name of MIDI note 0..127 ("C-1" .. "G9") with its terminating zero, at most 8 bytes;
    // another note leaves `out` as it is. Any thread.
    static void NoteToEnames(int note, char* out);

  private:
    bscount::HistoryView countedHistory(int source) const;
    void countRow(bool coherence, int row, int source);

    std::recursive_mutex mutex_;
    bscount::StateCounter counter_;
};

// The shared model's coherence fold and lookup, for callers outside the model.
void putToM512BandCoherenceDataBSound(int row, int column, int band, int pair);
double CoherenceXBSound(int bin, int pair);
