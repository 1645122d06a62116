#include "desktop/analysis/AMFFT.h"
#include "desktop/brainstate/AM3DSpectrum.h"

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
            default: return 0.0;
        }
    }
};

}  // namespace

BrainStateInput& defaultBrainStateInput() {
    static AMFFTInput input;
    return input;
}
