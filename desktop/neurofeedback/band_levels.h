#pragma once
// Protocol band levels: one number per protocol band and source, read on demand from the
// spectra as the analysis step leaves them. The two neurofeedback families reduce a band
// differently (the training scene by its maximum over 1..40 Hz, the protocol windows by
// its mean over 1..48 Hz and five sources); both are this one band operation with a
// profile of their own. Nothing is cached: a change of protocol, custom edge, sampling
// rate or FFT size counts at the next query. Main thread (views and window timers).
#include <optional>
#include <span>

namespace neurofeedback {

enum BandMode : int { kBandMean = 0, kBandMaximum = 1 };

constexpr int kProtocols = 7;  // 0 Beta, 1 SMR, 2 Alpha-Theta, 3 full spectrum, 4..6 custom

// A protocol's band: fixed edges, or the custom edges as they are at the query.
struct ProtocolBand {
    double low = 0.0;
    double high = 0.0;
    const int* customLow = nullptr;
    const int* customHigh = nullptr;
};

// What a source reads: a spectrum store of the analysis engine, or the CH1-CH2 coherence.
enum class SourceKind { Store, Coherence };
struct BandSource {
    SourceKind kind;
    int store;  // Store: the analysis store type
};

struct BandProfile {
    BandMode mode;                        // of the level query
    std::span<const ProtocolBand> bands;  // kProtocols rows
    std::span<const BandSource> sources;  // index = source number
};

const BandProfile& trainingProfile();  // AMEEGSpectrum
const BandProfile& protocolProfile();  // AMVesk

// The bins a band reads and the divisor of its mean. An inverted band shrinks to its high
// edge; the bins stay inside the filled spectrum (0 .. fftp/2 - 1), whatever the edges.
struct BinRange {
    int first = 0;
    int last = 0;
    int divisor = 1;
};
BinRange bandBins(double lowHz, double highHz);

// The band operation: mode 0 the sum of the bins over last - first (at least 1), mode 1
// the largest bin, never below 0. A source outside the profile, or an unknown mode, gives 0.
double bandData(const BandProfile& profile, int source, int mode, double lowHz, double highHz);
// The level of a protocol's band with the profile's mode; 0 for a protocol outside 0..6.
double bandLevel(const BandProfile& profile, int source, int protocol);

// A protocol as both set-up windows show it: its name and its edges now (the full spectrum
// as 1..40 Hz, the custom rows as typed). Nothing for a protocol outside 0..6.
struct ShownProtocol {
    const char* name;
    int low;
    int high;
};
std::optional<ShownProtocol> shownProtocol(int protocol);

// The two families' singletons answer the same two messages over their profiles.
class ProtocolBandLevels {
  public:
    double getBandData(int source, int selectProtocol) const {
        return bandLevel(profile_, source, selectProtocol);
    }
    double BandData(int source, int M, double lf, double hf) const {
        return bandData(profile_, source, M, lf, hf);
    }

  protected:
    explicit ProtocolBandLevels(const BandProfile& profile) : profile_(profile) {}

  private:
    const BandProfile& profile_;
};

}  // namespace neurofeedback

// The protocol windows' band levels (mean, CH1, CH2, their coherence, CH3, CH4; full
// spectrum 1..48 Hz).
class AMVesk : public neurofeedback::ProtocolBandLevels {
  public:
    static AMVesk& sharedAMVesk();

  private:
    AMVesk() : ProtocolBandLevels(neurofeedback::protocolProfile()) {}
};
