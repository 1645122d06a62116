#include "common/spectral/fft_kernel.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace fftkernel {
namespace {

// tw[L + j] = e^{i pi j / L} for j < L, for every L = 1, 2, 4 .. kTableComplexPoints / 2:
// each stage reads its twiddles contiguously. cube[L + j] = e^{i 3 pi j / (2L)}, the
// third twiddle of a radix-4 pass over spans L and 2L.
// The first kSpreadPoints entries of both are kept once more with each part doubled,
// spreadCos[2e] = spreadCos[2e + 1] = cos and likewise for sin, so a vector of twiddles
// is loaded ready for the complex product with no shuffles.
constexpr int kSpreadPoints = 4096;
struct TwiddleTable {
    std::unique_ptr<double[]> data;  // pairs (cos, sin)
    std::unique_ptr<double[]> cube;
    std::unique_ptr<double[]> spread;  // data's cos, data's sin, cube's cos, cube's sin
    TwiddleTable()
        : data(new double[2 * kTableComplexPoints]),
          cube(new double[2 * kTableComplexPoints]),
          spread(new double[4 * 2 * kSpreadPoints]) {
        constexpr long double pi = 3.141592653589793238462643383279502884L;
        data[0] = cube[0] = 1.0;
        data[1] = cube[1] = 0.0;
        for (int L = 1; L < kTableComplexPoints; L *= 2) {
            for (int j = 0; j < L; ++j) {
                const long double angle = pi * j / L, third = 3.0L * pi * j / (2.0L * L);
                data[2 * (L + j)] = static_cast<double>(std::cos(angle));
                data[2 * (L + j) + 1] = static_cast<double>(std::sin(angle));
                cube[2 * (L + j)] = static_cast<double>(std::cos(third));
                cube[2 * (L + j) + 1] = static_cast<double>(std::sin(third));
            }
        }
        for (int e = 0; e < kSpreadPoints; ++e) {
            for (int part = 0; part < 4; ++part) {
                const double* from = part < 2 ? data.get() : cube.get();
                const double v = from[2 * e + part % 2];
                spread[part * 2 * kSpreadPoints + 2 * e] = v;
                spread[part * 2 * kSpreadPoints + 2 * e + 1] = v;
            }
        }
    }
};

const TwiddleTable& twiddleTable() {
    static const TwiddleTable table;
    return table;
}
// part 0: cos of data, 1: its sin, 2 and 3: the same of cube; indexed as those are.
const double* spreadTwiddles(const TwiddleTable& t, int part) {
    return t.spread.get() + part * 2 * kSpreadPoints;
}

// Bit-reversal permutations for every table size, built with the twiddles: for each
// size m the list of index pairs (i, reverse(i)) with reverse(i) > i, packed i | j << 16.
struct ReversalTables {
    std::unique_ptr<uint32_t[]> pairs;
    int offset[18] = {};                // list of size 2^k starts at offset[k], ends at offset[k + 1]
    std::unique_ptr<uint16_t[]> order;  // reverse(i) for size 2^k at order[2^k + i]
    ReversalTables() {
        order.reset(new uint16_t[2 * static_cast<size_t>(kTableComplexPoints)]);
        size_t total = 0;
        for (int k = 0; (1 << k) <= kTableComplexPoints; ++k) total += size_t{1} << k;
        pairs.reset(new uint32_t[total]);
        int at = 0;
        for (int k = 0; (1 << k) <= kTableComplexPoints; ++k) {
            offset[k] = at;
            const int size = 1 << k;
            for (int i = 0; i < size; ++i) {
                unsigned r = 0;
                for (int b = 0; b < k; ++b) r |= ((static_cast<unsigned>(i) >> b) & 1u) << (k - 1 - b);
                order[static_cast<size_t>(size + i)] = static_cast<uint16_t>(r);
                if (static_cast<int>(r) > i) pairs[at++] = static_cast<uint32_t>(i) | (r << 16);
            }
            offset[k + 1] = at;
        }
    }
};

const ReversalTables& reversalTables() {
    static const ReversalTables tables;
    return tables;
}

int log2Of(int m) {
    int k = 0;
    while ((1 << k) < m) ++k;
    return k;
}

void loadTile(const double* d, int m, int b, double* tile) {
    const int stride = m / kTileSide;
    for (int a = 0; a < kTileSide; ++a) {
        std::memcpy(tile + 2 * a * kTileSide, d + 2 * (a * stride + b * kTileSide),
                    sizeof(double) * 2 * kTileSide);
    }
}

// In place: small sizes swap each pair once from a list; large ones exchange tile b with
// tile rev(b) through two tile buffers.
void bitReverseTable(double* d, int m) {
    if (m < kTilePoints) {
        const ReversalTables& t = reversalTables();
        const int k = log2Of(m);
        const uint32_t* p = t.pairs.get() + t.offset[k];
        const uint32_t* end = t.pairs.get() + t.offset[k + 1];
        for (; p != end; ++p) {
            const uint32_t i = *p & 0xFFFFu, j = *p >> 16;
            double tmp[2];
            std::memcpy(tmp, d + 2 * i, sizeof tmp);
            std::memcpy(d + 2 * i, d + 2 * j, sizeof tmp);
            std::memcpy(d + 2 * j, tmp, sizeof tmp);
        }
        return;
    }
    const uint16_t* revMiddle = bitReversedOrder(m / kTilePoints);
    alignas(64) double first[2 * kTilePoints], second[2 * kTilePoints];
    for (int b = 0; b < m / kTilePoints; ++b) {
        const int rb = revMiddle[b];
        if (rb < b) continue;  // exchanged when its partner came up
        loadTile(d, m, b, first);
        if (rb != b) {
            loadTile(d, m, rb, second);
            storeTileReversed(d, m, rb, second);
        }
        storeTileReversed(d, m, b, first);
    }
}

[[maybe_unused]] void bitReverse(double* d, int m) {
    // Two-index walk over complex points.
    int j = 0;
    for (int i = 0; i < m - 1; ++i) {
        if (j > i) {
            std::swap(d[2 * i], d[2 * j]);
            std::swap(d[2 * i + 1], d[2 * j + 1]);
        }
        int t = m >> 1;
        while (t >= 1 && j >= t) {
            j -= t;
            t >>= 1;
        }
        j += t;
    }
}

// a * w for complex numbers held as (re, im).
#define CMUL(ar, ai, wr, wi, outr, outi)  \
    do {                                  \
        outr = (ar) * (wr) - (ai) * (wi); \
        outi = (ar) * (wi) + (ai) * (wr); \
    } while (0)

// Two radix-2 stages (half spans L and 2L) in one pass over the data.
void radix4Pass(double* __restrict d, int m, int L, const double* __restrict tw) {
    const double* w1t = tw + 2 * L;
    const double* w2t = tw + 4 * L;
    for (int base = 0; base < m; base += 4 * L) {
        double* p0 = d + 2 * base;
        double* p1 = p0 + 2 * L;
        double* p2 = p1 + 2 * L;
        double* p3 = p2 + 2 * L;
        for (int j = 0; j < L; ++j) {
            const double w1r = w1t[2 * j], w1i = w1t[2 * j + 1];
            const double w2r = w2t[2 * j], w2i = w2t[2 * j + 1];
            const double ar = p0[2 * j], ai = p0[2 * j + 1];
            const double br0 = p1[2 * j], bi0 = p1[2 * j + 1];
            const double cr = p2[2 * j], ci = p2[2 * j + 1];
            const double dr0 = p3[2 * j], di0 = p3[2 * j + 1];
            double br, bi, dr, di;
            CMUL(br0, bi0, w1r, w1i, br, bi);
            CMUL(dr0, di0, w1r, w1i, dr, di);
            // first stage
            const double a1r = ar + br, a1i = ai + bi;
            const double b1r = ar - br, b1i = ai - bi;
            const double c1r = cr + dr, c1i = ci + di;
            const double d1r = cr - dr, d1i = ci - di;
            // second stage: c1 * w2 and d1 * (i w2)
            double cwr, cwi, dwr, dwi;
            CMUL(c1r, c1i, w2r, w2i, cwr, cwi);
            CMUL(d1r, d1i, -w2i, w2r, dwr, dwi);
            p0[2 * j] = a1r + cwr;
            p0[2 * j + 1] = a1i + cwi;
            p2[2 * j] = a1r - cwr;
            p2[2 * j + 1] = a1i - cwi;
            p1[2 * j] = b1r + dwr;
            p1[2 * j + 1] = b1i + dwi;
            p3[2 * j] = b1r - dwr;
            p3[2 * j + 1] = b1i - dwi;
        }
    }
}

#if defined(__x86_64__)
__attribute__((target("avx2,fma"))) inline __m256d cmulAvx(__m256d a, __m256d w) {
    const __m256d wr = _mm256_movedup_pd(w);
    const __m256d wi = _mm256_permute_pd(w, 0xF);
    const __m256d as = _mm256_permute_pd(a, 0x5);
    return _mm256_fmaddsub_pd(a, wr, _mm256_mul_pd(as, wi));
}

// radix4Pass for L >= 2, two butterflies per step.
__attribute__((target("avx2,fma"))) void radix4PassAvx(double* d, int m, int L, const double* tw,
                                                       const double* cube) {
    // b, c and d turned by w^2j, w^j and w^3j (w = e^{i pi / 2L}): three products per
    // butterfly where two radix-2 stages take four.
    const double* w1t = tw + 2 * L;    // w^2j
    const double* w2t = tw + 4 * L;    // w^j
    const double* w3t = cube + 2 * L;  // w^3j
    const __m256d negEven = _mm256_set_pd(0.0, -0.0, 0.0, -0.0);
    for (int base = 0; base < m; base += 4 * L) {
        double* p0 = d + 2 * base;
        double* p1 = p0 + 2 * L;
        double* p2 = p1 + 2 * L;
        double* p3 = p2 + 2 * L;
        for (int j = 0; j < L; j += 2) {
            const __m256d a = _mm256_loadu_pd(p0 + 2 * j);
            const __m256d b = cmulAvx(_mm256_loadu_pd(p1 + 2 * j), _mm256_loadu_pd(w1t + 2 * j));
            const __m256d c = cmulAvx(_mm256_loadu_pd(p2 + 2 * j), _mm256_loadu_pd(w2t + 2 * j));
            const __m256d dd = cmulAvx(_mm256_loadu_pd(p3 + 2 * j), _mm256_loadu_pd(w3t + 2 * j));
            const __m256d s0 = _mm256_add_pd(a, b);
            const __m256d s1 = _mm256_sub_pd(a, b);
            const __m256d t0 = _mm256_add_pd(c, dd);
            // i * (c - d): (x, y) -> (-y, x)
            const __m256d t1 = _mm256_xor_pd(_mm256_permute_pd(_mm256_sub_pd(c, dd), 0x5), negEven);
            _mm256_storeu_pd(p0 + 2 * j, _mm256_add_pd(s0, t0));
            _mm256_storeu_pd(p2 + 2 * j, _mm256_sub_pd(s0, t0));
            _mm256_storeu_pd(p1 + 2 * j, _mm256_add_pd(s1, t1));
            _mm256_storeu_pd(p3 + 2 * j, _mm256_sub_pd(s1, t1));
        }
    }
}

// Split step of realTransform for k = first .. m/2 - 1 (first even, count even), two
// bins per step; tw points at the twiddles e^{i pi k / m}.
__attribute__((target("avx2,fma"))) void realSplitAvx(double* d, int m, int first, const double* tw) {
    const __m256d half = _mm256_set1_pd(0.5);
    const __m256d conjMask = _mm256_set_pd(-0.0, 0.0, -0.0, 0.0);
    for (int k = first; k < m / 2; k += 2) {
        const __m256d a = _mm256_loadu_pd(d + 2 * k);               // z_k, z_k+1
        const __m256d braw = _mm256_loadu_pd(d + 2 * (m - k - 1));  // z_m-k-1, z_m-k
        const __m256d b = _mm256_permute2f128_pd(braw, braw, 1);    // z_m-k, z_m-k-1
        const __m256d z2 = _mm256_xor_pd(b, conjMask);              // conj
        const __m256d h1 = _mm256_mul_pd(half, _mm256_add_pd(a, z2));
        const __m256d diff = _mm256_mul_pd(half, _mm256_sub_pd(a, z2));
        // h2 = -i * diff: (x, y) -> (y, -x)
        const __m256d h2 = _mm256_xor_pd(_mm256_permute_pd(diff, 0x5), conjMask);
        const __m256d wh2 = cmulAvx(h2, _mm256_loadu_pd(tw + 2 * k));
        const __m256d outK = _mm256_add_pd(h1, wh2);
        const __m256d outM = _mm256_xor_pd(_mm256_sub_pd(h1, wh2), conjMask);  // for m-k, m-k-1
        _mm256_storeu_pd(d + 2 * k, outK);
        _mm256_storeu_pd(d + 2 * (m - k - 1), _mm256_permute2f128_pd(outM, outM, 1));
    }
}

// p0[j] +/- w[j] p1[j] for j < L (L even), two butterflies per step.
__attribute__((target("avx2,fma"))) void radix2HalfAvx(double* p0, double* p1, const double* w, int L) {
    for (int j = 0; j < L; j += 2) {
        const __m256d a = _mm256_loadu_pd(p0 + 2 * j);
        const __m256d b = cmulAvx(_mm256_loadu_pd(p1 + 2 * j), _mm256_loadu_pd(w + 2 * j));
        _mm256_storeu_pd(p0 + 2 * j, _mm256_add_pd(a, b));
        _mm256_storeu_pd(p1 + 2 * j, _mm256_sub_pd(a, b));
    }
}

__attribute__((target("avx2,fma"))) void magnitudesAvx(const double* d, double* out, int m) {
    // n is a power of two, so multiplying by 1/n gives exactly |X| / n. Four bins a step,
    // so each square root serves a bin of its own; m is a multiple of 4.
    const __m256d inverse = _mm256_set1_pd(1.0 / (2.0 * m));
    const __m256d zero = _mm256_setzero_pd();
    for (int k = 0; k < m; k += 4) {
        const __m256d v0 = _mm256_loadu_pd(d + 2 * k), v1 = _mm256_loadu_pd(d + 2 * k + 4);
        // re^2 + im^2 of bins k, k + 2, k + 1, k + 3
        const __m256d sum = _mm256_hadd_pd(_mm256_mul_pd(v0, v0), _mm256_mul_pd(v1, v1));
        const __m256d mag = _mm256_mul_pd(_mm256_sqrt_pd(sum), inverse);
        _mm256_storeu_pd(out + 2 * k, _mm256_unpacklo_pd(mag, zero));
        _mm256_storeu_pd(out + 2 * k + 4, _mm256_unpackhi_pd(mag, zero));
    }
}

// The first radix-4 pass (L = 1), one four-point group per step: the twiddles are 1
// and i, so only additions and one swap of parts.
__attribute__((target("avx2,fma"))) void firstRadix4PassAvx(double* d, int m) {
    for (int base = 0; base < m; base += 4) {
        double* p = d + 2 * base;
        const __m256d ab = _mm256_loadu_pd(p), cd = _mm256_loadu_pd(p + 4);
        const __m256d ac = _mm256_permute2f128_pd(ab, cd, 0x20);
        const __m256d bd = _mm256_permute2f128_pd(ab, cd, 0x31);
        const __m256d sum = _mm256_add_pd(ac, bd);   // a1, c1
        const __m256d diff = _mm256_sub_pd(ac, bd);  // b1, d1
        const __m256d a1b1 = _mm256_permute2f128_pd(sum, diff, 0x20);
        // (c1, i d1): i * (x, y) = (-y, x) on diff, then the upper halves of both.
        const __m256d iDiff =
            _mm256_xor_pd(_mm256_permute_pd(diff, 0x5), _mm256_set_pd(0.0, -0.0, 0.0, -0.0));
        const __m256d c1id1 = _mm256_permute2f128_pd(sum, iDiff, 0x31);
        _mm256_storeu_pd(p, _mm256_add_pd(a1b1, c1id1));
        _mm256_storeu_pd(p + 4, _mm256_sub_pd(a1b1, c1id1));
    }
}

// firstRadix4PassAvx on two groups at once, point p of both groups in vector p.
__attribute__((target("avx2,fma"))) inline void firstFourColumnsAvx(__m256d& a, __m256d& b, __m256d& c,
                                                                    __m256d& d) {
    const __m256d negEven = _mm256_set_pd(0.0, -0.0, 0.0, -0.0);
    const __m256d a1 = _mm256_add_pd(a, b), b1 = _mm256_sub_pd(a, b);
    const __m256d c1 = _mm256_add_pd(c, d), d1 = _mm256_sub_pd(c, d);
    const __m256d id1 = _mm256_xor_pd(_mm256_permute_pd(d1, 0x5), negEven);
    a = _mm256_add_pd(a1, c1);
    b = _mm256_add_pd(b1, id1);
    c = _mm256_sub_pd(a1, c1);
    d = _mm256_sub_pd(b1, id1);
}

// The twiddle (cos, sin) at w in both lanes.
__attribute__((target("avx2,fma"))) inline __m256d pairAvx(const double* w) {
    return _mm256_broadcast_pd(reinterpret_cast<const __m128d*>(w));
}

// reversedFirstPass512 two groups a vector: the first pass reads two neighbouring groups
// per load and writes each group's points whole. Span 4 needs m >= 16, Span 8 m >= 32. The
// span is known when compiled, so a group's points stay in registers.
template <int Span>
__attribute__((target("avx2,fma"))) void reversedFirstPassAvxOf(const double* in, double* d, int m,
                                                                const double* tw) {
    constexpr int span = Span;
    const int part = m / span;
    const uint16_t* rev = bitReversedOrder(part);
    // Points 0..span-1 of a group come from parts 0, 2, 1, 3 (span 4) or 0, 4, 2, 6, 1,
    // 5, 3, 7 (span 8).
    static constexpr int kQuarter[4] = {0, 2, 1, 3};
    static constexpr int kEighth[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    const int* from = span == 4 ? kQuarter : kEighth;
    // Groups are taken in the order of their places in d, so the stores run along d and the
    // loads, a whole line each, jump: taken in the loads' order, the stores of neighbouring
    // steps land a power of two apart and fight over the same cache sets.
    for (int q = 0; q < part / 2; ++q) {
        const int k = rev[q];
        __m256d v[8];
        for (int i = 0; i < span; ++i) v[i] = _mm256_loadu_pd(in + 2 * (k + from[i] * part));
        firstFourColumnsAvx(v[0], v[1], v[2], v[3]);
        if constexpr (span == 8) {
            firstFourColumnsAvx(v[4], v[5], v[6], v[7]);
            for (int j = 0; j < 4; ++j) {
                const __m256d b = cmulAvx(v[4 + j], pairAvx(tw + 8 + 2 * j));  // e^{i pi j / 4}
                const __m256d a = v[j];
                v[j] = _mm256_add_pd(a, b);
                v[4 + j] = _mm256_sub_pd(a, b);
            }
        }
        double* first = d + 2 * span * rev[k];
        double* second = d + 2 * span * rev[k + 1];
        for (int i = 0; i < span; i += 2) {
            _mm256_storeu_pd(first + 2 * i, _mm256_permute2f128_pd(v[i], v[i + 1], 0x20));
            _mm256_storeu_pd(second + 2 * i, _mm256_permute2f128_pd(v[i], v[i + 1], 0x31));
        }
    }
}

__attribute__((target("avx2,fma"))) void reversedFirstPassAvx(const double* in, double* d, int m, int span,
                                                              const double* tw) {
    if (span == 8)
        reversedFirstPassAvxOf<8>(in, d, m, tw);
    else
        reversedFirstPassAvxOf<4>(in, d, m, tw);
}

// reversedFirst16Pass512 two groups a vector.
__attribute__((target("avx2,fma"))) void reversedFirst16PassAvx(const double* in, double* d, int m,
                                                                const double* tw, const double* cube) {
    const int part = m / 16;
    const uint16_t* rev = bitReversedOrder(part);
    const uint16_t* rev16 = bitReversedOrder(16);
    const __m256d negEven = _mm256_set_pd(0.0, -0.0, 0.0, -0.0);
    for (int q = 0; q < part / 2; ++q) {
        const int k = rev[q];
        const double* from = in + 2 * k;
        __m256d v[16];
        for (int i = 0; i < 16; ++i) v[i] = _mm256_loadu_pd(from + 2 * rev16[i] * part);
        for (int i = 0; i < 16; i += 4) firstFourColumnsAvx(v[i], v[i + 1], v[i + 2], v[i + 3]);
        for (int j = 0; j < 4; ++j) {
            const __m256d a = v[j], b = cmulAvx(v[4 + j], pairAvx(tw + 8 + 2 * j));
            const __m256d c = cmulAvx(v[8 + j], pairAvx(tw + 16 + 2 * j));
            const __m256d dd = cmulAvx(v[12 + j], pairAvx(cube + 8 + 2 * j));
            const __m256d s0 = _mm256_add_pd(a, b), s1 = _mm256_sub_pd(a, b);
            const __m256d t0 = _mm256_add_pd(c, dd);
            const __m256d t1 = _mm256_xor_pd(_mm256_permute_pd(_mm256_sub_pd(c, dd), 0x5), negEven);
            v[j] = _mm256_add_pd(s0, t0);
            v[8 + j] = _mm256_sub_pd(s0, t0);
            v[4 + j] = _mm256_add_pd(s1, t1);
            v[12 + j] = _mm256_sub_pd(s1, t1);
        }
        double* first = d + 32 * rev[k];
        double* second = d + 32 * rev[k + 1];
        for (int i = 0; i < 16; i += 2) {
            _mm256_storeu_pd(first + 2 * i, _mm256_permute2f128_pd(v[i], v[i + 1], 0x20));
            _mm256_storeu_pd(second + 2 * i, _mm256_permute2f128_pd(v[i], v[i + 1], 0x31));
        }
    }
}

// The compiler's own 512-bit intrinsics start from a deliberately undefined vector, which
// its uninitialised-use check reports.
#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#pragma GCC diagnostic ignored "-Wuninitialized"
#define XELO_AVX512 __attribute__((target("avx512f,avx512dq,avx2,fma")))

// a * w, w's parts spread over both lanes of each point.
XELO_AVX512 inline __m512d cmul512(__m512d a, __m512d wr, __m512d wi) {
    return _mm512_fmaddsub_pd(a, wr, _mm512_mul_pd(_mm512_permute_pd(a, 0x55), wi));
}

// Loads the four twiddles from entry e of a table: packed pairs, or the spread copy.
struct Twiddles512 {
    const double* packed;
    const double* cosines = nullptr;  // spread copy, or null
    const double* sines = nullptr;
    // With Spread known to the loop that loads, it keeps no test of its own.
    template <bool Spread>
    XELO_AVX512 void loadAs(int e, __m512d& wr, __m512d& wi) const {
        if constexpr (Spread) {
            wr = _mm512_loadu_pd(cosines + 2 * e);
            wi = _mm512_loadu_pd(sines + 2 * e);
        } else {
            const __m512d w = _mm512_loadu_pd(packed + 2 * e);
            wr = _mm512_movedup_pd(w);
            wi = _mm512_permute_pd(w, 0xFF);
        }
    }
    XELO_AVX512 void load(int e, __m512d& wr, __m512d& wi) const {
        if (cosines != nullptr)
            loadAs<true>(e, wr, wi);
        else
            loadAs<false>(e, wr, wi);
    }
};

// A pass's twiddles, entries below `to` of the table's data or cube.
Twiddles512 twiddles512(const TwiddleTable& table, bool cube, int to) {
    Twiddles512 t{cube ? table.cube.get() : table.data.get()};
    if (to <= kSpreadPoints) {
        t.cosines = spreadTwiddles(table, cube ? 2 : 0);
        t.sines = spreadTwiddles(table, cube ? 3 : 1);
    }
    return t;
}

// radix4PassAvx four butterflies a step; L >= 4. SpreadLow: the twiddles of b and d (entries
// below 2L) come spread, SpreadHigh: those of c (below 3L) too.
template <bool SpreadLow, bool SpreadHigh>
XELO_AVX512 void radix4Pass512Of(double* d, int m, int L, const TwiddleTable& t) {
    const Twiddles512 w1t = twiddles512(t, false, 2 * L), w2t = twiddles512(t, false, 3 * L),
                      w3t = twiddles512(t, true, 2 * L);
    const __m512d negEven = _mm512_set_pd(0.0, -0.0, 0.0, -0.0, 0.0, -0.0, 0.0, -0.0);
    for (int base = 0; base < m; base += 4 * L) {
        double* p0 = d + 2 * base;
        double* p1 = p0 + 2 * L;
        double* p2 = p1 + 2 * L;
        double* p3 = p2 + 2 * L;
        for (int j = 0; j < L; j += 4) {
            __m512d w1r, w1i, w2r, w2i, w3r, w3i;
            w1t.loadAs<SpreadLow>(L + j, w1r, w1i);
            w2t.loadAs<SpreadHigh>(2 * L + j, w2r, w2i);
            w3t.loadAs<SpreadLow>(L + j, w3r, w3i);
            const __m512d a = _mm512_loadu_pd(p0 + 2 * j);
            const __m512d b = cmul512(_mm512_loadu_pd(p1 + 2 * j), w1r, w1i);
            const __m512d c = cmul512(_mm512_loadu_pd(p2 + 2 * j), w2r, w2i);
            const __m512d dd = cmul512(_mm512_loadu_pd(p3 + 2 * j), w3r, w3i);
            const __m512d s0 = _mm512_add_pd(a, b);
            const __m512d s1 = _mm512_sub_pd(a, b);
            const __m512d t0 = _mm512_add_pd(c, dd);
            const __m512d t1 = _mm512_xor_pd(_mm512_permute_pd(_mm512_sub_pd(c, dd), 0x55), negEven);
            _mm512_storeu_pd(p0 + 2 * j, _mm512_add_pd(s0, t0));
            _mm512_storeu_pd(p2 + 2 * j, _mm512_sub_pd(s0, t0));
            _mm512_storeu_pd(p1 + 2 * j, _mm512_add_pd(s1, t1));
            _mm512_storeu_pd(p3 + 2 * j, _mm512_sub_pd(s1, t1));
        }
    }
}

XELO_AVX512 void radix4Pass512(double* d, int m, int L, const TwiddleTable& t) {
    if (3 * L <= kSpreadPoints)
        radix4Pass512Of<true, true>(d, m, L, t);
    else if (2 * L <= kSpreadPoints)
        radix4Pass512Of<true, false>(d, m, L, t);
    else
        radix4Pass512Of<false, false>(d, m, L, t);
}

// radix2HalfAvx four butterflies a step, twiddles from entry L of the table; L >= 4.
XELO_AVX512 void radix2Half512(double* p0, double* p1, int L, const TwiddleTable& t) {
    const Twiddles512 wt = twiddles512(t, false, 2 * L);
    for (int j = 0; j < L; j += 4) {
        __m512d wr, wi;
        wt.load(L + j, wr, wi);
        const __m512d a = _mm512_loadu_pd(p0 + 2 * j);
        const __m512d b = cmul512(_mm512_loadu_pd(p1 + 2 * j), wr, wi);
        _mm512_storeu_pd(p0 + 2 * j, _mm512_add_pd(a, b));
        _mm512_storeu_pd(p1 + 2 * j, _mm512_sub_pd(a, b));
    }
}

// realSplitAvx for k = 4 .. m/2 - 1, four bins a step; m >= 8; Spread: the twiddles come
// spread.
template <bool Spread>
XELO_AVX512 void realSplit512Of(double* d, int m, const TwiddleTable& t) {
    const Twiddles512 wt = twiddles512(t, false, m + m / 2);
    const __m512d half = _mm512_set1_pd(0.5);
    const __m512d conjMask = _mm512_set_pd(-0.0, 0.0, -0.0, 0.0, -0.0, 0.0, -0.0, 0.0);
    const __m512d negEven = _mm512_set_pd(0.0, -0.0, 0.0, -0.0, 0.0, -0.0, 0.0, -0.0);
    for (int k = 4; k < m / 2; k += 4) {
        const __m512d a = _mm512_loadu_pd(d + 2 * k);               // z_k .. z_k+3
        const __m512d braw = _mm512_loadu_pd(d + 2 * (m - k - 3));  // z_m-k-3 .. z_m-k
        const __m512d b = _mm512_shuffle_f64x2(braw, braw, 0x1B);   // z_m-k .. z_m-k-3
        const __m512d z2 = _mm512_xor_pd(b, conjMask);
        const __m512d h1 = _mm512_mul_pd(half, _mm512_add_pd(a, z2));
        const __m512d diff = _mm512_mul_pd(half, _mm512_sub_pd(a, z2));
        // h2 = -i * diff = (y, -x); its parts swapped, (-x, y), are diff with the even
        // lanes negated.
        const __m512d h2 = _mm512_xor_pd(_mm512_permute_pd(diff, 0x55), conjMask);
        const __m512d h2swapped = _mm512_xor_pd(diff, negEven);
        __m512d wr, wi;
        wt.loadAs<Spread>(m + k, wr, wi);
        const __m512d wh2 = _mm512_fmaddsub_pd(h2, wr, _mm512_mul_pd(h2swapped, wi));
        const __m512d outK = _mm512_add_pd(h1, wh2);
        const __m512d outM = _mm512_xor_pd(_mm512_sub_pd(h1, wh2), conjMask);
        _mm512_storeu_pd(d + 2 * k, outK);
        _mm512_storeu_pd(d + 2 * (m - k - 3), _mm512_shuffle_f64x2(outM, outM, 0x1B));
    }
}

XELO_AVX512 void realSplit512(double* d, int m, const TwiddleTable& t) {
    if (m + m / 2 <= kSpreadPoints)
        realSplit512Of<true>(d, m, t);
    else
        realSplit512Of<false>(d, m, t);
}

// The four-point transform of the first pass on one vector of four points (a, b, c, d):
// a1, b1, c1, d1 = a + b, a - b, c + d, c - d, then a1 + c1, b1 + i d1, a1 - c1, b1 - i d1.
XELO_AVX512 inline __m512d firstFour512(__m512d v) {
    const __m512d negEven = _mm512_set_pd(0.0, -0.0, 0.0, -0.0, 0.0, -0.0, 0.0, -0.0);
    const __m512d swapped = _mm512_shuffle_f64x2(v, v, 0xB1);  // b, a, d, c
    const __m512d x = _mm512_mask_blend_pd(0xCC, _mm512_add_pd(v, swapped), _mm512_sub_pd(swapped, v));
    const __m512d y = _mm512_mask_blend_pd(0xC0, x, _mm512_xor_pd(_mm512_permute_pd(x, 0x55), negEven));
    const __m512d turned = _mm512_shuffle_f64x2(y, y, 0x4E);  // c1, i d1, a1, b1
    return _mm512_mask_blend_pd(0xF0, _mm512_add_pd(y, turned), _mm512_sub_pd(turned, y));
}

XELO_AVX512 void firstRadix4Pass512(double* d, int m) {
    for (int base = 0; base < m; base += 4) {
        _mm512_storeu_pd(d + 2 * base, firstFour512(_mm512_loadu_pd(d + 2 * base)));
    }
}

// The first three stages in one pass: two four-point transforms, then the radix-2 stage
// of half span 4 joining them.
XELO_AVX512 void firstRadix8Pass512(double* d, int m, const TwiddleTable& t) {
    __m512d wr, wi;
    twiddles512(t, false, 8).load(4, wr, wi);
    for (int base = 0; base < m; base += 8) {
        double* p = d + 2 * base;
        const __m512d a = firstFour512(_mm512_loadu_pd(p));
        const __m512d b = cmul512(firstFour512(_mm512_loadu_pd(p + 8)), wr, wi);
        _mm512_storeu_pd(p, _mm512_add_pd(a, b));
        _mm512_storeu_pd(p + 8, _mm512_sub_pd(a, b));
    }
}

// Four-point transforms of the first pass on four groups at once, point p of every group
// in vector p.
XELO_AVX512 inline void firstFourColumns512(__m512d& a, __m512d& b, __m512d& c, __m512d& d) {
    const __m512d negEven = _mm512_set_pd(0.0, -0.0, 0.0, -0.0, 0.0, -0.0, 0.0, -0.0);
    const __m512d a1 = _mm512_add_pd(a, b), b1 = _mm512_sub_pd(a, b);
    const __m512d c1 = _mm512_add_pd(c, d), d1 = _mm512_sub_pd(c, d);
    const __m512d id1 = _mm512_xor_pd(_mm512_permute_pd(d1, 0x55), negEven);
    a = _mm512_add_pd(a1, c1);
    b = _mm512_add_pd(b1, id1);
    c = _mm512_sub_pd(a1, c1);
    d = _mm512_sub_pd(b1, id1);
}

// Vector p holds point p of four groups; afterwards vector g holds the four points of
// group g.
XELO_AVX512 inline void transpose4x4(__m512d& v0, __m512d& v1, __m512d& v2, __m512d& v3) {
    const __m512d t0 = _mm512_shuffle_f64x2(v0, v1, 0x44), t1 = _mm512_shuffle_f64x2(v0, v1, 0xEE);
    const __m512d t2 = _mm512_shuffle_f64x2(v2, v3, 0x44), t3 = _mm512_shuffle_f64x2(v2, v3, 0xEE);
    v0 = _mm512_shuffle_f64x2(t0, t2, 0x88);
    v1 = _mm512_shuffle_f64x2(t0, t2, 0xDD);
    v2 = _mm512_shuffle_f64x2(t1, t3, 0x88);
    v3 = _mm512_shuffle_f64x2(t1, t3, 0xDD);
}

// Bit reversal and the first pass in one: the group landing at place q of d takes its
// points from in at rev(q) + i m / span (i < span, in reversed order), and four
// neighbouring rev(q) are one vector load per point. span 4 needs m >= 16, span 8 m >= 32.
XELO_AVX512 void reversedFirstPass512(const double* in, double* d, int m, int span, const TwiddleTable& t) {
    const int part = m / span;
    const uint16_t* rev = bitReversedOrder(part);
    if (span == 4) {
        // In the order of the groups' places in d, as in reversedFirstPassAvx.
        for (int q = 0; q < part / 4; ++q) {
            const int k = rev[q];
            const double* from = in + 2 * k;
            __m512d a = _mm512_loadu_pd(from), b = _mm512_loadu_pd(from + 4 * part);
            __m512d c = _mm512_loadu_pd(from + 2 * part), dd = _mm512_loadu_pd(from + 6 * part);
            firstFourColumns512(a, b, c, dd);
            transpose4x4(a, b, c, dd);
            _mm512_storeu_pd(d + 8 * rev[k], a);
            _mm512_storeu_pd(d + 8 * rev[k + 1], b);
            _mm512_storeu_pd(d + 8 * rev[k + 2], c);
            _mm512_storeu_pd(d + 8 * rev[k + 3], dd);
        }
        return;
    }
    const double* w = t.data.get() + 8;  // e^{i pi j / 4}
    for (int q = 0; q < part / 4; ++q) {
        const int k = rev[q];
        const double* from = in + 2 * k;
        // Points 0..7 of a group come from eighths 0, 4, 2, 6, 1, 5, 3, 7.
        __m512d v[8];
        for (int i = 0; i < 8; ++i) {
            static constexpr int kEighth[8] = {0, 4, 2, 6, 1, 5, 3, 7};
            v[i] = _mm512_loadu_pd(from + 2 * kEighth[i] * part);
        }
        firstFourColumns512(v[0], v[1], v[2], v[3]);
        firstFourColumns512(v[4], v[5], v[6], v[7]);
        for (int j = 0; j < 4; ++j) {
            const __m512d b = cmul512(v[4 + j], _mm512_set1_pd(w[2 * j]), _mm512_set1_pd(w[2 * j + 1]));
            const __m512d a = v[j];
            v[j] = _mm512_add_pd(a, b);
            v[4 + j] = _mm512_sub_pd(a, b);
        }
        transpose4x4(v[0], v[1], v[2], v[3]);
        transpose4x4(v[4], v[5], v[6], v[7]);
        for (int g = 0; g < 4; ++g) {
            double* to = d + 16 * rev[k + g];
            _mm512_storeu_pd(to, v[g]);
            _mm512_storeu_pd(to + 8, v[4 + g]);
        }
    }
}

// v * w for one twiddle (cos, sin) at w, the same in every lane.
XELO_AVX512 inline __m512d cmulBy512(__m512d v, const double* w) {
    return cmul512(v, _mm512_set1_pd(w[0]), _mm512_set1_pd(w[1]));
}

// An even number of stages from 64 points up: the four-point transforms and the radix-4
// pass of half span 4 in one, so the data is read and written once fewer. Each vector
// holds point p of four groups, as in reversedFirstPass512, and the sixteen points of a
// group come from the sixteenths in 4-bit reversed order. The arithmetic is radix4Pass512's
// with its twiddles broadcast, so the spectrum is the same bit for bit. (Fusing the
// eight-point transforms with the next pass the same way, for odd counts, needs all 32
// vector registers and more: its spills cost what it saves.)
XELO_AVX512 void reversedFirst16Pass512(const double* in, double* d, int m, const TwiddleTable& t) {
    const int part = m / 16;
    const uint16_t* rev = bitReversedOrder(part);
    const uint16_t* rev16 = bitReversedOrder(16);
    const double* w1 = t.data.get() + 8;   // e^{i pi j / 4}
    const double* w2 = t.data.get() + 16;  // e^{i pi j / 8}
    const double* w3 = t.cube.get() + 8;   // e^{i 3 pi j / 8}
    const __m512d negEven = _mm512_set_pd(0.0, -0.0, 0.0, -0.0, 0.0, -0.0, 0.0, -0.0);
    for (int q = 0; q < part / 4; ++q) {
        const int k = rev[q];
        const double* from = in + 2 * k;
        __m512d v[16];
        for (int i = 0; i < 16; ++i) v[i] = _mm512_loadu_pd(from + 2 * rev16[i] * part);
        for (int i = 0; i < 16; i += 4) firstFourColumns512(v[i], v[i + 1], v[i + 2], v[i + 3]);
        for (int j = 0; j < 4; ++j) {
            const __m512d a = v[j], b = cmulBy512(v[4 + j], w1 + 2 * j);
            const __m512d c = cmulBy512(v[8 + j], w2 + 2 * j), dd = cmulBy512(v[12 + j], w3 + 2 * j);
            const __m512d s0 = _mm512_add_pd(a, b), s1 = _mm512_sub_pd(a, b);
            const __m512d t0 = _mm512_add_pd(c, dd);
            const __m512d t1 = _mm512_xor_pd(_mm512_permute_pd(_mm512_sub_pd(c, dd), 0x55), negEven);
            v[j] = _mm512_add_pd(s0, t0);
            v[8 + j] = _mm512_sub_pd(s0, t0);
            v[4 + j] = _mm512_add_pd(s1, t1);
            v[12 + j] = _mm512_sub_pd(s1, t1);
        }
        for (int i = 0; i < 16; i += 4) transpose4x4(v[i], v[i + 1], v[i + 2], v[i + 3]);
        for (int g = 0; g < 4; ++g) {
            double* to = d + 32 * rev[k + g];
            for (int i = 0; i < 4; ++i) _mm512_storeu_pd(to + 8 * i, v[4 * i + g]);
        }
    }
}

#pragma GCC diagnostic pop

int widestVectorBits() {
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq")) return 512;
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) return 256;
    return 0;
}
#else
int widestVectorBits() { return 0; }
#endif

std::atomic<int> vectorBitsInUse{widestVectorBits()};

// The first radix-4 pass (L = 1): every twiddle is 1 or i, so no multiplies.
void firstRadix4Pass(double* __restrict d, int m) {
    for (int base = 0; base < m; base += 4) {
        double* p = d + 2 * base;
        const double ar = p[0], ai = p[1], br = p[2], bi = p[3];
        const double cr = p[4], ci = p[5], dr = p[6], di = p[7];
        const double a1r = ar + br, a1i = ai + bi, b1r = ar - br, b1i = ai - bi;
        const double c1r = cr + dr, c1i = ci + di, d1r = cr - dr, d1i = ci - di;
        p[0] = a1r + c1r;
        p[1] = a1i + c1i;
        p[4] = a1r - c1r;
        p[5] = a1i - c1i;
        // b1 +/- i d1
        p[2] = b1r - d1i;
        p[3] = b1i + d1r;
        p[6] = b1r + d1i;
        p[7] = b1i - d1r;
    }
}

void pass(double* d, int m, int L, const TwiddleTable& t, int bits) {
    const double* tw = t.data.get();
#if defined(__x86_64__)
    if (bits >= 512 && L >= 4) {
        radix4Pass512(d, m, L, t);
        return;
    }
    if (bits >= 256 && L >= 2) {
        radix4PassAvx(d, m, L, tw, t.cube.get());
        return;
    }
#endif
    radix4Pass(d, m, L, tw);
}

}  // namespace

AlignedDoubles alignedDoubles(size_t count) {
    const size_t bytes = (count * sizeof(double) + 63) / 64 * 64;
    void* p = std::aligned_alloc(64, bytes == 0 ? 64 : bytes);
    if (p == nullptr) throw std::bad_alloc();
    std::memset(p, 0, bytes);
    return AlignedDoubles(static_cast<double*>(p));
}

const char* kernelName() {
    switch (vectorBitsInUse.load(std::memory_order_relaxed)) {
        case 512: return "avx512";
        case 256: return "avx2";
        default: return "plain";
    }
}

int limitVectorBits(int bits) {
    const int used = std::min(bits, widestVectorBits());
    vectorBitsInUse.store(used, std::memory_order_relaxed);
    return used;
}

void prepare() {
    (void)twiddleTable();
    (void)reversalTables();
}

namespace {
// Passes whose four-point groups fit in a block of this many complex points (16 KB) run
// block by block, so each block stays in the first-level cache across those passes;
// only the passes with wider spans walk the whole array.
constexpr int kBlockPoints = 1024;

// One radix-2 stage of half span L over every group of 2L points, twiddles e^{i pi j / L}.
void radix2Stage(double* __restrict d, int m, int L, const TwiddleTable& t, int bits) {
    const double* w = t.data.get() + 2 * L;
    for (int base = 0; base < m; base += 2 * L) {
        double* p0 = d + 2 * base;
        double* p1 = p0 + 2 * L;
#if defined(__x86_64__)
        if (bits >= 512 && L >= 4) {
            radix2Half512(p0, p1, L, t);
            continue;
        }
        if (bits >= 256 && L >= 2) {
            radix2HalfAvx(p0, p1, w, L);
            continue;
        }
#endif
        for (int j = 0; j < L; ++j) {
            double br, bi;
            CMUL(p1[2 * j], p1[2 * j + 1], w[2 * j], w[2 * j + 1], br, bi);
            const double ar = p0[2 * j], ai = p0[2 * j + 1];
            p0[2 * j] = ar + br;
            p0[2 * j + 1] = ai + bi;
            p1[2 * j] = ar - br;
            p1[2 * j + 1] = ai - bi;
        }
    }
}

// The first pass, over spans of 4 or 8 points; its twiddles are 1, i and the eighth
// roots of unity.
void firstPass(double* d, int m, int span, const TwiddleTable& t, int bits) {
#if defined(__x86_64__)
    if (bits >= 512) {
        if (span == 8) {
            firstRadix8Pass512(d, m, t);
        } else {
            firstRadix4Pass512(d, m);
        }
        return;
    }
    if (bits >= 256) {
        firstRadix4PassAvx(d, m);
    } else {
        firstRadix4Pass(d, m);
    }
#else
    firstRadix4Pass(d, m);
#endif
    if (span == 8) radix2Stage(d, m, 4, t, bits);
}

// Span of the first pass: an odd number of stages starts with a radix-8 pass, and the
// rest go two stages a pass.
int firstSpan(int m) { return log2Of(m) % 2 == 1 ? 8 : 4; }

// Butterfly passes over data already in bit-reversed order (m <= kTableComplexPoints),
// from the narrowest span; with `doneSpan`, the first pass already ran over spans of that
// many points. Passes whose groups fit in a block run block by block.
void butterflies(double* d, int m, int doneSpan = 0) {
    const TwiddleTable& t = twiddleTable();
    const int bits = vectorBitsInUse.load(std::memory_order_relaxed);
    if (m == 2) {
        radix2Stage(d, 2, 1, t, bits);
        return;
    }
    const bool firstDone = doneSpan != 0;
    const int first = firstDone ? doneSpan : firstSpan(m);
    const int block = std::min(m, kBlockPoints);
    for (int base = 0; base < m; base += block) {
        double* p = d + 2 * base;
        if (!firstDone) firstPass(p, block, first, t, bits);
        for (int L = first; 4 * L <= block; L *= 4) pass(p, block, L, t, bits);
    }
    int L = first;
    while (4 * L <= block) L *= 4;
    for (; L < m; L *= 4) pass(d, m, L, t, bits);
}

// The split of realTransform after the complex transform.
void realSplit(double* d, int m);
}  // namespace

void storeTileReversed(double* d, int m, int b, const double* tile) {
    const uint16_t* rev16 = bitReversedOrder(kTileSide);
    const int stride = m / kTileSide;
    const int middle = bitReversedOrder(m / kTilePoints)[b] * kTileSide;
    for (int c = 0; c < kTileSide; ++c) {
        double* row = d + 2 * (rev16[c] * stride + middle);
        for (int a = 0; a < kTileSide; ++a) {
            const double* from = tile + 2 * (a * kTileSide + c);
            double* to = row + 2 * rev16[a];
            to[0] = from[0];
            to[1] = from[1];
        }
    }
}

const uint16_t* bitReversedOrder(int m) {
    if (m < 1 || m > kTableComplexPoints || (m & (m - 1)) != 0) return nullptr;
    return reversalTables().order.get() + m;
}

void complexTransform(double* d, int m) {
    if (m < 2) return;
    if (m > kTableComplexPoints) {
        complexTransformRecurrence(d, m);
        return;
    }
    bitReverseTable(d, m);
    butterflies(d, m);
}

void realTransformPermuted(double* d, int m) {
    if (m < 2 || m > kTableComplexPoints) return;
    butterflies(d, m);
    realSplit(d, m);
}

void realTransformFrom(const double* in, double* d, int m) {
    if (m < 2 || m > kTableComplexPoints) return;
    int span = firstSpan(m);
#if defined(__x86_64__)
    const int bits = vectorBitsInUse.load(std::memory_order_relaxed);
    if (bits >= 256 && m >= 4 * span) {
        const TwiddleTable& t = twiddleTable();
        if (span == 4 && m >= 64) {
            span = 16;
            if (bits >= 512)
                reversedFirst16Pass512(in, d, m, t);
            else
                reversedFirst16PassAvx(in, d, m, t.data.get(), t.cube.get());
        } else if (bits >= 512) {
            reversedFirstPass512(in, d, m, span, t);
        } else {
            reversedFirstPassAvx(in, d, m, span, t.data.get());
        }
        butterflies(d, m, span);
        realSplit(d, m);
        return;
    }
#endif
    fillBitReversed(d, m, [in](int k, double* out) {
        out[0] = in[2 * k];
        out[1] = in[2 * k + 1];
    });
    realTransformPermuted(d, m);
}

void complexTransformRecurrence(double* d, int m) {
    if (m < 2) return;
    // One-based positions as the recurrence is usually written: d1[1] is d[0].
    double* d1 = d - 1;
    const int n = 2 * m;
    int j = 1;
    for (int i = 1; i < n; i += 2) {
        if (j > i) {
            std::swap(d1[j], d1[i]);
            std::swap(d1[j + 1], d1[i + 1]);
        }
        int t = m;
        while (t >= 2 && j > t) {
            j -= t;
            t >>= 1;
        }
        j += t;
    }
    for (int s = 2; s < n; s *= 2) {
        const double theta = 6.28318530717959 / s;
        const double h = std::sin(0.5 * theta);
        const double wpr = -2.0 * h * h;
        const double wpi = std::sin(theta);
        double wr = 1.0, wi = 0.0;
        for (int r = 1; r < s; r += 2) {
            for (int i = r; i <= n; i += 2 * s) {
                const int k = i + s;
                const double tr = wr * d1[k] - wi * d1[k + 1];
                const double ti = wr * d1[k + 1] + wi * d1[k];
                d1[k] = d1[i] - tr;
                d1[k + 1] = d1[i + 1] - ti;
                d1[i] += tr;
                d1[i + 1] += ti;
            }
            const double wtemp = wr;
            wr = wr + (wr * wpr - wi * wpi);
            wi = wi + (wi * wpr + wtemp * wpi);
        }
    }
}

void realTransform(double* d, int m) {
    if (m < 2) {
        if (m == 1) {
            const double a = d[0], b = d[1];
            d[0] = a + b;
            d[1] = a - b;
        }
        return;
    }
    complexTransform(d, m);
    realSplit(d, m);
}

namespace {
void realSplit(double* d, int m) {
    // Split the m-point transform of the interleaved samples into the half spectrum.
    const bool table = m <= kTableComplexPoints / 2;
    const TwiddleTable& t = twiddleTable();
    const double* tw = table ? t.data.get() + 2 * m : nullptr;
    double wr = 0.0, wi = 0.0, wpr = 0.0, wpi = 0.0;
    if (!table) {
        const double theta = 3.141592653589793 / m;
        const double h = std::sin(0.5 * theta);
        wpr = -2.0 * h * h;
        wpi = std::sin(theta);
        wr = 1.0 + wpr;
        wi = wpi;
    }
    int lastScalar = m / 2 - 1;
#if defined(__x86_64__)
    const int bits = vectorBitsInUse.load(std::memory_order_relaxed);
    if (table && bits >= 512 && m >= 8) {
        realSplit512(d, m, t);
        lastScalar = 3;
    } else if (table && bits >= 256 && m >= 8) {
        realSplitAvx(d, m, 2, tw);
        lastScalar = 1;
    }
#endif
    for (int k = 1; k <= lastScalar; ++k) {
        if (table) {
            wr = tw[2 * k];
            wi = tw[2 * k + 1];
        }
        const int i1 = 2 * k, i2 = i1 + 1;
        const int i3 = 2 * (m - k), i4 = i3 + 1;
        const double h1r = 0.5 * (d[i1] + d[i3]);
        const double h1i = 0.5 * (d[i2] - d[i4]);
        const double h2r = 0.5 * (d[i2] + d[i4]);
        const double h2i = -0.5 * (d[i1] - d[i3]);
        d[i1] = h1r + wr * h2r - wi * h2i;
        d[i2] = h1i + wr * h2i + wi * h2r;
        d[i3] = h1r - wr * h2r + wi * h2i;
        d[i4] = -h1i + wr * h2i + wi * h2r;
        if (!table) {
            const double wtemp = wr;
            wr = wr + (wr * wpr - wi * wpi);
            wi = wi + (wi * wpr + wtemp * wpi);
        }
    }
    const double a = d[0], b = d[1];
    d[0] = a + b;
    d[1] = a - b;
}
}  // namespace

void packedMagnitudes(const double* d, double* out, int m) {
#if defined(__x86_64__)
    if (vectorBitsInUse.load(std::memory_order_relaxed) >= 256 && m >= 4) {
        magnitudesAvx(d, out, m);
        return;
    }
#endif
    const double n = 2.0 * m;
    for (int k = 0; k < m; ++k) {
        const double re = d[2 * k], im = d[2 * k + 1];
        out[2 * k] = std::sqrt(re * re + im * im) / n;
        out[2 * k + 1] = 0.0;
    }
}

}  // namespace fftkernel
