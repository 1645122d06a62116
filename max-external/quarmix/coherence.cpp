// Coherence of the six channel pairs at one bin: 100 |cos phi + sin phi| of the phase
// difference of the two coherence-mode spectra, limited to 100, and 0 where the two are
// too weak (their scaled magnitude product not above CoherenceLevel).
#include <cmath>

#include "max-external/quarmix/internal.h"

namespace {

double coherence(const complexDouble* x, const complexDouble* y, double e, int32_t i) {
    if (i < 0 || i >= QUAR_MAX_POINTS) return 0.0;
    const double a = x[i].x, c = x[i].y, b = y[i].x, d = y[i].y;
    // Every product is divided by e twice, factor by factor.
    const double co = (a / e) * (b / e) + (c / e) * (d / e);
    const double quad = (c / e) * (b / e) - (a / e) * (d / e);
    const double p = std::sqrt(((a / e) * (a / e) + (c / e) * (c / e)) * ((b / e) * (b / e) + (d / e) * (d / e)));
    if (!(p > CoherenceLevel) || !std::isfinite(p)) return 0.0;
    const double v = std::fabs(100.0 * (co + quad) / p);
    return v > 100.0 ? 100.0 : v;
}

}  // namespace

extern "C" {

double CoherenceM(double fftpD, int32_t i) { return coherence(complexDataAX, complexDataBX, fftpD, i); }
double CoherenceM2(double fftpD, int32_t i) { return coherence(complexDataDX, complexDataEX, fftpD, i); }
double CoherenceM3(double fftpD, int32_t i) { return coherence(complexDataDX, complexDataAX, fftpD, i); }
double CoherenceM4(double fftpD, int32_t i) { return coherence(complexDataBX, complexDataEX, fftpD, i); }
double CoherenceM5(double fftpD, int32_t i) { return coherence(complexDataDX, complexDataBX, fftpD, i); }
double CoherenceM6(double fftpD, int32_t i) { return coherence(complexDataEX, complexDataAX, fftpD, i); }

}  // extern "C"
