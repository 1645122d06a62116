#include "tools/eeg-sim/device.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace eegsim {

bool loadSamples(const std::string& path, std::vector<std::vector<int>>* rows) {
    std::ifstream in(path);
    if (!in) return false;
    rows->clear();
    std::string line;
    while (std::getline(in, line)) {
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream fields(line);
        std::vector<int> row;
        int v = 0;
        while (row.size() < 5 && fields >> v) row.push_back(v);
        if (!row.empty()) rows->push_back(row);
    }
    return !rows->empty();
}

bool parseSignal(const std::string& text, std::vector<Tone>* tones) {
    std::vector<Tone> out;
    std::stringstream fields(text);
    std::string field;
    while (std::getline(fields, field, ',')) {
        Tone tone;
        if (!field.empty() && field != "-") {
            char* end = nullptr;
            tone.hz = std::strtod(field.c_str(), &end);
            if (end == field.c_str()) return false;
            if (*end == ':') {
                const char* amplitude = end + 1;
                tone.microvolts = std::strtod(amplitude, &end);
                if (end == amplitude) return false;
            }
            // NaN fails both comparisons.
            if (*end != '\0' || !(tone.hz >= 0.0 && tone.hz <= 1000.0) ||
                !(tone.microvolts >= 0.0 && tone.microvolts <= 100.0))
                return false;
        }
        out.push_back(tone);
    }
    if (out.empty() || out.size() > 4) return false;
    *tones = std::move(out);
    return true;
}

std::string standardRecord(const int samples[4]) {
    char text[32];
    int v[4];
    for (int i = 0; i < 4; ++i) v[i] = std::clamp(samples[i] / 2 + 512, 0, 1023);
    std::snprintf(text, sizeof text, "%03X %03X %03X %03X\r", v[0], v[1], v[2], v[3]);
    return text;
}

std::string oldRecord(const int samples[5]) {
    char text[32];
    int v[5];
    for (int i = 0; i < 5; ++i) v[i] = std::clamp(samples[i], -2048, 2047) & 0xFFF;
    std::snprintf(text, sizeof text, "%03X,%03X,%03X,%03X,%03X,", v[0], v[1], v[2], v[3], v[4]);
    return text;
}

Device::Device(Options options)
    : options_(std::move(options)),
      rate_(options_.rate),
      streaming_(options_.streamAtOnce),
      random_(options_.seed) {}

std::string Device::greeting() const {
    return options_.oldUnit ? "EEG-SIM BT 1.0\rREADY\r" : "EEG-SIM 1.0\rREADY\r";
}

std::string Device::receive(const std::string& bytes) {
    std::string replies;
    for (char c : bytes) {
        if (c == '\r' || c == '\n') {
            if (!pending_.empty()) replies += command(pending_);
            pending_.clear();
        } else if (pending_.size() < 64) {
            pending_ += c;
        }
    }
    return replies;
}

std::string Device::command(const std::string& line) {
    char text[32];
    if (line.rfind("SR", 0) == 0) {
        const int rate = std::atoi(line.c_str() + 2);
        if (rate > 0 && rate <= 9999) {
            rate_ = rate;
            streaming_ = true;
            streamStart_ = -1.0;  // re-paced from the next call
            sentAtRate_ = 0;
        }
        std::snprintf(text, sizeof text, "sr %d\r", rate_);
        return text;
    }
    if (line.rfind("FR", 0) == 0) {
        filterRatio_ = std::atof(line.c_str() + 2);
        std::snprintf(text, sizeof text, "fr %.4f\r", filterRatio_);
        return text;
    }
    if (line == "BL") {
        const int raw = std::clamp(static_cast<int>(std::lround(options_.battery * 64.0)), 0, 0xFFF);
        std::snprintf(text, sizeof text, "bl %03X\r", raw);
        return text;
    }
    return {};
}

void Device::nextSamples(int out[5]) {
    if (!options_.samples.empty()) {
        const auto& row = options_.samples[row_++ % options_.samples.size()];
        // A row of four samples is CH1..CH4 (marks 0); five include the marks first.
        const size_t shift = row.size() >= 5 ? 0 : 1;
        for (int i = 0; i < 5; ++i) {
            const long j = static_cast<long>(i) - static_cast<long>(shift);
            out[i] = (j >= 0 && static_cast<size_t>(j) < row.size()) ? row[static_cast<size_t>(j)] : 0;
        }
        return;
    }
    // Resting scalp EEG at the quiet end of its range, about 12 µV peak to peak (one µV is
    // 10.24 sample units): an alpha rhythm that waxes and wanes, smaller theta or delta and
    // beta, and coloured background noise; no power above 25 Hz, as the device's own
    // low-pass leaves it. Larger or faster signals overrun a trace of the raw-wave window at
    // its first scale (6 µV either side) and draw as dense vertical lines.
    struct Rhythm {
        double hz, microvolts;
    };
    static constexpr Rhythm kRhythms[4][3] = {
        {{10.0, 4.0}, {6.0, 1.5}, {18.0, 0.8}},
        {{10.5, 3.5}, {5.0, 2.0}, {21.0, 0.7}},
        {{9.0, 3.0}, {2.0, 2.5}, {15.0, 0.8}},
        {{11.0, 2.5}, {4.0, 2.0}, {24.0, 0.6}},
    };
    static constexpr double kUnitsPerMicrovolt = 10.24;
    const double t = static_cast<double>(sampleIndex_++) / std::max(rate_, 1);
    // The noise through one pole at about 8 Hz, raised again to the root mean square set.
    const double pole = std::exp(-2.0 * M_PI * 8.0 / std::max(rate_, 1));
    const double keepRms = std::sqrt((1.0 + pole) / (1.0 - pole));
    out[0] = 0;
    for (int c = 0; c < 4; ++c) {
        double v = 0.0;
        const size_t channel = static_cast<size_t>(c);
        if (channel < options_.signal.size() && options_.signal[channel].hz > 0.0) {
            const Tone& tone = options_.signal[channel];
            v = tone.microvolts * kUnitsPerMicrovolt * std::sin(2.0 * M_PI * tone.hz * t + c);
        } else {
            const double waxing = 0.75 + 0.25 * std::sin(2.0 * M_PI * (0.13 + 0.04 * c) * t + c);
            for (int k = 0; k < 3; ++k) {
                const Rhythm& r = kRhythms[c][k];
                const double a = r.microvolts * kUnitsPerMicrovolt * (k == 0 ? waxing : 1.0);
                v += a * std::sin(2.0 * M_PI * r.hz * t + c);
            }
        }
        noise_[c] = pole * noise_[c] + (1.0 - pole) * keepRms * options_.noise * gauss_(random_);
        v += noise_[c];
        out[c + 1] = static_cast<int>(std::lround(std::clamp(v, -1024.0, 1022.0)));
    }
}

double Device::nextRecordTime(double now) const {
    if (!streaming_ || rate_ <= 0) return -1.0;
    if (streamStart_ < 0) return now;
    return streamStart_ + static_cast<double>(sentAtRate_) / rate_;
}

std::string Device::recordsUntil(double now, int maxRecords) {
    std::string out;
    if (!streaming_) return out;
    if (streamStart_ < 0) streamStart_ = now;
    const long due = static_cast<long>(std::floor((now - streamStart_) * rate_)) + 1;
    int count = 0;
    while (sentAtRate_ < due && count < maxRecords) {
        int s[5];
        nextSamples(s);
        out += options_.oldUnit ? oldRecord(s) : standardRecord(s + 1);
        ++sentAtRate_;
        ++sent_;
        ++count;
    }
    // Far behind (a stalled reader): drop the backlog instead of bursting it later.
    if (sentAtRate_ < due) sentAtRate_ = due;
    return out;
}

}  // namespace eegsim
