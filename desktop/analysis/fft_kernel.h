#pragma once
// The FFT kernel proper: in-place radix-2 complex transform with the positive
// exponent, the packed real transform on top of it, and the magnitude step.
// Arrays are zero-based: complex point k is (d[2k], d[2k+1]). Any thread; nothing is
// allocated per call (the twiddle table is built once, on first use).
#include <cstdint>

namespace fftkernel {

// Largest complex size served from the precomputed twiddle table; larger sizes use the
// trigonometric recurrence.
constexpr int kTableComplexPoints = 65536;

// Builds the shared twiddle table now (call once from a non-real-time context).
void prepare();

// X_k = sum_j x_j e^{+2 pi i jk/m}, unnormalised; m a power of two >= 2.
void complexTransform(double* d, int m);
// Reference form: the same transform with twiddles from the trigonometric recurrence
// (no table), as the kernel computed it originally.
void complexTransformRecurrence(double* d, int m);
// 2m real samples -> packed half spectrum: d[0] = X_0, d[1] = X_{2m/2}, then
// (Re X_k, Im X_k) for k = 1..m-1; m a power of two >= 2.
void realTransform(double* d, int m);
// For staging straight into transform order: entry k is the complex position that
// complex point k (samples 2k, 2k+1) must be written to before realTransformPermuted.
// Null for sizes above the table.
const uint16_t* bitReversedOrder(int m);
// realTransform of samples already placed in bit-reversed complex order; m >= 2 and at
// most kTableComplexPoints.
void realTransformPermuted(double* d, int m);
// Packed spectrum of n = 2m samples -> out[2k] = |X_k| / n, out[2k+1] = 0, k < m.
// Bin 0 combines the zero-frequency and half-rate terms. out may equal d.
void packedMagnitudes(const double* d, double* out, int m);

}  // namespace fftkernel
