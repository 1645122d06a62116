// The band queries: each removes the mean of its sample array, scales it, transforms it in
// a working array of its own and measures the magnitudes; and the measures on magnitude
// spectra of every program that carries this analysis, at SampleSpeed.
#include "common/spectral/band_measures.h"
#include "max-external/quarmix/internal.h"

namespace {

double work[QUAR_MAX_POINTS];

// Mean removal (in the caller's array), scaling and the magnitude transform into `out`:
// afterwards out[2k] = |X_k| / n. False for a size the arrays do not hold.
template <class Get, class Set>
bool prepare(Get get, Set set, int n, double scale, double* out) {
    if (!quarmix::validPoints(n)) return false;
    double sum = 0.0;
    for (int i = 0; i < n; ++i) sum += get(i);
    const double mean = sum / n;
    if (mean != 0.0)
        for (int i = 0; i < n; ++i) set(i, get(i) - mean);
    for (int i = 0; i < n; ++i) out[i] = get(i) * scale;
    quarmix::realTransform(out, n / 2, 0);
    return true;
}

bool preparePairs(complexDouble* data, int n, double scale, double* out) {
    if (data == nullptr) return false;
    return prepare([data](int i) { return data[i].x; }, [data](int i, double v) { data[i].x = v; }, n, scale, out);
}
bool prepareDoubles(double* data, int n, double scale, double* out) {
    if (data == nullptr) return false;
    return prepare([data](int i) { return data[i]; }, [data](int i, double v) { data[i] = v; }, n, scale, out);
}

void assign(const double v[8], double* const out[8]) {
    for (int b = 0; b < 8; ++b)
        if (out[b] != nullptr) *out[b] = v[b];
}
void assignTotal(double* out, double v) {
    if (out != nullptr) *out = v;
}

void peakNumbers(const double* mags, int n, double* const out[8], double* totalPeak) {
    double v[8] = {};
    spectral::fixedBands(mags, n, SampleSpeed, true, v);
    double top = 0.0;
    for (double x : v) top = x > top ? x : top;
    assign(v, out);
    assignTotal(totalPeak, top);
}

}  // namespace

extern "C" {

void Peak(double* dataBuffer, int numberOfSamples, double lowFreq, double highFreq, double* peakFrequency,
          double* peakVoltage) {
    double f = 0.0, v = 0.0;
    spectral::peak(dataBuffer, numberOfSamples, SampleSpeed, lowFreq, highFreq, f, v);
    assignTotal(peakFrequency, f);
    assignTotal(peakVoltage, v);
}

void PowerNumbers(double* dataBuffer, int numberOfSamples, double lowFreq, double highFreq, double* bandPower,
                  double* percentPower, double* totalPower) {
    double b = 0.0, p = 0.0, t = 0.0;
    spectral::powerNumbers(dataBuffer, numberOfSamples, SampleSpeed, lowFreq, highFreq, b, p, t);
    assignTotal(bandPower, b);
    assignTotal(percentPower, p);
    assignTotal(totalPower, t);
}

void MultiPowerPercentNumbers(double* dataBuffer, int numberOfSamples, double* eyePercent, double* deltaPercent,
                              double* thetaPercent, double* alphaPercent, double* lowbetaPercent,
                              double* midbetaPercent, double* highbetaPercent, double* acPercent,
                              double* totalPower) {
    double v[8] = {}, total = 0.0;
    spectral::multiPowerPercentNumbers(dataBuffer, numberOfSamples, SampleSpeed, v, total);
    double* const out[8] = {eyePercent,     deltaPercent,   thetaPercent,    alphaPercent,
                            lowbetaPercent, midbetaPercent, highbetaPercent, acPercent};
    assign(v, out);
    assignTotal(totalPower, total);
}

void MultiPowerNumbers(double* dataBuffer, int numberOfSamples, double* eyePower, double* deltaPower,
                       double* thetaPower, double* alphaPower, double* lowbetaPower, double* midbetaPower,
                       double* highbetaPower, double* acPower, double* totalPower) {
    double v[8] = {}, total = 0.0;
    spectral::multiPowerNumbers(dataBuffer, numberOfSamples, SampleSpeed, v, total);
    double* const out[8] = {eyePower,     deltaPower,   thetaPower,    alphaPower,
                            lowbetaPower, midbetaPower, highbetaPower, acPower};
    assign(v, out);
    assignTotal(totalPower, total);
}

void MultiPowerPeakNumbers(double* dataBuffer, int numberOfSamples, double* eyePeak, double* deltaPeak,
                           double* thetaPeak, double* alphaPeak, double* lowbetaPeak, double* midbetaPeak,
                           double* highbetaPeak, double* acPeak, double* totalPeak) {
    double* const out[8] = {eyePeak, deltaPeak, thetaPeak, alphaPeak, lowbetaPeak, midbetaPeak, highbetaPeak, acPeak};
    peakNumbers(dataBuffer, numberOfSamples, out, totalPeak);
}

float peakFFTbandF(void) { return peakFrequencyX; }

void SpectrumPeak(complexDouble* dataBuffer, int numberOfSamples, double lowFreq, double highFreq,
                  double* peakFrequency, double* peakVoltage) {
    const bool ok = preparePairs(dataBuffer, numberOfSamples, scalerX, work);
    Peak(ok ? work : nullptr, numberOfSamples, lowFreq, highFreq, peakFrequency, peakVoltage);
}

void Power(complexDouble* dataBuffer, int numberOfSamples, double lowFreq, double highFreq, double* bandPower,
           double* percentPower, double* totalPower) {
    const bool ok = preparePairs(dataBuffer, numberOfSamples, scalerY, work);
    PowerNumbers(ok ? work : nullptr, numberOfSamples, lowFreq, highFreq, bandPower, percentPower, totalPower);
}

float peakFFTband(int channel_value, float lowF_value, float highF_value, int mode_value) {
    static complexDouble* const kSources[10] = {complexData0, complexData1, complexData2, complexData3,
                                                complexDataC, complexDataF, complexDataG, complexDataH,
                                                complexDataI, complexDataJ};
    if (channel_value >= 0 && channel_value <= 3) getDataToBufferX(channel_value, ploop);
    if (channel_value < 0 || channel_value > 9 || (mode_value != 0 && mode_value != 1)) return 0.0f;
    complexDouble* data = kSources[channel_value];
    double result = 0.0, peakF = 0.0, peakV = 0.0;
    if (mode_value == 0) {
        double percent = 0.0, total = 0.0;
        Power(data, fftp, lowF_value, highF_value, &result, &percent, &total);
        SpectrumPeak(data, fftp, lowF_value, highF_value, &peakF, &peakV);
    } else {
        SpectrumPeak(data, fftp, lowF_value, highF_value, &peakF, &peakV);
        result = peakV;
    }
    peakFrequencyX = static_cast<float>(peakF);
    return static_cast<float>(result);
}

void MultiPowerPeak(double* dataBuffer, int numberOfSamples, double* eyePeak, double* deltaPeak,
                    double* thetaPeak, double* alphaPeak, double* lowbetaPeak, double* midbetaPeak,
                    double* highbetaPeak, double* acPeak, double* totalPeak) {
    const bool ok = prepareDoubles(dataBuffer, numberOfSamples, scalerY, work);
    MultiPowerPeakNumbers(ok ? work : nullptr, numberOfSamples, eyePeak, deltaPeak, thetaPeak, alphaPeak,
                          lowbetaPeak, midbetaPeak, highbetaPeak, acPeak, totalPeak);
}

void MultiPowerPercent(double* dataBuffer, int numberOfSamples, double* eyePercent, double* deltaPercent,
                       double* thetaPercent, double* alphaPercent, double* lowbetaPercent, double* midbetaPercent,
                       double* highbetaPercent, double* acPercent, double* totalPower) {
    const bool ok = prepareDoubles(dataBuffer, numberOfSamples, scalerY, work);
    MultiPowerPercentNumbers(ok ? work : nullptr, numberOfSamples, eyePercent, deltaPercent, thetaPercent,
                             alphaPercent, lowbetaPercent, midbetaPercent, highbetaPercent, acPercent, totalPower);
}

void MultiPower(double* dataBuffer, int numberOfSamples, double* eyePower, double* deltaPower,
                double* thetaPower, double* alphaPower, double* lowbetaPower, double* midbetaPower,
                double* highbetaPower, double* acPower, double* totalPower) {
    const bool ok = prepareDoubles(dataBuffer, numberOfSamples, scalerY, work);
    MultiPowerNumbers(ok ? work : nullptr, numberOfSamples, eyePower, deltaPower, thetaPower, alphaPower,
                      lowbetaPower, midbetaPower, highbetaPower, acPower, totalPower);
}

void FFTpackA(double* dataBuffer, int numberOfSamples, double, double) {
    prepareDoubles(dataBuffer, numberOfSamples, scalerX, complexDataPackA);
}

void FFTpackB(double* dataBuffer, int numberOfSamples, double, double) {
    prepareDoubles(dataBuffer, numberOfSamples, scalerX, complexDataPackB);
}

}  // extern "C"
