// Raw-wave extraction for the wave displays.
#include "desktop/analysis/rawwave.h"

#include <algorithm>

#include "desktop/analysis/fft_tables.h"
#include "desktop/analysis/globals.h"
#include "desktop/analysis/record_access.h"

namespace {

struct RawChannel {
    int record;          // record channel 1..4
    int* out;            // datarawA..E
    double* peakToPeak;  // ARawwavePP..ERawwavePP
    const int* gainStep;
    std::atomic<double>* dcOffset;
    int ownPort;  // window applies while port 1 or this port is open
};

void extract(const RawChannel& ch, int position) {
    const int n = std::clamp(fftp.load(), 0, kMaxFFTPoints);
    if (n <= 0) return;
    static constexpr double kGains[9] = {10, 5, 3, 2, 1.5, 1, 0.5, 0.2, 0.1};
    const int step = *ch.gainStep;
    const double g = (step >= 0 && step <= 8 ? kGains[step] : 1.0) / 4.0;
    int start = position - n;
    if (start < 0) start = 0;
    const bool windowed = rawwaveWindowing != 0 && (analysisinput::acquisitionPortOpen(1) ||
                                                    analysisinput::acquisitionPortOpen(ch.ownPort));
    // No table (none built yet, a failed build or a rebuild under way) weights with 0.
    const auto table = stratFFTinit.load() != 0 ? nullptr : wind.load();
    const int tableSize = table ? static_cast<int>(table->size()) : 0;
    double top = 0.0, hi = 0.0, lo = 0.0;
    {
        AMSerialPort::BufferHold hold;
        for (int i = 0; i < n; ++i) {
            const int s = analysisinput::recordSample(ch.record, start + i);
            int v;
            if (windowed) {
                const int w = i < tableSize ? (*table)[static_cast<size_t>(i)] : 0;
                v = static_cast<int>(imulD(s, w) * g);
            } else {
                v = static_cast<int>(s * g);
            }
            ch.out[i] = v;
            if (v > top) top = v;
            const double quarter = s / 4.0;
            if (quarter > hi) hi = quarter;
            if (quarter < lo) lo = quarter;
        }
    }
    *ch.peakToPeak = (hi - lo) / 2.55;
    if (DCcutONed != 0) {
        const double dc = ch.dcOffset->load();
        const double shift = hi - lo > 0.0 ? dc / -2.0 : dc / 2.0;
        for (int i = 0; i < n; ++i) ch.out[i] = static_cast<int>(ch.out[i] + shift);
    }
    // Scale the largest value to 50; nothing above 0 leaves the wave as it is.
    if (autoGainRawData != 0 && top > 0.0) {
        const double scale = 50.0 / top;
        for (int i = 0; i < n; ++i) ch.out[i] = static_cast<int>(scale * ch.out[i]);
    }
}

}  // namespace

void getARawwave(int position) {
    extract({1, datarawA, &ARawwavePP, &setGain1Number, &DCoffsetA, 1}, position);
}
void getBRawwave(int position) {
    extract({2, datarawB, &BRawwavePP, &setGain2Number, &DCoffsetB, 2}, position);
}
void getDRawwave(int position) {
    extract({3, datarawD, &DRawwavePP, &setGain3Number, &DCoffsetD, 3}, position);
}
void getERawwave(int position) {
    extract({4, datarawE, &ERawwavePP, &setGain4Number, &DCoffsetE, 4}, position);
}
