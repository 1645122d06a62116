#include "desktop/neurofeedback/band_levels.h"

#include <algorithm>
#include <array>
#include <vector>

#include "desktop/acquisition/conversion.h"
#include "desktop/acquisition/globals.h"
#include "desktop/analysis/AMFFT.h"
#include "desktop/analysis/globals.h"
#include "desktop/document/window_state.h"

namespace neurofeedback {

namespace {

// The profiles differ only in the full spectrum's high edge.
std::array<ProtocolBand, kProtocols> protocolBands(double fullHigh) {
    return {{{16, 32},
             {13, 15},
             {5, 12},
             {1, fullHigh},
             {0, 0, &Costum1LowF, &Costum1High},
             {0, 0, &Costum2LowF, &Costum2High},
             {0, 0, &Costum3LowF, &Costum3High}}};
}
const auto kTrainingBands = protocolBands(40);
const auto kProtocolBands = protocolBands(48);

const BandSource kTrainingSources[] = {{SourceKind::Store, kStoreA}, {SourceKind::Store, kStoreB}};
const BandSource kProtocolSources[] = {{SourceKind::Store, kStoreA},
                                       {SourceKind::Store, kStoreB},
                                       {SourceKind::Coherence, 0},
                                       {SourceKind::Store, kStoreD},
                                       {SourceKind::Store, kStoreE}};

const BandProfile kTraining{kBandMaximum, kTrainingBands, kTrainingSources};
const BandProfile kProtocol{kBandMean, kProtocolBands, kProtocolSources};

// The values of bins first..last of a source, in order.
template <typename Visit>
void forEachBin(const BandSource& source, const BinRange& bins, Visit&& visit) {
    AMFFT& fft = AMFFT::sharedAMFFT();
    if (source.kind == SourceKind::Coherence) {
        // One row request instead of one coherence call per bin.
        thread_local std::vector<double> row;
        const int count = bins.last - bins.first + 1;
        row.assign(static_cast<size_t>(count), 0.0);
        fft.coherenceRow(0, static_cast<double>(fftp.load()), bins.first, count, row.data());
        for (double v : row) visit(v);
        return;
    }
    for (int i = bins.first; i <= bins.last; ++i) visit(fft.getcomplexDoubleFromBuffer(source.store, i).x);
}

}  // namespace

const BandProfile& trainingProfile() { return kTraining; }
const BandProfile& protocolProfile() { return kProtocol; }

BinRange bandBins(double lowHz, double highHz) {
    if (lowHz > highHz) lowHz = highHz;
    const double width = static_cast<double>(SampleSpeed.load()) / static_cast<double>(fftp.load());
    BinRange r;
    if (width > 0.0) {
        r.first = saturatingInt(lowHz / width);
        r.last = saturatingInt(highHz / width);
    }
    // Edges are typed and stored unchecked: a bin past the filled half of the spectrum,
    // or below it, is never read.
    const int top = std::max(0, fftp.load() / 2 - 1);
    r.first = std::clamp(r.first, 0, top);
    r.last = std::clamp(r.last, r.first, top);
    r.divisor = std::max(1, r.last - r.first);
    return r;
}

double bandData(const BandProfile& profile, int source, int mode, double lowHz, double highHz) {
    const BinRange bins = bandBins(lowHz, highHz);
    if (source < 0 || source >= static_cast<int>(profile.sources.size())) return 0.0;
    const BandSource& from = profile.sources[static_cast<size_t>(source)];
    if (mode == kBandMean) {
        double sum = 0.0;
        forEachBin(from, bins, [&](double v) { sum += v; });
        return sum / bins.divisor;
    }
    if (mode == kBandMaximum) {
        double largest = 0.0;
        forEachBin(from, bins, [&](double v) {
            if (v > largest) largest = v;
        });
        return largest;
    }
    return 0.0;
}

std::optional<ShownProtocol> shownProtocol(int protocol) {
    static constexpr const char* kNames[kProtocols] = {"Beta",     "SMR",      "Alpha-Theta", "Full spectrum",
                                                       "Costum 1", "Costum 2", "Costum 3"};
    if (protocol < 0 || protocol >= kProtocols) return std::nullopt;
    const ProtocolBand& band = kTrainingBands[static_cast<size_t>(protocol)];
    return ShownProtocol{kNames[protocol], band.customLow ? *band.customLow : static_cast<int>(band.low),
                         band.customHigh ? *band.customHigh : static_cast<int>(band.high)};
}

double bandLevel(const BandProfile& profile, int source, int protocol) {
    if (protocol < 0 || protocol >= static_cast<int>(profile.bands.size())) return 0.0;
    const ProtocolBand& band = profile.bands[static_cast<size_t>(protocol)];
    const double low = band.customLow ? static_cast<double>(*band.customLow) : band.low;
    const double high = band.customHigh ? static_cast<double>(*band.customHigh) : band.high;
    return bandData(profile, source, profile.mode, low, high);
}

}  // namespace neurofeedback

AMVesk& AMVesk::sharedAMVesk() {
    static AMVesk* shared = new AMVesk();
    return *shared;
}
