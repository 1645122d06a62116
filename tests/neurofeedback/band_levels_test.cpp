// Protocol band levels over known spectra: the bins each protocol reads at 120 samples a
// second and 256 points, the two reductions, and edges a window or a document can hand in.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "desktop/document/window_state.h"
#include "desktop/neurofeedback/AMEEGSpectrum.h"
#include "desktop/neurofeedback/band_levels.h"
#include "tests/analysis/fixture.h"

using neurofeedback::bandBins;

namespace {

class BandLevels : public AnalysisTest {
  protected:
    void SetUp() override {
        AnalysisTest::SetUp();
        Costum1LowF = 8, Costum1High = 12, Costum2LowF = 13, Costum2High = 32, Costum3LowF = 33,
        Costum3High = 40;
        // CH1: bin i holds i + 1, so the largest bin of a band is its last and every sum is known.
        fill(kStoreA, [](int i) { return i + 1.0; });
    }
    void TearDown() override {
        Costum1LowF = 8, Costum1High = 12, Costum2LowF = 13, Costum2High = 32, Costum3LowF = 33,
        Costum3High = 40;
    }
    template <typename F>
    static void fill(int store, F value) {
        for (int i = 0; i < kSpectrumStoreSize; ++i) engine().putcomplexDoubleToBuffer(store, i, value(i));
    }
    // The mean the protocol windows give for bins first..last of CH1 as filled above.
    static double meanOf(int first, int last, int divisor) {
        double sum = 0.0;
        for (int i = first; i <= last; ++i) sum += i + 1.0;
        return sum / divisor;
    }
};

struct ProtocolCase {
    const char* name;
    bool training;  // AMEEGSpectrum, else AMVesk
    int protocol;
    int first, last, divisor;
};
void PrintTo(const ProtocolCase& c, std::ostream* os) { *os << c.name; }

class ProtocolBins : public BandLevels, public ::testing::WithParamInterface<ProtocolCase> {};

TEST_P(ProtocolBins, ReadTheirBinsWithTheClassMode) {
    const ProtocolCase& c = GetParam();
    const auto& profile = c.training ? neurofeedback::trainingProfile() : neurofeedback::protocolProfile();
    const auto& band = profile.bands[static_cast<size_t>(c.protocol)];
    const double low = band.customLow ? *band.customLow : band.low;
    const double high = band.customHigh ? *band.customHigh : band.high;
    const auto bins = bandBins(low, high);
    EXPECT_EQ(bins.first, c.first);
    EXPECT_EQ(bins.last, c.last);
    EXPECT_EQ(bins.divisor, c.divisor);
    if (c.training) {
        EXPECT_DOUBLE_EQ(AMEEGSpectrum::sharedAMEEGSpectrum().getBandData(0, c.protocol), c.last + 1.0);
    } else {
        EXPECT_DOUBLE_EQ(AMVesk::sharedAMVesk().getBandData(0, c.protocol),
                         meanOf(c.first, c.last, c.divisor));
    }
}

// The sum of Beta's 35 bins goes over 34: the mean sits a little above the plain average.
const ProtocolCase kProtocolCases[] = {
    {"BetaMaximum", true, 0, 34, 68, 34},
    {"BetaMean", false, 0, 34, 68, 34},
    {"SMR", false, 1, 27, 32, 5},
    {"AlphaTheta", false, 2, 10, 25, 15},
    {"FullSpectrumTo40", true, 3, 2, 85, 83},
    {"FullSpectrumTo48", false, 3, 2, 102, 100},
    {"Custom1Maximum", true, 4, 17, 25, 8},
    {"Custom1Mean", false, 4, 17, 25, 8},
    {"Custom2", false, 5, 27, 68, 41},
    {"Custom3", true, 6, 70, 85, 15},
};
INSTANTIATE_TEST_SUITE_P(At120And256, ProtocolBins, ::testing::ValuesIn(kProtocolCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BandLevels, BetaMeanIsTheSumOverOneBinFewer) {
    EXPECT_DOUBLE_EQ(AMVesk::sharedAMVesk().getBandData(0, 0), (35 + 69) * 35 / 2.0 / 34);
}

TEST_F(BandLevels, AnInvertedBandShrinksToItsHighEdge) {
    Costum1LowF = 20;
    Costum1High = 10;  // 10 Hz is bin 21
    EXPECT_DOUBLE_EQ(AMVesk::sharedAMVesk().getBandData(0, 4), 22.0);
    EXPECT_DOUBLE_EQ(AMEEGSpectrum::sharedAMEEGSpectrum().getBandData(0, 4), 22.0);
    // A negative bin: the mean keeps it (over 1), the maximum never goes below 0.
    fill(kStoreA, [](int i) { return -(i + 1.0); });
    EXPECT_DOUBLE_EQ(AMVesk::sharedAMVesk().getBandData(0, 4), -22.0);
    EXPECT_DOUBLE_EQ(AMEEGSpectrum::sharedAMEEGSpectrum().getBandData(0, 4), 0.0);
}

TEST_F(BandLevels, ABandInsideOneBinReadsItOverOne) {
    EXPECT_DOUBLE_EQ(AMVesk::sharedAMVesk().BandData(0, 0, 8.0, 8.2), 18.0);  // bin 17
    EXPECT_DOUBLE_EQ(AMVesk::sharedAMVesk().BandData(0, 1, 8.0, 8.2), 18.0);
}

TEST_F(BandLevels, NegativeValuesNeverWinTheMaximum) {
    fill(kStoreB, [](int i) { return i % 2 ? -5.0 : -1.0; });
    EXPECT_DOUBLE_EQ(AMEEGSpectrum::sharedAMEEGSpectrum().getBandData(1, 0), 0.0);
    EXPECT_LT(AMVesk::sharedAMVesk().getBandData(1, 0), 0.0);
}

TEST_F(BandLevels, UnknownProtocolsSourcesAndModesGiveZero) {
    auto& training = AMEEGSpectrum::sharedAMEEGSpectrum();
    auto& protocol = AMVesk::sharedAMVesk();
    for (int p : {7, -1, 1 << 30}) {
        SCOPED_TRACE(p);
        EXPECT_EQ(training.getBandData(0, p), 0.0);
        EXPECT_EQ(protocol.getBandData(0, p), 0.0);
    }
    fill(kStoreD, [](int) { return 3.0; });
    EXPECT_EQ(training.getBandData(2, 0), 0.0);  // the training reads CH1 and CH2 only
    EXPECT_EQ(training.getBandData(3, 0), 0.0);
    EXPECT_EQ(training.getBandData(-1, 0), 0.0);
    EXPECT_EQ(protocol.getBandData(5, 0), 0.0);
    EXPECT_EQ(protocol.getBandData(-1, 0), 0.0);
    EXPECT_EQ(protocol.BandData(0, 2, 16, 32), 0.0);
    // CH3 is the protocol windows' source 3.
    EXPECT_DOUBLE_EQ(protocol.getBandData(3, 0), 3.0 * 35 / 34);
}

TEST_F(BandLevels, EdgesPastTheFilledSpectrumStayInsideIt) {
    // Bins 128.. are not filled by a 256-point step; a value left there must never be read.
    fill(kStoreA, [](int i) { return i < 128 ? i + 1.0 : 1.0e9; });
    struct Case {
        const char* name;
        int low, high;
        int first, last;
    } cases[] = {
        {"AboveNyquist", 33, 100, 70, 127},    {"PastTheStore", 33, 1 << 20, 70, 127},
        {"BothAbove", 200, 1 << 30, 127, 127}, {"NegativeLow", -5, 3, 0, 6},
        {"BothNegative", -100, -20, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Costum3LowF = c.low;
        Costum3High = c.high;
        const auto bins = bandBins(c.low, c.high);
        EXPECT_EQ(bins.first, c.first);
        EXPECT_EQ(bins.last, c.last);
        EXPECT_DOUBLE_EQ(AMEEGSpectrum::sharedAMEEGSpectrum().getBandData(0, 6), c.last + 1.0);
        EXPECT_DOUBLE_EQ(AMVesk::sharedAMVesk().getBandData(0, 6),
                         meanOf(c.first, c.last, std::max(1, c.last - c.first)));
    }
}

TEST_F(BandLevels, TheLargestTransformKeepsItsBinsToHalfTheStore) {
    fftp = 65536;
    const auto bins = bandBins(1, 1.0e9);
    EXPECT_EQ(bins.first, 546);  // 1 Hz over 120 / 65536
    EXPECT_EQ(bins.last, 32767);
}

TEST_F(BandLevels, NoSamplingRateReadsTheFirstBin) {
    SampleSpeed = 0;
    const auto bins = bandBins(16, 32);
    EXPECT_EQ(bins.first, 0);
    EXPECT_EQ(bins.last, 0);
    EXPECT_DOUBLE_EQ(AMVesk::sharedAMVesk().getBandData(0, 0), 1.0);
}

TEST_F(BandLevels, AChangeOfRateOrSizeCountsAtTheNextQuery) {
    const double before = AMEEGSpectrum::sharedAMEEGSpectrum().getBandData(0, 0);
    fftp = 512;  // Beta: bins 68..136, but the filled half ends at 255
    EXPECT_DOUBLE_EQ(AMEEGSpectrum::sharedAMEEGSpectrum().getBandData(0, 0), 137.0);
    EXPECT_NE(before, 137.0);
    SampleSpeed = 240;
    EXPECT_DOUBLE_EQ(AMEEGSpectrum::sharedAMEEGSpectrum().getBandData(0, 0), 69.0);
}

TEST_F(BandLevels, CoherenceIsTheMeanPercentageOfTheBand) {
    // Two channels whose complex spectra agree in some bins and not in others.
    for (int i = 0; i < 256; ++i) {
        engine().putcomplexDoubleToBuffer(kStoreAX, i, std::cos(0.3 * i));
        engine().putcomplexDoubleToBuffer(kStoreBX, i, std::cos(0.3 * i) + (i % 3 ? 0.0 : 0.8));
    }
    double sum = 0.0;
    for (int i = 34; i <= 68; ++i) sum += engine().CoherenceM(256.0, i);
    const double level = AMVesk::sharedAMVesk().getBandData(2, 0);
    EXPECT_NEAR(level, sum / 34, 1e-9);
    EXPECT_GE(level, 0.0);
    EXPECT_LE(level, 100.0 * 35 / 34);
}

TEST_F(BandLevels, TheSingletonsStay) {
    EXPECT_EQ(&AMEEGSpectrum::sharedAMEEGSpectrum(), &AMEEGSpectrum::sharedAMEEGSpectrum());
    EXPECT_EQ(&AMVesk::sharedAMVesk(), &AMVesk::sharedAMVesk());
}

}  // namespace
