#include "desktop/brainstate/BrainStateInput.h"

#include <algorithm>

#include "desktop/acquisition/globals.h"
#include "desktop/analysis/AMFFT.h"
#include "desktop/analysis/BandTables.h"

namespace {

class AMFFTInput final : public BrainStateInput {
  public:
    double magnitude(int type, int bin) override {
        return AMFFT::sharedAMFFT().getcomplexDoubleFromBuffer(type, bin).x;
    }
    double coherence(int pairType, double divisor, int bin) override {
        AMFFT& fft = AMFFT::sharedAMFFT();
        switch (pairType) {
            case 0: return fft.CoherenceM(divisor, bin);
            case 1: return fft.CoherenceM2(divisor, bin);
            case 2: return fft.CoherenceM3(divisor, bin);
            case 3: return fft.CoherenceM4(divisor, bin);
            case 4: return fft.CoherenceM5(divisor, bin);
            case 5: return fft.CoherenceM6(divisor, bin);
            case kSoundPairType: return fft.CoherenceMSound(divisor, bin);
            default: return 0.0;
        }
    }
    void analyseSound(int input, int co) override {
        AMFFT& fft = AMFFT::sharedAMFFT();
        if (input == 0)
            fft.getAndfftASound(ploop.load(), co, 0);
        else if (input == 1)
            fft.getAndfftBSound(ploop.load(), co, 0);
    }
};

}  // namespace

BrainStateInput& defaultBrainStateInput() {
    static AMFFTInput input;
    return input;
}

namespace bands {

double foldPower(BrainStateInput& in, int type, int band) {
    const Band& b = kBandTable[std::clamp(band, 0, kBands - 1)];
    double v = in.magnitude(type, b.firstBin);
    for (int bin = b.firstBin + 1; bin <= b.lastBin; ++bin) {
        const double x = in.magnitude(type, bin);
        if (x > v) v = x;
    }
    return v;
}

double foldCoherence(BrainStateInput& in, int pairType, int band) {
    if (pairType < 0 || pairType > kSoundPairType) return 0.0;
    const Band& b = kBandTable[std::clamp(band, 0, kBands - 1)];
    double v = in.coherence(pairType, 512.0, b.cohBin1) / 20.0;
    if (b.cohBin2 >= 0) {
        const double v2 = in.coherence(pairType, 512.0, b.cohBin2) / 20.0;
        if (v2 > v) v = v2;
    }
    return v;
}

}  // namespace bands
