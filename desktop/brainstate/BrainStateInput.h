#pragma once
// What the spectrum-history models (the brain-state model and the 2D waterfalls) read of
// the analysis engine, and the 64-band fold of one band over that input. The default
// input reads the shared AMFFT; tests put in synthetic spectra and coherence.
class BrainStateInput {
  public:
    virtual ~BrainStateInput() = default;
    // `x` of entry `bin` of spectrum store array `type` (0..9 magnitude, 14/15 sound).
    virtual double magnitude(int type, int bin) = 0;
    // Coherence 0..100 of pair type 0..5 (pairs 1-2, 3-4, 1-3, 2-4, 2-3, 1-4) or of the
    // two sound inputs (kSoundPairType) at `bin` with the given magnitude divisor.
    virtual double coherence(int pairType, double divisor, int bin) = 0;
    // Asks for a new analysis of sound input 0 (left) or 1 (right) at the transport
    // position: its power spectrum (co 0) or its complex spectrum for the coherence (co 1).
    virtual void analyseSound(int /*input*/, int /*co*/) {}
};

// The pair type of the left and right sound inputs.
constexpr int kSoundPairType = 6;

// Reads the shared AMFFT.
BrainStateInput& defaultBrainStateInput();

namespace bands {
// The value of band 0..63 (clamped) of spectrum `type`: the largest magnitude of the
// band's bin group, first bin first, a later bin taken only when strictly larger (so a
// NaN never wins). Any thread.
double foldPower(BrainStateInput& in, int type, int band);
// The coherence of band 0..63 (clamped) of pair type 0..5 or kSoundPairType at divisor
// 512, divided by 20 (0..5): the larger of the band's one or two sampled bins. 0 for
// another pair type.
double foldCoherence(BrainStateInput& in, int pairType, int band);
}  // namespace bands
