// Band power, band peak and band-share queries over blocks of samples.
// Any thread: each thread transforms in scratch of its own.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

#include "common/spectral/band_measures.h"
#include "common/spectral/fft_kernel.h"
#include "desktop/acquisition/globals.h"
#include "desktop/analysis/AMFFT.h"
#include "desktop/analysis/AMFFT_impl.h"
#include "desktop/analysis/BandTables.h"
#include "desktop/analysis/fft_tables.h"
#include "desktop/analysis/globals.h"
#include "desktop/analysis/record_access.h"

namespace {

struct BandScratch {
    std::unique_ptr<double[]> fft{new double[kMaxFFTPoints]()};
    std::unique_ptr<complexDouble[]> block{new complexDouble[kMaxFFTPoints]()};
};
BandScratch& bandScratch() {
    thread_local BandScratch scratch;
    return scratch;
}

using spectral::validBlock;

// Mean removal (written back through `sample`), scaling and the magnitude transform:
// afterwards fft[2k] = |X_k| / n.
template <class Get, class Set>
void prepare(Get get, Set set, int n, double scale, double* fft) {
    double sum = 0.0;
    for (int i = 0; i < n; ++i) sum += get(i);
    const double mean = sum / n;
    if (mean != 0.0) {
        for (int i = 0; i < n; ++i) set(i, get(i) - mean);
    }
    for (int i = 0; i < n; ++i) fft[i] = get(i) * scale;
    fftkernel::realTransform(fft, n / 2);
    fftkernel::packedMagnitudes(fft, fft, n / 2);
}

void preparePairs(complexDouble* data, int n, double scale, double* fft) {
    prepare([data](int i) { return data[i].x; }, [data](int i, double v) { data[i].x = v; }, n, scale, fft);
}
void prepareDoubles(double* data, int n, double scale, double* fft) {
    prepare([data](int i) { return data[i]; }, [data](int i, double v) { data[i] = v; }, n, scale, fft);
}

void assignBands(const double v[8], double& eye, double& delta, double& theta, double& alpha, double& lowbeta,
                 double& midbeta, double& highbeta, double& ac) {
    eye = v[0];
    delta = v[1];
    theta = v[2];
    alpha = v[3];
    lowbeta = v[4];
    midbeta = v[5];
    highbeta = v[6];
    ac = v[7];
}

int rate() { return SampleSpeed.load(std::memory_order_relaxed); }

}  // namespace

// ---- plain functions on magnitude spectra (bin k at position 2k) ---------------

void Peak(const double* magnitudes, int n, double lowF, double highF, double& peakF, double& peakV) {
    spectral::peak(magnitudes, n, rate(), lowF, highF, peakF, peakV);
}

void PowerNumbers(const double* magnitudes, int n, double lowF, double highF, double& bandP, double& percentP,
                  double& totalP) {
    spectral::powerNumbers(magnitudes, n, rate(), lowF, highF, bandP, percentP, totalP);
}

void MultiPowerNumbers(const double* magnitudes, int n, double& eyeP, double& deltaP, double& thetaP,
                       double& alphaP, double& lowbetaP, double& midbetaP, double& highbetaP, double& acP,
                       double& totalP) {
    double v[8] = {};
    spectral::multiPowerNumbers(magnitudes, n, rate(), v, totalP);
    assignBands(v, eyeP, deltaP, thetaP, alphaP, lowbetaP, midbetaP, highbetaP, acP);
}

void MultiPowerPercentNumbers(const double* magnitudes, int n, double& eyePer, double& deltaPer,
                              double& thetaPer, double& alphaPer, double& lowbetaPer, double& midbetaPer,
                              double& highbetaPer, double& acPer, double& totalP) {
    double v[8] = {};
    spectral::multiPowerPercentNumbers(magnitudes, n, rate(), v, totalP);
    assignBands(v, eyePer, deltaPer, thetaPer, alphaPer, lowbetaPer, midbetaPer, highbetaPer, acPer);
}

int AverageA(const double* data, int n) {
    if (data == nullptr || n <= 0) return 0;
    float sum = 0.0f;
    for (int i = 0; i < n; ++i) sum = static_cast<float>(static_cast<double>(sum) + data[i]);
    return static_cast<int>(sum / static_cast<float>(n));
}

int RMS(const double* data, int n) {
    if (data == nullptr || n <= 0) return 0;
    float sum = 0.0f;
    for (int i = 0; i < n; ++i) sum = static_cast<float>(static_cast<double>(sum) + data[i] * data[i]);
    const float mean = sum / static_cast<float>(n);
    return static_cast<int>(static_cast<float>(std::sqrt(static_cast<double>(mean))));
}

float peakFFTbandF() { return peakFrequencyX.load(); }

// ---- engine methods ----------------------------------------------------------

void AMFFT::SpectrumPeak(complexDouble* data, int numberOfS, double lowF, double highF, double& peakF,
                         double& peakV) {
    peakF = peakV = 0.0;
    if (data == nullptr || !validBlock(numberOfS)) return;
    double* fft = bandScratch().fft.get();
    preparePairs(data, numberOfS, scalerX, fft);
    Peak(fft, numberOfS, lowF, highF, peakF, peakV);
}

void AMFFT::Power(complexDouble* data, int numberOfS, double lowF, double highF, double& bandP,
                  double& percentP, double& totalP) {
    bandP = percentP = totalP = 0.0;
    if (data == nullptr || !validBlock(numberOfS)) return;
    double* fft = bandScratch().fft.get();
    preparePairs(data, numberOfS, scalerY, fft);
    PowerNumbers(fft, numberOfS, lowF, highF, bandP, percentP, totalP);
}

void AMFFT::MultiPower(double* data, int numberOfS, double& eyeP, double& deltaP, double& thetaP,
                       double& alphaP, double& lowbetaP, double& midbetaP, double& highbetaP, double& acP,
                       double& totalP) {
    double* fft = bandScratch().fft.get();
    const bool ok = data != nullptr && validBlock(numberOfS);
    if (ok) prepareDoubles(data, numberOfS, scalerY, fft);
    MultiPowerNumbers(ok ? fft : nullptr, numberOfS, eyeP, deltaP, thetaP, alphaP, lowbetaP, midbetaP,
                      highbetaP, acP, totalP);
}

void AMFFT::MultiPowerPeak(double* data, int numberOfS, double& eyeP, double& deltaP, double& thetaP,
                           double& alphaP, double& lowbetaP, double& midbetaP, double& highbetaP, double& acP,
                           double& totalP) {
    double* fft = bandScratch().fft.get();
    const bool ok = data != nullptr && validBlock(numberOfS);
    if (ok) prepareDoubles(data, numberOfS, scalerY, fft);
    MultiPowerPeakNumbers(ok ? fft : nullptr, numberOfS, eyeP, deltaP, thetaP, alphaP, lowbetaP, midbetaP,
                          highbetaP, acP, totalP);
}

void AMFFT::MultiPowerPeakNumbers(const double* magnitudes, int numberOfS, double& eyeP, double& deltaP,
                                  double& thetaP, double& alphaP, double& lowbetaP, double& midbetaP,
                                  double& highbetaP, double& acP, double& totalP) {
    double v[8] = {};
    spectral::fixedBands(magnitudes, numberOfS, rate(), true, v);
    assignBands(v, eyeP, deltaP, thetaP, alphaP, lowbetaP, midbetaP, highbetaP, acP);
    totalP = 0.0;
    for (double s : v) totalP = std::max(totalP, s);
}

void AMFFT::MultiPowerPercent(double* data, int numberOfS, double& eyePer, double& deltaPer, double& thetaPer,
                              double& alphaPer, double& lowbetaPer, double& midbetaPer, double& highbetaPer,
                              double& acPer, double& totalP) {
    double* fft = bandScratch().fft.get();
    const bool ok = data != nullptr && validBlock(numberOfS);
    if (ok) prepareDoubles(data, numberOfS, scalerY, fft);
    MultiPowerPercentNumbers(ok ? fft : nullptr, numberOfS, eyePer, deltaPer, thetaPer, alphaPer, lowbetaPer,
                             midbetaPer, highbetaPer, acPer, totalP);
}

void AMFFT::FFTpackA(double* data, int numberOfS, double, double) {
    if (data == nullptr || !validBlock(numberOfS)) return;
    prepareDoubles(data, numberOfS, scalerX, complexDataPackA);
}

void AMFFT::FFTpackB(double* data, int numberOfS, double, double) {
    if (data == nullptr || !validBlock(numberOfS)) return;
    prepareDoubles(data, numberOfS, scalerX, complexDataPackB);
}

// Stages the newest samples of source 0..3, or the spare array of pair source 4..9, into
// this thread's block; spare is set for a pair (its mean-free samples go back there).
complexDouble* AMFFT::stageBand(int source, int n, complexDouble*& spare) {
    complexDouble* block = bandScratch().block.get();
    spare = nullptr;
    if (source <= 3) {
        const double g = [&] {
            static constexpr double kGains[9] = {10, 5, 3, 2, 1.5, 1, 0.5, 0.2, 0.1};
            const int steps[4] = {setGain1Number, setGain2Number, setGain3Number, setGain4Number};
            const int s = steps[source];
            return (s >= 0 && s <= 8 ? kGains[s] : 1.0) / 4.0;
        }();
        int start = analysisinput::currentPloop() - n;
        if (start < 0) start = 0;
        const bool stopped = analysisinput::stagingStopped();
        AMSerialPort::BufferHold hold;
        for (int i = 0; i < n; ++i) {
            const double v =
                stopped ? 0.0 : imulD(analysisinput::recordSample(source + 1, start + i), windReturn(i)) * g;
            block[i] = {v, 0.0};
        }
    } else {
        static constexpr int kSpareTypes[6] = {kStoreC, kStoreF, kStoreG, kStoreH, kStoreI, kStoreJ};
        spare = impl_->arrays[kSpareTypes[source - 4]].get();
        for (int i = 0; i < n; ++i) block[i] = {loadRelaxed(spare[i].x), 0.0};
    }
    return block;
}

float AMFFT::peakFFTband(int source, float lowF, float highF, int mode) {
    const int n = fftp.load();
    if (source < 0 || source > 9 || (mode != 0 && mode != 1) || !validBlock(n)) {
        peakFrequencyX = 0.0f;
        return 0.0f;
    }
    // Each call stages into its own thread's block, so two threads asking at once do
    // not mix their samples.
    complexDouble* spare = nullptr;
    complexDouble* block = stageBand(source, n, spare);
    double result = 0.0, peakF = 0.0, peakV = 0.0;
    if (mode == 1) {
        SpectrumPeak(block, n, lowF, highF, peakF, peakV);
        result = peakV;
    } else {
        double percent = 0.0, total = 0.0;
        Power(block, n, lowF, highF, result, percent, total);
        SpectrumPeak(block, n, lowF, highF, peakF, peakV);
    }
    if (spare != nullptr) {
        // The mean-free samples go back where they came from.
        for (int i = 0; i < n; ++i) storeRelaxed(spare[i].x, block[i].x);
    }
    peakFrequencyX = static_cast<float>(peakF);
    return static_cast<float>(result);
}

void AMFFT::peakFFTbands(int source, const float (*limits)[2], int count, float* out) {
    const int n = fftp.load();
    if (source < 0 || source > 9 || !validBlock(n)) {
        for (int b = 0; b < count; ++b) out[b] = 0.0f;
        return;
    }
    complexDouble* spare = nullptr;
    complexDouble* block = stageBand(source, n, spare);
    double* fft = bandScratch().fft.get();
    preparePairs(block, n, scalerX, fft);
    for (int b = 0; b < count; ++b) {
        double peakF = 0.0, peakV = 0.0;
        Peak(fft, n, limits[b][0], limits[b][1], peakF, peakV);
        out[b] = static_cast<float>(peakV);
    }
    if (spare != nullptr)
        for (int i = 0; i < n; ++i) storeRelaxed(spare[i].x, block[i].x);
}

// [64-band mode] -------------------------------------------------------------------------

double cov512BandToFq(int band) {
    band = std::clamp(band, 0, bands::kBands - 1);
    if (fftp512Band.load() != 0) return bands::kBandTable[band].hzBin * bands::kBinHz;
    const int n = fftp.load();
    if (n <= 0) return 0.0;
    return band * (static_cast<double>(SampleSpeed.load()) / n);
}

int covFFT512Band(int hz) { return bands::kWholeHzBand[std::clamp(hz, 0, 63)]; }

int covFFT512BandFtoN(double hz) { return bands::hzToBand(hz, bands::kFineSteps, std::size(bands::kFineSteps)); }
