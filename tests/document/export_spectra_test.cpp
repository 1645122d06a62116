// Spectrum and coherence exports against the analysis engine itself: each value the export
// writes equals what the engine's dofftJon (and its coherence of a pair) gives for the same
// prepared 256-point block; and an export leaves the live engine exactly as it was.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <ostream>
#include <vector>

#include "desktop/analysis/AMFFT.h"
#include "desktop/analysis/fft_tables.h"
#include "desktop/analysis/globals.h"
#include "tests/document/export_fixture.h"

namespace {

// The value field as printf forms it: "%03.8f" cut to ten characters.
std::string valueField(double v) {
    char b[400];
    std::snprintf(b, sizeof b, "%03.8f", static_cast<double>(static_cast<float>(v)));
    return std::string(b).substr(0, 10);
}

std::vector<std::string> split(const std::string& line, char delimiter) {
    std::vector<std::string> out(1);
    for (char c : line) {
        if (c == delimiter)
            out.emplace_back();
        else
            out.back().push_back(c);
    }
    return out;
}

// The data lines of the section whose title line is `title` (up to the next empty line or title).
std::vector<std::vector<std::string>> sectionRows(const std::string& text, const std::string& title) {
    std::vector<std::vector<std::string>> rows;
    size_t at = text.find("\r" + title + "\r");
    if (at == std::string::npos) return rows;
    at += title.size() + 2;
    while (at < text.size()) {
        const size_t end = text.find('\r', at);
        if (end == std::string::npos || end == at) break;
        const std::string line = text.substr(at, end - at);
        if (line.size() < 8 || line[0] < '0' || line[0] > '9') break;
        rows.push_back(split(line, '\t'));
        at = end + 1;
    }
    return rows;
}

// Four different, partly shared signals: coherence neither 0 nor 100 everywhere.
void recordSignals(int n) {
    for (int i = 0; i < n; ++i) {
        const double t = i;
        const double shared = 300 * std::sin(2 * M_PI * 10.0 * t / 256.0);
        const double values[4] = {
            shared + 80 * std::sin(2 * M_PI * 3.3 * t / 256.0),
            shared * 0.8 + 120 * std::cos(2 * M_PI * 21.7 * t / 256.0 + 0.4),
            200 * std::sin(2 * M_PI * 33.0 * t / 256.0) + 40 * std::sin(2 * M_PI * 7.1 * t / 256.0),
            shared * 0.5 + 150 * std::sin(2 * M_PI * 33.0 * t / 256.0 + 1.1) + ((i * 7919) % 61) - 30,
        };
        for (int c = 0; c < 4; ++c) ExportTest::put(c + 1, i, static_cast<int>(std::lround(values[c])) & ~1);
    }
}

// The block the export prepares: 256 samples from `from`, each (s / gainC) x w[k] / 32768
// with the 256-point Hanning weights.
std::vector<double> preparedBlock(int channel, int from) {
    const auto w = windtbl(256, 'n');
    std::vector<double> block(256);
    for (int k = 0; k < 256; ++k) {
        const int s = AMSerialPort::sharedAMSerialPort().getIntFromBuffer(channel, from + k);
        block[k] = imulD(s / 4.0, w[k]);
    }
    return block;
}

struct SpectrumCase {
    int rate;
    int logPower;
};
void PrintTo(const SpectrumCase& c, std::ostream* out) { *out << c.rate << "-log" << c.logPower; }

}  // namespace

class ExportAgainstEngine : public ExportTest, public ::testing::WithParamInterface<SpectrumCase> {};

TEST_P(ExportAgainstEngine, EverySpectrumAndCoherenceValueIsTheEngines) {
    const SpectrumCase p = GetParam();
    SampleSpeed = p.rate;
    LOGpowerONed = p.logPower;
    recordSignals(1500);
    setCH3X = 1;
    setCH4X = 1;
    Sall = 4;
    setSamplingdataInMicroVX = 0;
    setFrequencyBandpowerX = 1;
    setCoherenceBandX = 1;
    const std::string text = exportText(300, 300 + 128 * 6 + 50);
    AMFFT& engine = AMFFT::sharedAMFFT();

    const char* titles[4] = {"Left CH1", "Right CH2", "Left CH3", "Right CH4"};
    for (int ch = 0; ch < 4; ++ch) {
        SCOPED_TRACE(titles[ch]);
        const auto rows = sectionRows(text, titles[ch]);
        ASSERT_EQ(rows.size(), 6u);
        for (int i = 0; i < 6; ++i) {
            const auto block = preparedBlock(ch + 1, 300 + 128 * i);
            std::vector<complexDouble> m(256), x(256);
            for (int k = 0; k < 256; ++k) m[k] = {block[k], 0.0};
            engine.dofftJon(m.data(), x.data(), 0, ch, 256, p.rate, p.logPower);
            ASSERT_EQ(rows[i].size(), 3u + 128u);
            for (int k = 0; k < 128; ++k)
                ASSERT_EQ(rows[i][3 + k], valueField(m[k].x)) << "line " << i << " bin " << k;
        }
    }

    // The coherence of every pair, the engine's way: blocks into its coherence buffers, each
    // transformed at 256 points, then the pair's coherence function.
    struct Pair {
        const char* title;
        int a, b;
        double (AMFFT::*coherence)(double, int);
    };
    const Pair pairs[] = {
        {"Coherence CH1&2", 1, 2, &AMFFT::CoherenceM},  {"Coherence CH3&4", 3, 4, &AMFFT::CoherenceM2},
        {"Coherence CH1&3", 1, 3, &AMFFT::CoherenceM3}, {"Coherence CH2&4", 2, 4, &AMFFT::CoherenceM4},
        {"Coherence CH1&4", 1, 4, &AMFFT::CoherenceM6}, {"Coherence CH2&3", 2, 3, &AMFFT::CoherenceM5},
    };
    struct SizeBack {
        int size = fftp.load();
        ~SizeBack() { fftp = size; }
    } sizeBack;
    fftp = 256;
    int weak = 0, strong = 0;
    for (const Pair& pair : pairs) {
        SCOPED_TRACE(pair.title);
        const auto rows = sectionRows(text, pair.title);
        ASSERT_EQ(rows.size(), 6u);
        for (int i = 0; i < 6; ++i) {
            for (int c : {pair.b, pair.a}) {
                const auto block = preparedBlock(c, 300 + 128 * i);
                for (int k = 0; k < 256; ++k) engine.putcomplexDoubleToBuffer(9 + c, k, block[k]);
                engine.doCoherence(c - 1);
            }
            for (int k = 0; k < 128; ++k) {
                const double v = (engine.*pair.coherence)(256, k);
                ++(v > 0 ? strong : weak);
                ASSERT_EQ(rows[i][3 + k], valueField(v)) << "line " << i << " bin " << k;
            }
        }
    }
    // The signals give both kinds of bins, so the comparison is not of zeros alone.
    EXPECT_GT(weak, 0);
    EXPECT_GT(strong, 0);
}

INSTANTIATE_TEST_SUITE_P(Rates, ExportAgainstEngine,
                         ::testing::Values(SpectrumCase{120, 0}, SpectrumCase{256, 0}, SpectrumCase{120, 1},
                                           SpectrumCase{256, 1}),
                         [](const auto& info) {
                             return std::to_string(info.param.rate) + "_log" +
                                    std::to_string(info.param.logPower);
                         });

namespace {

// What the live analysis holds: its arrays, DC offsets, averaging positions and window table.
struct EngineState {
    std::vector<std::vector<complexDouble>> arrays;
    std::array<double, 4> dc{};
    std::array<int, 8> counts{};
    std::shared_ptr<const WindowTable> table;
    std::vector<int32_t> weights;
    std::vector<double> ring;

    static EngineState take(int n) {
        EngineState s;
        AMFFT& engine = AMFFT::sharedAMFFT();
        for (int type = 0; type <= kStoreEX; ++type) {
            std::vector<complexDouble> a(static_cast<size_t>(n));
            for (int k = 0; k < n; ++k) a[k] = engine.getcomplexDoubleFromBuffer(type, k);
            s.arrays.push_back(std::move(a));
        }
        s.dc = {DCoffsetA.load(), DCoffsetB.load(), DCoffsetD.load(), DCoffsetE.load()};
        for (int c = 0; c < 4; ++c) {
            s.counts[c] = avCount[c].load();
            s.counts[4 + c] = avPeakCount[c].load();
        }
        s.table = wind.load();
        if (s.table) s.weights = *s.table;
        s.ring.assign(&complexDataAav[0][0], &complexDataAav[0][0] + 4 * kRingBins);
        return s;
    }
};

bool sameBits(const complexDouble& a, const complexDouble& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

TEST_F(ExportTest, SpectralExportLeavesTheLiveEngineAsItWas) {
    AMFFT& engine = AMFFT::sharedAMFFT();
    engine.resetForTesting();
    struct LiveBack {
        int size = fftp.load(), log = fftpX.load(), average = AverageTime;
        char window = windSape.load();
        ~LiveBack() {
            AMFFT::sharedAMFFT().resetForTesting();
            fftp = size;
            fftpX = log;
            windSape = window;
            AverageTime = average;
            AMFFT::sharedAMFFT().fftinit(log, window);
        }
    } liveBack;
    fftp = 1024;
    fftpX = 10;
    windSape = 'm';
    engine.fftinit(10, 'm');
    AverageTime = 8;
    recordSignals(6000);
    ploop = 5000;
    for (int tick = 0; tick < 5; ++tick) engine.timerUpdate(nullptr);
    const EngineState before = EngineState::take(1024);
    ASSERT_NE(before.dc[0], 0.0);

    setCH3X = 1;
    setCH4X = 1;
    struct Case {
        Kind kind;
        const char* lastSection;
    };
    const Case cases[] = {
        {{&setFrequencyBandpowerX, 4}, "\rRight CH4\r00000000\t"},
        {{&setCoherenceBandX, 4}, "\rCoherence CH2&3\r00000000\t"},
        {{&setFrequencyBandpowerAverageX, 5}, "Total Average of Left Channel 4\r"},
        {{&setCoherenceBandAverageX, 5}, "Total Average of Coherence Channel 2 & 3\r"},
    };
    for (const Case& kind : cases) {
        chooseKind(kind.kind);
        ASSERT_NE(exportText(0, 4000).find(kind.lastSection), std::string::npos) << kind.lastSection;
    }

    const EngineState after = EngineState::take(1024);
    EXPECT_EQ(after.table.get(), before.table.get()) << "the live window table was rebuilt";
    EXPECT_EQ(after.weights, before.weights);
    EXPECT_EQ(after.weights.size(), 1024u);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(after.dc[c], before.dc[c]) << "DC offset of channel " << c;
    EXPECT_EQ(after.counts, before.counts);
    EXPECT_EQ(after.ring, before.ring);
    for (int type = 0; type <= kStoreEX; ++type) {
        for (int k = 0; k < 1024; ++k)
            ASSERT_TRUE(sameBits(after.arrays[type][k], before.arrays[type][k]))
                << "array " << type << " entry " << k;
    }
    EXPECT_EQ(fftp.load(), 1024);
    EXPECT_EQ(windSape.load(), 'm');
}
