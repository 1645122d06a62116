#include "desktop/preferences/SetFFTController.h"

#include "desktop/acquisition/globals.h"
#include "desktop/analysis/AMFFT.h"
#include "desktop/analysis/fft_tables.h"
#include "desktop/analysis/globals.h"
#include "desktop/brainstate/AM3DSpectrum.h"

namespace {
constexpr double kRoot2 = 1.414213562;
constexpr double kHammingFactor = 1.8518518518518519;
constexpr double kBlackmanFactor = 2.380952380952381;
constexpr float kDisplayGains[9] = {10.0f, 5.0f, 3.0f, 2.0f, 1.5f, 1.0f, 0.5f, 0.2f, 0.1f};
int sampleSpeedForResolution() { return SampleSpeed.load(std::memory_order_relaxed); }
void resetBrainStateHistories() { AM3DSpectrum::sharedAM3DSpectrum().initPosition(); }
}  // namespace

SetFFTController& SetFFTController::sharedSetFFTController() {
    static SetFFTController controller;
    return controller;
}

void SetFFTController::setFFTpoint(int index) {
    if (index < 0 || index > 9) return;
    fftp = 128 << index;
    fftpX = 7 + index;
    if (index != 2) fftp512Band = 0;
    AMFFT::sharedAMFFT().fftinit(fftpX, windSape);
    setFrequencyResolutionField();
    resetBrainStateHistories();
}

void SetFFTController::setFFTpoint2(int index) {
    if (index < 0 || index > 9) return;
    fftpSound = 128 << index;
    fftpXSound = 7 + index;
    if (index != 2) fftp512BandSound = 0;
    AMFFT::sharedAMFFT().fftinit2(fftpXSound, windSape);
}

void SetFFTController::setwindowSelect(int choice) {
    windSape = windowLetterForChoice(choice);
    setFFTcalculationSelect(calculationChoice_);
    AMFFT::sharedAMFFT().fftinit(fftpX, windSape);
}

void SetFFTController::setFFTcalculationSelect(int choice) {
    calculationChoice_ = choice;
    const char letter = windSape;
    double factor = 0.0;  // window compensation; 0 = unknown letter
    switch (letter) {
        case 'r': factor = 1.0; break;
        case 't': factor = 2.0; break;
        case 'm': factor = kHammingFactor; break;
        case 'n': factor = 2.0; break;
        case 'b': factor = kBlackmanFactor; break;
    }
    switch (choice) {
        case 0: scalerX = kRoot2; break;
        case 1: scalerX = 1.0; break;
        case 2:
            if (factor != 0.0) scalerX = factor * kRoot2;
            break;
        case 3:
            if (factor != 0.0) scalerX = factor;
            break;
        default: break;
    }
}

void SetFFTController::setWindowSetup() { setFFTcalculationSelect(calculationChoice_); }

void SetFFTController::setcalculationSelect(int choice) {
    if (choice < 0 || choice > 2) return;
    calculationSelectX = choice;
    AutoGain = choice == 2 ? 1 : 0;
}

void SetFFTController::setAverageTimeX(int index) {
    static constexpr int kTimes[7] = {1, 2, 5, 10, 20, 32, 64};
    AverageTime = (index >= 1 && index <= 6) ? kTimes[index] : 1;
}

void SetFFTController::setAutoGainX(int index) {
    static constexpr int kGains[4] = {1, 2, 5, 10};
    AutoGain = (index >= 0 && index <= 3) ? kGains[index] : 0;
}

void SetFFTController::setcalculatePeakSelect(int choice) {
    if (choice >= 0 && choice <= 2) calculatePeakSelectX = choice;
}

void SetFFTController::setCoherenceLevelX(int choice) {
    static constexpr double kLevels[7] = {0.01, 0.05, 0.1, 0.5, 1.0, 2.0, 5.0};
    if (choice >= 0 && choice <= 6) CoherenceLevel = kLevels[choice];
}

void SetFFTController::setFrequencyResolutionField() {
    const int points = fftp;
    frequencyResolution_ = points > 0 ? static_cast<float>(sampleSpeedForResolution()) / points : 0.0f;
}

void SetFFTController::setDisplayGainX(int channel, int step) {
    if (channel < 0 || channel > 3) return;
    displayGainX[channel].store((step >= 0 && step <= 8) ? kDisplayGains[step] : 0.0f,
                                std::memory_order_relaxed);
}

void SetFFTController::DisplayGain() {
    setDisplayGainX(0, setGain1Number);
    setDisplayGainX(1, setGain2Number);
    setDisplayGainX(2, setGain3Number);
    setDisplayGainX(3, setGain4Number);
}
