// Window, sine and reversal handles, fftinit's limits, and the 1-based transforms against
// a plain DFT.
#include <cmath>
#include <complex>
#include <random>

#include "common/spectral/tables.h"
#include "quar_fixture.h"

namespace {

using Tables = QuarTest;

TEST_F(Tables, WindowHandlesCarryTheirNormalisationAndAnUnwrittenLastEntry) {
    const struct {
        char letter;
        int normalisation;
    } cases[] = {{'b', 19}, {'m', 14}, {'n', 16}, {'t', 16}, {'r', 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.letter);
        QuarHandle h = windtbl(512, c.letter);
        ASSERT_NE(h, nullptr);
        ASSERT_EQ(quarTableSize(h), 514);
        const int32_t* e = quarTableEntries(h);
        EXPECT_EQ(e[512], c.normalisation);
        EXPECT_EQ(e[513], 0);
        // The weights are the shared builder's.
        const std::vector<int32_t> weights = spectral::windtbl(512, c.letter);
        EXPECT_TRUE(std::equal(weights.begin(), weights.end(), e));
        EXPECT_EQ(e[100], e[411]);  // symmetric
        quarDisposeTable(h);
    }
    EXPECT_EQ(windtbl(512, 'x'), nullptr);
    EXPECT_EQ(windtbl(0, 'r'), nullptr);
    EXPECT_EQ(quarTableEntries(nullptr), nullptr);
    EXPECT_EQ(quarTableSize(nullptr), 0);
    quarDisposeTable(nullptr);
}

TEST_F(Tables, SineAndReversalTables) {
    QuarHandle s = sintbl(3);
    ASSERT_EQ(quarTableSize(s), 8);
    const int32_t* e = quarTableEntries(s);
    EXPECT_EQ(e[4], 0);
    EXPECT_EQ(e[6], 32767);
    EXPECT_EQ(e[2], -32767);
    EXPECT_EQ(e[5], static_cast<int32_t>(32767 * std::sin(3.1415926535 / 4)));
    quarDisposeTable(s);

    QuarHandle plain = brevtbl(3, 0);
    const int32_t expected[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    EXPECT_TRUE(std::equal(expected, expected + 8, quarTableEntries(plain)));
    quarDisposeTable(plain);
    // Swap form: only the higher index of each exchanged pair keeps its partner.
    QuarHandle swaps = brevtbl(3, 1);
    const int32_t pairs[8] = {0, 0, 0, 0, 1, 0, 3, 0};  // pairs (1, 4) and (3, 6)
    EXPECT_TRUE(std::equal(pairs, pairs + 8, quarTableEntries(swaps)));
    quarDisposeTable(swaps);
}

TEST_F(Tables, FftinitBuildsTheCurrentTablesAndResetsOnlyThePositions) {
    avCount[2] = 5;
    avPeakCount[3] = 7;
    peakFFTAav[0] = 4.0;
    fftinit(9, 'n');
    EXPECT_EQ(quarTableSize(wind), 514);
    EXPECT_EQ(quarTableSize(sine), 512);
    EXPECT_EQ(quarTableSize(revs), 512);
    EXPECT_EQ(avCount[2], 0);
    EXPECT_EQ(avPeakCount[3], 0);
    EXPECT_EQ(peakFFTAav[0], 4.0);  // the rings keep their contents

    // An unknown window: sine and reversal tables, no window.
    fftinit(9, 'q');
    EXPECT_EQ(wind, nullptr);
    EXPECT_NE(sine, nullptr);
    // Beyond the fixed arrays: no table at all.
    fftinit(14, 'r');
    EXPECT_EQ(wind, nullptr);
    EXPECT_EQ(sine, nullptr);
    EXPECT_EQ(revs, nullptr);
}

TEST_F(Tables, ReadersWithoutATableOfTheCurrentSizeWriteNothing) {
    setSamples(0, std::vector<int32_t>(20000, 1000));
    complexDataA[3] = {7.0, 0.0};
    datarawA[3] = 9;
    // No table; a table of another size; a size beyond the arrays with a 8192 table.
    const struct {
        int step, points;
    } cases[] = {{0, 512}, {8, 512}, {13, 16384}, {14, 16384}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        if (c.step > 0) fftinit(c.step, 'r');
        fftp = c.points;
        getAndfftA(9000, 0);
        getDataToBufferX(0, 9000);
        getARawwave(9000);
        EXPECT_EQ(complexDataA[3].x, 7.0);
        EXPECT_EQ(complexData0[3].x, 0.0);
        EXPECT_EQ(datarawA[3], 9);
    }
}

// X_k = sum x_j e^{+2 pi i jk/N}.
std::vector<std::complex<double>> dft(const std::vector<std::complex<double>>& x) {
    const size_t n = x.size();
    std::vector<std::complex<double>> out(n), w(n);
    for (size_t j = 0; j < n; ++j) w[j] = std::polar(1.0, 2 * M_PI * double(j) / double(n));
    for (size_t k = 0; k < n; ++k) {
        std::complex<double> sum = 0;
        for (size_t j = 0, at = 0; j < n; ++j, at = (at + k) % n) sum += x[j] * w[at];
        out[k] = sum;
    }
    return out;
}

double relativeError(const std::vector<std::complex<double>>& want, const std::vector<std::complex<double>>& got) {
    double err = 0, scale = 0;
    for (size_t k = 0; k < want.size(); ++k) {
        err = std::max(err, std::abs(want[k] - got[k]));
        scale = std::max(scale, std::abs(want[k]));
    }
    return err / scale;
}

TEST(Transforms, FftjAndRealFftMatchAPlainDft) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-1000.0, 1000.0);
    for (int points = 64; points <= 8192; points *= 2) {
        SCOPED_TRACE(points);
        // FFTJ: `points` complex values, 1-based.
        std::vector<std::complex<double>> x(static_cast<size_t>(points));
        std::vector<double> data(2 * static_cast<size_t>(points) + 1);
        for (int j = 0; j < points; ++j) {
            x[j] = {u(rng), u(rng)};
            data[2 * j + 1] = x[j].real();
            data[2 * j + 2] = x[j].imag();
        }
        FFTJ(data.data(), points);
        const auto want = dft(x);
        std::vector<std::complex<double>> got(static_cast<size_t>(points));
        for (int k = 0; k < points; ++k) got[k] = {data[2 * k + 1], data[2 * k + 2]};
        EXPECT_LT(relativeError(want, got), 1e-9);

        // RealFFT: `points` real values as n = points / 2 pairs; DC in [1], Nyquist in [2].
        const int n = points / 2;
        std::vector<std::complex<double>> real(static_cast<size_t>(points));
        std::vector<double> rdata(static_cast<size_t>(points) + 1);
        for (int j = 0; j < points; ++j) {
            real[j] = u(rng);
            rdata[j + 1] = real[j].real();
        }
        std::vector<double> mags = rdata;
        RealFFT(rdata.data(), n, 1);
        const auto rwant = dft(real);
        std::vector<std::complex<double>> rgot(static_cast<size_t>(n)), rref(static_cast<size_t>(n));
        rgot[0] = rdata[1];
        rref[0] = rwant[0];
        for (int k = 1; k < n; ++k) {
            rgot[k] = {rdata[2 * k + 1], rdata[2 * k + 2]};
            rref[k] = rwant[k];
        }
        EXPECT_LT(relativeError(rref, rgot), 1e-9);
        EXPECT_NEAR(rdata[2], rwant[n].real(), 1e-9 * std::abs(rwant[0]) + 1e-6);
        // Magnitude mode: |X_k| / (2n), pair 0 combining DC and Nyquist.
        RealFFT(mags.data(), n, 0);
        for (int k : {1, n / 3, n - 1}) {
            EXPECT_NEAR(mags[2 * k + 1], std::abs(rwant[k]) / points, 1e-9 * std::abs(rwant[k]) / points + 1e-12);
            EXPECT_EQ(mags[2 * k + 2], 0.0);
        }
    }
}

}  // namespace
