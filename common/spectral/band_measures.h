#pragma once
// Peak, band-power and eight-band measures over a magnitude spectrum whose element 2k is
// bin k (the layout the real transform leaves), at a sample rate the caller names.
// Any thread; nothing is allocated.
namespace spectral {

// A block of n samples is measurable when n is a power of two from 2 to 65,536.
bool validBlock(int n);
// Hz per bin of an n-sample block at `rate` samples per second; both halvings are
// integer divisions, the quotient is a double.
double binWidth(int rate, int n);
// Bins a .. b-1 of the band [low, high) Hz: the smallest bins not below low / width and
// high / width, kept within the n / 2 bins of the spectrum (empty when the width is 0).
void bandBins(int rate, int n, double low, double high, int& a, int& b);

// The largest value of the band (0 when none is above 0; the first of equal values wins)
// and its frequency (0 with it).
void peak(const double* magnitudes, int n, int rate, double lowF, double highF, double& peakF, double& peakV);
// Band sum, the sum of bins 0 .. n/2-1, and the band's percentage of it (0 for a total
// not above 0).
void powerNumbers(const double* magnitudes, int n, int rate, double lowF, double highF, double& bandP,
                  double& percentP, double& totalP);

// The eight EEG bands, in this order: eye [0, 2), delta [2, 4), theta [4, 7), alpha
// [7, 12), low beta [13, 25), mid beta [25, 35), high beta [35, 50), mains [50, 60) Hz.
constexpr int kFixedBandCount = 8;
// Each band's sum (peak false) or largest value (peak true); zeros for a null spectrum
// or an unmeasurable n.
void fixedBands(const double* magnitudes, int n, int rate, bool peak, double out[kFixedBandCount]);
// Sums of fixedBands and their total.
void multiPowerNumbers(const double* magnitudes, int n, int rate, double out[kFixedBandCount], double& totalP);
// Each band's share of the total (fractions 0..1; all 0 when the total is not above 0).
void multiPowerPercentNumbers(const double* magnitudes, int n, int rate, double out[kFixedBandCount],
                              double& totalP);

}  // namespace spectral
