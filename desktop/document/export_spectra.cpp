// Spectrum, coherence and band-average sections of the text export.
//
// The sections transform 256-sample blocks (half-overlapping, from the export start on) with
// the analysis engine's arithmetic — window weights, scaling, real transform, power or log
// power, DC and mains cuts, coherence — but in tables and buffers of their own: the live
// engine's window table, averaging, DC offsets and coherence buffers stay as they are, and
// the MIDI threads' band queries never see a table of the export's size.
//
// Sections:
//   [blocks]    the export's own tables and the prepared, transformed blocks
//   [headers]   frequency and band column headers
//   [sections]  spectrum, coherence, band-power and band-coherence sections
#include <array>
#include <cstdint>
#include <vector>

#include "desktop/acquisition/globals.h"
#include "desktop/analysis/AMFFT.h"
#include "desktop/analysis/fft_tables.h"
#include "desktop/analysis/globals.h"
#include "desktop/document/DataExport.h"
#include "desktop/document/export_fields.h"
#include "desktop/document/export_text.h"
#include "desktop/document/globals.h"
#include "platform/appkit/window.h"
#include "platform/foundation/log.h"

using exportfields::LineBuffer;
using namespace exporttext;

// [blocks] ------------------------------------------------------------------------------------

namespace {

constexpr int kPoints = 256;  // transform size of every spectral section
constexpr int kBins = 128;    // bins written per line
constexpr int kStep = 128;    // samples between blocks

// The channels of pairs 0..5 (CH numbers, first the lower) and the engine's coherence pair
// (CoherenceM .. CoherenceM6 as 0..5) each reads.
struct ExportPair {
    int a, b;
    int enginePair;
    const char* averageTitle;
};
constexpr ExportPair kExportPairs[6] = {
    {1, 2, 0, "Total Average of Coherence Channel 1 & 2"},
    {3, 4, 1, "Total Average of Coherence Channel 3 & 4"},
    {1, 3, 2, "Total Average of Coherence Channel 1 & 3"},
    {2, 4, 3, "Total Average of Coherence Channel 2 & 4"},
    {1, 4, 5, "Total Average of Coherence Channel 1 & 4"},
    {2, 3, 4, "Total Average of Coherence Channel 2 & 3"},
};

// The eight bands over band indexes L (steps of 120/512 Hz): last L of each band.
constexpr int kBandLast[8] = {5, 16, 31, 52, 68, 87, 119, 167};
constexpr const char* kBandTitle[8] = {"Eye       ", "Delta     ", "Theta     ", "Alpha     ",
                                       "Beta L    ", "Beta M    ", "Beta H    ", "Gamma     "};
int bandOf(int L) {
    if (L < 0) return -1;
    for (int b = 0; b < 8; ++b)
        if (L <= kBandLast[b]) return b;
    return -1;  // above the bands
}

int rate() { return SampleSpeed.load(); }

}  // namespace

struct DataExport::Spectral {
    std::vector<int32_t> window;  // the export's Hanning weights, 256 entries
    std::array<int32_t, kPoints> samples{};
    std::array<complexDouble, kPoints> m{}, x{};
    std::array<double, kPoints> work{};
    std::array<complexDouble, kPoints / 2> mags{};
    std::array<std::array<complexDouble, kPoints>, 4> coherence{};  // CH1..CH4 complex spectra

    // Block of record channel 1..4 from `from`: (s / gainC) weighted, into out's real parts.
    void prepare(int channel, int from, complexDouble* out) {
        readSamples(channel, from, kPoints, samples.data());
        const int size = static_cast<int>(window.size());
        for (int k = 0; k < kPoints; ++k) {
            const double weight = k < size ? window[static_cast<size_t>(k)] : 0;
            out[k] = {imulD(samples[static_cast<size_t>(k)] / static_cast<double>(gainC), weight), 0.0};
        }
    }
    // The power (or log power) of the block of channel 1..4 from `from` left in m.
    void spectrum(int channel, int from) {
        prepare(channel, from, m.data());
        transformBlock(m.data(), x.data(), 0, kPoints, rate(), LOGpowerONed, work.data(), mags.data());
    }
    // The complex spectrum of channel 1..4 from `from` into its coherence buffer.
    void coherenceSpectrum(int channel, int from) {
        complexDouble* c = coherence[static_cast<size_t>(channel - 1)].data();
        prepare(channel, from, c);
        transformBlock(c, c, 1, kPoints, rate(), LOGpowerONed, work.data(), mags.data());
    }
    // Both channels of a pair (the second first) transformed; then bin k's coherence.
    void pairSpectra(const ExportPair& p, int from) {
        coherenceSpectrum(p.b, from);
        coherenceSpectrum(p.a, from);
    }
    double pairCoherenceAt(const ExportPair& p, int k) const {
        const complexDouble* spectra[4] = {coherence[0].data(), coherence[1].data(), coherence[2].data(),
                                           coherence[3].data()};
        return pairCoherence(p.enginePair, spectra, kPoints, k);
    }
};

DataExport::Spectral& DataExport::spectral() {
    if (!spectral_) spectral_ = std::make_unique<Spectral>();
    // Built for the export's own size and window letter; the engine's table stays alone.
    if (static_cast<int>(spectral_->window.size()) != kPoints) spectral_->window = windtbl(kPoints, fftwind);
    return *spectral_;
}

// [headers] -----------------------------------------------------------------------------------

void DataExport::setLineSample() {
    LineBuffer line;
    putLabelPart(line);
    save(line);
    line.clear();
    const int half = rate() / 2;
    for (int k = 0; k < kBins; ++k) {
        if (showbit == 1)
            exportfields::putPadded(line, half * k / 128, 3);
        else
            exportfields::putValue(line, static_cast<float>(k * (rate() / 2.0) / 128.0));
        line.put(DPeChar);
    }
    line.put("Hz\r\r");
    save(line);
}

void DataExport::setBrainRhythm() {
    LineBuffer line;
    line.put("\r\rEv");
    line.put(DPeChar);
    line.put("Time");
    line.put(DPeChar);
    for (const char* title : kBandTitle) {
        line.put(title);
        line.put(DPeChar);
    }
    line.put("    ");
    save(line);
}

// [sections] ----------------------------------------------------------------------------------

namespace {

// Lines (or segments) of a spectral section: whole 128-sample steps from the start.
int stepsTo(int end) { return (end - TBegin) / kStep; }

void coherenceTitle(const ExportPair& p) {
    LineBuffer line;
    line.put("\rCoherence CH");
    line.put(static_cast<char>('0' + p.a));
    line.put('&');
    line.put(static_cast<char>('0' + p.b));
    line.put('\r');
    save(line);
}

// "AL", D, the end in whole seconds ("%05d"), D.
void startLabel(LineBuffer& line, int end) {
    line.put("AL");
    line.put(DPeChar);
    char scratch[16];
    std::snprintf(scratch, sizeof scratch, "%05d", end / std::max(rate(), 1));
    line.put(scratch, 5);
    line.put(DPeChar);
}

// The eight values, "%", D, the closing title, CR.
void closeAverage(LineBuffer& line, const double* values, const char* title) {
    for (int b = 0; b < 8; ++b) {
        exportfields::putValue(line, static_cast<float>(values[b]));
        line.put(DPeChar);
    }
    line.put('%');
    line.put(DPeChar);
    line.put(title);
    line.put('\r');
    save(line);
}

}  // namespace

namespace {

// The data lines of a spectrum or coherence section: line i transforms the blocks from
// TBegin + 128 i (`transform`), then writes bin k's field (`field`) for k = 0..127.
template <class Transform, class Field>
void spectralLines(int end, Transform&& transform, Field&& field) {
    LineBuffer line;
    for (int i = 0, n = stepsTo(end); i < n; ++i) {
        line.clear();
        putPrefix(line, i, kStep, 0);
        transform(TBegin + kStep * i);
        for (int k = 0; k < kBins; ++k) {
            field(line, k);
            line.put(DPeChar);
        }
        line.replaceLast('\r');
        save(line);
    }
}

}  // namespace

void DataExport::setFFTpower(int ch, int maxRecnN, int, int, int) {
    if (ch < 0 || ch > 3) return;
    save(std::string_view(kChannelTitle[ch]));
    Spectral& s = spectral();
    spectralLines(
        maxRecnN, [&](int from) { s.spectrum(ch + 1, from); },
        [&](LineBuffer& line, int k) {
            const float power = static_cast<float>(s.m[static_cast<size_t>(k)].x);
            if (showbit == 1)
                exportfields::putSpectrumInteger(line, power);
            else
                exportfields::putValue(line, power);
        });
}

void DataExport::setCoherence(int pair, int maxRecnN, int, int, int) {
    if (pair < 0 || pair > 5) return;
    const ExportPair& p = kExportPairs[pair];
    coherenceTitle(p);
    Spectral& s = spectral();
    spectralLines(
        maxRecnN, [&](int from) { s.pairSpectra(p, from); },
        [&](LineBuffer& line, int k) {
            exportfields::putValue(line, static_cast<float>(s.pairCoherenceAt(p, k)));
        });
}

void DataExport::setBrainRhythmPower(int ch, int maxRecnN, int, int, int) {
    if (ch < 0 || ch > 3) return;
    // Bin-to-band ratio in single precision: 2 x rate / 120 at 256 points.
    const float r = static_cast<float>((rate() / 120.0) * (512.0 / fftpA));
    save(std::string_view(kChannelTitle[ch]));
    const int n = stepsTo(maxRecnN);
    if (n < 1) return;
    Spectral& s = spectral();
    double OutL16FFT[8] = {};
    long long CountLRec[8] = {};
    for (int k = 0; k < n; ++k) {
        s.spectrum(ch + 1, TBegin + kStep * k);
        for (int j = 0; j < kBins; ++j) {
            const float p = static_cast<float>(s.m[static_cast<size_t>(j)].x);
            const int b = bandOf(exportfields::truncatedInt(static_cast<float>(j) * r));
            if (b >= 0 && p > OutL16FFT[b]) OutL16FFT[b] = p;
        }
        for (int b = 0; b < 8; ++b) {
            CountLRec[b] += exportfields::truncatedInt(OutL16FFT[b]);
            OutL16FFT[b] = 0.0;
        }
    }
    long long average[8];
    long long total = 0;
    for (int b = 0; b < 8; ++b) {
        average[b] = CountLRec[b] / n;
        total += average[b];
    }
    if (total <= 0) total = 1;
    double share[8];
    for (int b = 0; b < 8; ++b)
        share[b] = static_cast<float>(average[b]) * 100.0f / static_cast<float>(total);
    LineBuffer line;
    startLabel(line, maxRecnN);
    static constexpr const char* kTitles[4] = {
        "Total Average of Left Channel 1", "Total Average of Left Channel 2",
        "Total Average of Left Channel 3", "Total Average of Left Channel 4"};
    closeAverage(line, share, kTitles[ch]);
}

void DataExport::setBrainRhythmCoherence(int pair, int maxRecnN, int, int, int) {
    if (pair < 0 || pair > 5) return;
    const ExportPair& p = kExportPairs[pair];
    // Whole-number ratio here, unlike the band-power average.
    const int r = (rate() / 120) * (512 / std::max(fftpA, 1));
    coherenceTitle(p);
    const int n = stepsTo(maxRecnN);
    if (n < 1) return;
    Spectral& s = spectral();
    double OutL16FFT[8] = {};
    long long CountLRec[8] = {};
    for (int k = 0; k < n; ++k) {
        s.pairSpectra(p, TBegin + kStep * k);
        for (int j = 0; j < kBins; ++j) {
            const int b = bandOf(j * r);
            if (b < 0) continue;
            OutL16FFT[b] += static_cast<float>(s.pairCoherenceAt(p, j));
            ++CountLRec[b];
        }
    }
    double mean[8];
    for (int b = 0; b < 8; ++b)
        mean[b] = CountLRec[b] > 0 ? OutL16FFT[b] / static_cast<double>(CountLRec[b]) : 0.0;
    LineBuffer line;
    startLabel(line, maxRecnN);
    closeAverage(line, mean, p.averageTitle);
}

// Here the export's own tables are a complete type.
DataExport::DataExport() = default;
DataExport::~DataExport() { platform::logText("dealloc Controller\n"); }
