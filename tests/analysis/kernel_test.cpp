#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <random>
#include <vector>

#include "desktop/analysis/AMFFT.h"
#include "common/spectral/fft_kernel.h"

namespace {

// X_k = sum_j x_j e^{+2 pi i jk/n}, computed directly.
std::vector<std::complex<double>> plainDft(const std::vector<std::complex<double>>& x) {
    const size_t n = x.size();
    std::vector<std::complex<double>> out(n);
    for (size_t k = 0; k < n; ++k) {
        std::complex<double> sum = 0;
        for (size_t j = 0; j < n; ++j) {
            const double angle = 2.0 * M_PI * static_cast<double>((j * k) % n) / static_cast<double>(n);
            sum += x[j] * std::complex<double>(std::cos(angle), std::sin(angle));
        }
        out[k] = sum;
    }
    return out;
}

std::vector<double> randomSamples(size_t count, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> dist(-1000.0, 1000.0);
    std::vector<double> v(count);
    for (auto& s : v) s = dist(gen);
    return v;
}

class KernelSizes : public ::testing::TestWithParam<int> {};

TEST_P(KernelSizes, ComplexTransformMatchesPlainDft) {
    const int m = GetParam();
    auto data = randomSamples(2 * static_cast<size_t>(m), 1u + m);
    std::vector<std::complex<double>> x(m);
    for (int j = 0; j < m; ++j) x[j] = {data[2 * j], data[2 * j + 1]};
    const auto expected = plainDft(x);
    auto viaTable = data;
    AMFFT::sharedAMFFT().FFTJ(viaTable.data(), m);
    auto viaRecurrence = data;
    fftkernel::complexTransformRecurrence(viaRecurrence.data(), m);
    const double tol = 1e-9 * 1000.0 * m;
    for (int k = 0; k < m; ++k) {
        EXPECT_NEAR(viaTable[2 * k], expected[k].real(), tol) << "k=" << k;
        EXPECT_NEAR(viaTable[2 * k + 1], expected[k].imag(), tol) << "k=" << k;
        EXPECT_NEAR(viaRecurrence[2 * k], expected[k].real(), tol) << "k=" << k;
        EXPECT_NEAR(viaRecurrence[2 * k + 1], expected[k].imag(), tol) << "k=" << k;
    }
}

TEST_P(KernelSizes, RealTransformGivesPackedHalfSpectrum) {
    const int n = GetParam();
    const auto samples = randomSamples(static_cast<size_t>(n), 7u + n);
    std::vector<std::complex<double>> x(samples.begin(), samples.end());
    const auto expected = plainDft(x);
    auto data = samples;
    AMFFT::sharedAMFFT().RealFFT(data.data(), n / 2, 1);
    const double tol = 1e-9 * 1000.0 * n;
    EXPECT_NEAR(data[0], expected[0].real(), tol);
    EXPECT_NEAR(data[1], expected[n / 2].real(), tol);
    for (int k = 1; k < n / 2; ++k) {
        EXPECT_NEAR(data[2 * k], expected[k].real(), tol) << "k=" << k;
        EXPECT_NEAR(data[2 * k + 1], expected[k].imag(), tol) << "k=" << k;
    }
    // The magnitude form and the two-array form agree with it.
    auto mags = samples;
    AMFFT::sharedAMFFT().RealFFT(mags.data(), n / 2, 0);
    auto packed = samples;
    std::vector<double> power(n, -1.0);
    AMFFT::sharedAMFFT().RealFFTobj(packed.data(), power.data(), n / 2, 0);
    for (int k = 0; k < n / 2; ++k) {
        const double re = k == 0 ? expected[0].real() : expected[k].real();
        const double im = k == 0 ? expected[n / 2].real() : expected[k].imag();
        const double mag = std::sqrt(re * re + im * im) / n;
        EXPECT_NEAR(mags[2 * k], mag, 1e-9) << "k=" << k;
        EXPECT_EQ(mags[2 * k + 1], 0.0);
        EXPECT_NEAR(power[2 * k], mag, 1e-9);
        EXPECT_EQ(power[2 * k + 1], 0.0);
        EXPECT_DOUBLE_EQ(packed[2 * k], data[2 * k]);
    }
    // With CO set, power is not touched.
    std::vector<double> untouched(n, -1.0);
    auto again = samples;
    AMFFT::sharedAMFFT().RealFFTobj(again.data(), untouched.data(), n / 2, 1);
    EXPECT_EQ(untouched[0], -1.0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, KernelSizes, ::testing::Values(4, 8, 16, 32, 128, 256, 512, 2048));

// Every size stages each point at its bit-reversed place, and the transform of staged
// points equals the transform that reverses in place, bit for bit, with every vector width
// the processor has (the out-of-place entry fuses passes the in-place one runs apart).
TEST(BitReversal, StagingAndInPlaceAgreeAtEverySize) {
    const int widest = fftkernel::limitVectorBits(1024);
    for (int bits : {0, 256, 512}) {
        if (fftkernel::limitVectorBits(bits) != bits) continue;
        SCOPED_TRACE(bits);
        for (int m = 2; m <= fftkernel::kTableComplexPoints; m *= 2) {
            const uint16_t* order = fftkernel::bitReversedOrder(m);
            ASSERT_NE(order, nullptr);
            std::vector<double> staged(2 * static_cast<size_t>(m), -1.0);
            fftkernel::fillBitReversed(staged.data(), m, [](int k, double* out) {
                out[0] = k;
                out[1] = -k;
            });
            for (int k = 0; k < m; ++k) {
                ASSERT_EQ(staged[2 * order[k]], k) << m;
                ASSERT_EQ(staged[2 * order[k] + 1], -k) << m;
            }
            const auto samples = randomSamples(2 * static_cast<size_t>(m), 99u + m);
            auto inPlace = samples;
            fftkernel::realTransform(inPlace.data(), m);
            fftkernel::fillBitReversed(staged.data(), m, [&](int k, double* out) {
                out[0] = samples[2 * k];
                out[1] = samples[2 * k + 1];
            });
            fftkernel::realTransformPermuted(staged.data(), m);
            ASSERT_EQ(staged, inPlace) << m;
            // Reversal folded into the first pass, out of place.
            std::vector<double> out(samples.size(), -1.0);
            fftkernel::realTransformFrom(samples.data(), out.data(), m);
            ASSERT_EQ(out, inPlace) << m;
        }
    }
    fftkernel::limitVectorBits(widest);
}

TEST(RealTransform, ConstantInputAndSineOnABin) {
    const int n = 256;
    std::vector<double> d(n, -3.0);
    AMFFT::sharedAMFFT().RealFFT(d.data(), n / 2, 0);
    EXPECT_NEAR(d[0], 3.0, 1e-12);
    for (int k = 1; k < n / 2; ++k) EXPECT_NEAR(d[2 * k], 0.0, 1e-12);
    std::vector<double> c(n, 2.5);
    AMFFT::sharedAMFFT().RealFFT(c.data(), n / 2, 1);
    EXPECT_NEAR(c[0], n * 2.5, 1e-9);
    for (int i = 1; i < n; ++i) EXPECT_NEAR(c[i], 0.0, 1e-9);
    const double A = 7.0;
    const int bin = 10;
    std::vector<double> s(n);
    for (int j = 0; j < n; ++j) s[j] = A * std::sin(2.0 * M_PI * bin * j / n);
    AMFFT::sharedAMFFT().RealFFT(s.data(), n / 2, 0);
    EXPECT_NEAR(s[2 * bin], A / 2.0, 1e-9);
}

TEST(RealTransform, LargestSizeMatchesDirectSums) {
    // 65,536 points, spot-checked against direct sums.
    const int n = 65536;
    const auto samples = randomSamples(n, 99);
    auto a = samples;
    fftkernel::realTransform(a.data(), n / 2);
    double maxAbs = 0.0;
    for (double v : a) maxAbs = std::max(maxAbs, std::fabs(v));
    ASSERT_GT(maxAbs, 0.0);
    // Spot-check bins against a direct sum.
    for (int k : {1, 17, 1000, 32767}) {
        std::complex<double> sum = 0;
        for (int j = 0; j < n; ++j) {
            const double angle = 2.0 * M_PI * static_cast<double>((static_cast<long>(j) * k) % n) / n;
            sum += samples[j] * std::complex<double>(std::cos(angle), std::sin(angle));
        }
        EXPECT_NEAR(a[2 * k], sum.real(), 1e-6 * std::abs(sum) + 1e-6) << k;
        EXPECT_NEAR(a[2 * k + 1], sum.imag(), 1e-6 * std::abs(sum) + 1e-6) << k;
    }
}

// The 512-bit, 256-bit and plain forms of the kernel are picked by the processor; each
// must give the plain form's spectrum within rounding, at every table size, for the
// general entry, for samples staged in transform order and for the out-of-place entry.
// Scratch on and off a cache line boundary.
TEST(KernelVectorWidths, EveryWidthGivesThePlainSpectrum) {
    const int widest = fftkernel::limitVectorBits(1024);
    for (int m = 2; m <= fftkernel::kTableComplexPoints; m *= 2) {
        const auto samples = randomSamples(2 * static_cast<size_t>(m), 5u + m);
        std::vector<double> plain = samples;
        fftkernel::limitVectorBits(0);
        fftkernel::realTransform(plain.data(), m);
        double largest = 0.0;
        for (double v : plain) largest = std::max(largest, std::fabs(v));
        for (int bits : {256, 512}) {
            if (fftkernel::limitVectorBits(bits) != bits) continue;
            const auto aligned = fftkernel::alignedDoubles(2 * static_cast<size_t>(m) + 2);
            for (double* d : {aligned.get(), aligned.get() + 2}) {
                auto expectPlain = [&](const char* form) {
                    for (int i = 0; i < 2 * m; ++i) {
                        ASSERT_NEAR(d[i], plain[i], 1e-13 * largest)
                            << form << ", " << bits << " bits, m=" << m << ", i=" << i;
                    }
                };
                std::copy(samples.begin(), samples.end(), d);
                fftkernel::realTransform(d, m);
                expectPlain("in place");
                fftkernel::fillBitReversed(d, m, [&](int k, double* out) {
                    out[0] = samples[2 * k];
                    out[1] = samples[2 * k + 1];
                });
                fftkernel::realTransformPermuted(d, m);
                expectPlain("staged");
                fftkernel::realTransformFrom(samples.data(), d, m);
                expectPlain("out of place");
            }
        }
    }
    fftkernel::limitVectorBits(widest);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(fftkernel::alignedDoubles(3).get()) % 64, 0u);
}

}  // namespace
