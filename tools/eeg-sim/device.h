#pragma once
// The simulated acquisition device's protocol, without any I/O: what it sends on start,
// how it answers commands, and the records it streams. Deterministic: time comes in as
// an argument and the noise from a seeded generator.
//
// Protocol (single-port device, device types 0, 2, 3):
//   on start  two greeting lines, each ended by a carriage return;
//   "SR %d\r" sets the rate (records per second), answered "sr %d\r"; the stream starts
//             with the first rate command;
//   "FR %.4f\r" sets the low-pass ratio, echoed "fr %.4f\r";
//   "BL\r"    answered "bl XXX\r", XXX = battery level * 64 in three hexadecimal digits;
//   records   16 bytes "HHH HHH HHH HHH\r" (slot value = sample / 2 + 512, 0..1023), or
//             for the older unit 20 bytes "HHH,HHH,HHH,HHH,HHH," (12-bit two's complement,
//             slot 0 is the event-mark channel).
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace eegsim {

// A sine a channel carries instead of the resting rhythms: its frequency and its peak
// amplitude in microvolts.
struct Tone {
    double hz = 0.0;
    double microvolts = 4.0;
};

struct Options {
    int rate = 120;             // records per second until an "SR" command changes it
    bool oldUnit = false;       // 20-byte records of the older Bluetooth unit
    bool streamAtOnce = false;  // stream from the start instead of after the first "SR"
    double noise = 8.0;         // root mean square of the noise in sample units
    double battery = 16.0;      // the "bl" reading
    uint32_t seed = 1;
    std::vector<std::vector<int>> samples;  // from a file: rows of up to five samples, looped
    // CH1, CH2, ... in order: a channel with a tone of more than 0 Hz carries it (with the
    // noise) instead of the resting rhythms; channels past the list keep those.
    std::vector<Tone> signal;
};

// A signal option: "HZ[:UV],HZ[:UV],..." for CH1, CH2, ...; an empty field or "-" leaves
// its channel resting. At most four fields, each frequency 0..1000 Hz and amplitude
// 0..100 µV. Returns false (and leaves `tones` alone) on anything else.
bool parseSignal(const std::string& text, std::vector<Tone>* tones);

// Rows of whitespace-separated integers, one record per line ('#' starts a comment).
// Returns false when the file cannot be read or holds no row.
bool loadSamples(const std::string& path, std::vector<std::vector<int>>* rows);

// Standard record of four samples (each clamped to the 10-bit range of the device).
std::string standardRecord(const int samples[4]);
// Older unit's record of five samples (slot 0 = event marks), 12-bit two's complement.
std::string oldRecord(const int samples[5]);

class Device {
  public:
    explicit Device(Options options = {});

    // The two greeting lines.
    std::string greeting() const;
    // Feeds bytes the program wrote; returns the replies they caused.
    std::string receive(const std::string& bytes);
    // The records due at time now (seconds since start), at most maxRecords of them.
    std::string recordsUntil(double now, int maxRecords = 4096);
    // When the next record falls due (seconds since start; `now` while the stream has not
    // begun), or a negative number while nothing streams.
    double nextRecordTime(double now) const;

    bool streaming() const { return streaming_; }
    int rate() const { return rate_; }
    double filterRatio() const { return filterRatio_; }
    long recordsSent() const { return sent_; }
    // The next record's samples in sample units (five values: marks, CH1..CH4).
    void nextSamples(int out[5]);

  private:
    std::string command(const std::string& line);

    Options options_;
    int rate_;
    double filterRatio_ = 0.0;
    bool streaming_;
    double streamStart_ = -1.0;  // time of the first record of the current rate
    long sentAtRate_ = 0;        // records sent since streamStart_
    long sent_ = 0;
    std::string pending_;  // command bytes without their carriage return yet
    std::mt19937 random_;
    std::normal_distribution<double> gauss_{0.0, 1.0};
    size_t row_ = 0;
    long sampleIndex_ = 0;  // time of the synthetic signal, in records
    double noise_[4] = {};  // each channel's low-passed noise
};

}  // namespace eegsim
