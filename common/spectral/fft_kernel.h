#pragma once
// The FFT kernel proper: in-place radix-2 complex transform with the positive
// exponent, the packed real transform on top of it, and the magnitude step.
// Arrays are zero-based: complex point k is (d[2k], d[2k+1]). Any thread; nothing is
// allocated per call (the twiddle table is built once, on first use).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace fftkernel {

// Largest complex size served from the precomputed twiddle table; larger sizes use the
// trigonometric recurrence.
constexpr int kTableComplexPoints = 65536;

// Uses vectors of at most `bits` bits (512, 256, or 0 for plain code) from now on, and of
// the widest the processor has when bits is larger; returns the width used. For tests and
// benchmarks comparing the forms: every width gives the same results within rounding.
int limitVectorBits(int bits);
// The kernel in use: "avx512" where the processor has 512-bit vectors (chosen at start),
// "avx2" where it has 256-bit ones with fused multiply-add, "plain" otherwise.
const char* kernelName();

// Transform scratch starting on a cache line, so no vector load straddles two lines
// (large blocks from the allocator start 16 bytes past a page boundary).
struct FreeDoubles {
    void operator()(double* p) const { std::free(p); }
};
using AlignedDoubles = std::unique_ptr<double[], FreeDoubles>;
// count doubles, zeroed, on a 64-byte boundary; throws std::bad_alloc when none is left.
AlignedDoubles alignedDoubles(size_t count);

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
// Bit-reversed copying goes tile by tile: complex point k = a * (m / 16) + b * 16 + c
// (a, c < 16) belongs to tile b and lands at rev(c) * (m / 16) + rev(b) * 16 + rev(a), in
// tile rev(b). A tile is read row by row into a 16 x 16 buffer and written back row by
// row, so no access strides across the array (rows m / 16 points apart alias in the
// cache, which a point-by-point walk keeps hitting).
constexpr int kTileSide = 16;
constexpr int kTilePoints = kTileSide * kTileSide;
// Writes tile buffer `tile` (pairs, row a, column c) into d at the places of tile b's
// points. m >= kTilePoints.
void storeTileReversed(double* d, int m, int b, const double* tile);

// Up to this size the whole array stays in the first-level cache, so points are fetched
// one by one in reversed order; larger sizes go tile by tile.
constexpr int kDirectFillPoints = 1024;

// Fills d (2m doubles) in bit-reversed complex order: source(k, out) writes the two
// doubles of complex point k to out. m a power of two, at most kTableComplexPoints.
template <class Source>
void fillBitReversed(double* d, int m, Source&& source) {
    const uint16_t* order = bitReversedOrder(m);
    if (order == nullptr) return;
    if (m <= kDirectFillPoints) {
        // Reversal is its own inverse: writing in order and reading reversed keeps the
        // stores sequential.
        for (int r = 0; r < m; ++r) source(order[r], d + 2 * r);
        return;
    }
    alignas(64) double tile[2 * kTilePoints];
    const int stride = m / kTileSide;
    for (int b = 0; b < m / kTilePoints; ++b) {
        for (int a = 0; a < kTileSide; ++a) {
            const int from = a * stride + b * kTileSide;
            for (int c = 0; c < kTileSide; ++c) source(from + c, tile + 2 * (a * kTileSide + c));
        }
        storeTileReversed(d, m, b, tile);
    }
}
// realTransform of samples already placed in bit-reversed complex order; m >= 2 and at
// most kTableComplexPoints.
void realTransformPermuted(double* d, int m);
// realTransform of the 2m samples in `in` (left as they are) into d; in and d do not
// overlap. m >= 2 and at most kTableComplexPoints. The reversal is folded into the first
// pass, so this is the quickest way from samples to spectrum.
void realTransformFrom(const double* in, double* d, int m);
// Packed spectrum of n = 2m samples -> out[2k] = |X_k| / n, out[2k+1] = 0, k < m.
// Bin 0 combines the zero-frequency and half-rate terms. out may equal d.
void packedMagnitudes(const double* d, double* out, int m);

}  // namespace fftkernel
