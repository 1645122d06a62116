// Report lines of the serial brain-state output: raw data (R1, R2), the coherence
// spectrum (CA) and the left/right band report, written through the port 1 primitives.
#include <array>
#include <atomic>
#include <cstdio>
#include <span>
#include <string>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/conversion.h"
#include "desktop/acquisition/globals.h"
#include "desktop/analysis/AMFFT.h"
#include "desktop/analysis/globals.h"
#include "desktop/output/globals.h"
#include "desktop/output/serial_output.h"
#include "platform/foundation/log.h"

namespace {

class EngineReportSource final : public ReportSource {
  public:
    float bandPeak(int source, float lowF, float highF) override {
        return AMFFT::sharedAMFFT().peakFFTband(source, lowF, highF, 1);
    }
    float bandCoherence(int source, float lowF, float highF) override {
        return AMFFT::sharedAMFFT().peakAVCoherenceBand(source, lowF, highF, 0);
    }
    double coherenceAt(int pair, int bin) override {
        auto& fft = AMFFT::sharedAMFFT();
        if (pair == 0) return fft.CoherenceM(double(fftp.load()), bin);
        if (pair == 1) return fft.CoherenceM2(double(fftp.load()), bin);
        return 0.0;
    }
};

std::atomic<ReportSource*> reportSource{nullptr};

ReportSource& source() {
    static EngineReportSource engine;
    ReportSource* s = reportSource.load();
    return s ? *s : engine;
}

std::string format(const char* f, auto... args) {
    char buf[64];
    int n = std::snprintf(buf, sizeof buf, f, args...);
    return std::string(buf, size_t(n < 0 ? 0 : n < int(sizeof buf) ? n : int(sizeof buf) - 1));
}

struct Band {
    float low, high;
};
// Band set 1: EYE DEL THE ALP BET ACN; band set 2: EYE DEL THE ALP BEL BEM BEH GAM ACN.
const std::array<Band, 6> kBandSet1 = {{{0, 1.9f}, {2, 3.9f}, {4, 7.9f}, {8, 12}, {12 + 0.1f, 35}, {46, 61}}};
const std::array<Band, 9> kBandSet2 = {{{0, 1.9f},
                                        {2, 3.9f},
                                        {4, 7.9f},
                                        {8, 11.9f},
                                        {12, 14.9f},
                                        {15, 19.9f},
                                        {20, 30.9f},
                                        {31, 45.9f},
                                        {46, 61}}};
constexpr int kAlpha = 3, kBeta = 4;  // places in band set 1

const char* const kHeadings[2][4] = {
    {"::EYE;DEL;THE;ALP;BET;ACN;", "::EYE;DEL;THE;ALP;BET;ACN;", "::EYE..;DEL..;THE..;ALP..;BET..;ACN..;",
     "::EYE MOVE.;DELTA....;THETA....;ALPHA....;BETA.....;AC NOISE.;"},
    {"::EYE;DEL;THE;ALP;BEL;BEM;BEH;GAM;ACN;", "::EYE;DEL;THE;ALP;BEL;BEM;BEH;GAM;ACN;",
     "::EYE..;DEL..;THE..;ALP..;BET L;BET M;BET H;GAMMA;ACN..;",
     "::EYE MOVE.;DELTA....;THETA....;ALPHA....;BETA LOW.;BETA MID.;BETA HIGH;GAMMA....;AC NOISE.;"},
};

enum class LineKind { LeftPeak, RightPeak, Coherence };

// The largest field, starting from the mains-noise field and scanning down to EYE.
float largest(std::span<const float> f) {
    float m = f.back();
    for (size_t i = f.size() - 1; i-- > 0;)
        if (f[i] > m) m = f[i];
    return m;
}

// The value text of one line of the left/right report (format t, band set r).
std::string valueText(LineKind kind, int t, int r) {
    static const char* const kTraces[] = {"LEFT  PEAK ::%s;%s;%s;%s;%s;%s;\n",
                                          "RIGHT PEAK ::%s;%s;%s;%s;%s;%s;\n",
                                          "REL COHEREN::%s;%s;%s;%s;%s;%s;\n"};
    if (r != 0 && r != 1) return {};
    const bool coherence = kind == LineKind::Coherence;
    std::array<float, 9> values{};
    const size_t count = r == 0 ? kBandSet1.size() : kBandSet2.size();
    for (size_t i = 0; i < count; ++i) {
        Band b = r == 0 ? kBandSet1[i] : kBandSet2[i];
        values[i] = coherence ? source().bandCoherence(4, b.low, b.high)
                              : source().bandPeak(kind == LineKind::LeftPeak ? 0 : 1, b.low, b.high);
    }
    std::span<float> f(values.data(), count);
    std::string text;
    std::array<std::string, 6> trace;  // band set 1, format 3 texts
    switch (t) {
        case 0: {
            float m = largest(f);
            for (auto& v : f) {
                v = m > 0.000001f ? v / m : 0.0f;
                if (v > 1) v = 1;
                if (v < 0.0001f) v = 0.0001f;
                text += format("%01.1f;", double(v));
            }
            break;
        }
        case 1:
            for (float v : f) text += format("%03d;", saturatingInt(double(v)));
            break;
        case 2: {
            const float cap = coherence ? 100.0f : 99.99f;
            for (auto& v : f)
                if (v > cap) v = cap;
            if (r == 0) {
                if (!coherence && largest(f) == f[kAlpha]) f[kBeta] = 0;
                for (size_t i = 0; i < count; ++i) {
                    std::string s = format(coherence ? "%03.1f" : "%02.2f", double(f[i]));
                    if (!coherence && s.size() <= 4) s = "0" + s;
                    if (coherence && s.size() <= 3) s = "00" + s;
                    trace[i] = s;
                    text += s + ";";
                }
            } else {
                for (float v : f) text += format(coherence ? "%03.1f;" : "%02.2f;", double(v));
            }
            break;
        }
        case 3:
            for (float v : f) text += format("%03.5f;", double(v));
            break;
        default: break;
    }
    if (r == 0)
        platform::logf(kTraces[int(kind)], trace[0].c_str(), trace[1].c_str(), trace[2].c_str(),
                       trace[3].c_str(), trace[4].c_str(), trace[5].c_str());
    return text;
}

}  // namespace

void setReportSource(ReportSource* s) { reportSource = s; }

std::string AMSerialPort::getcurrentPointTextStrX(int samplepoint) { return format("%011d::", samplepoint); }

std::string AMSerialPort::getcurrentTimePointTextStrX() {
    const int speed = SampleSpeed;
    const int s = speed > 0 ? ploop / speed : 0;
    std::string text = format("%02d:%02d:%02d.00", s / 3600, (s % 3600) / 60, s % 60);
    platform::logf("%s\n", text.c_str());
    return text;
}

void AMSerialPort::getAndOutRawData(int buffer, int tpoint, int column) {
    // The values go out as one piece: the same bytes, and one failure report, not one per value.
    std::string values;
    for (int k = 0; k < column; ++k) {
        int at = tpoint - column + k;
        values += format("%04d,", getIntFromBuffer(buffer, at < 0 ? 0 : at));
    }
    if (!values.empty()) sendSerialOutBSZ(values);
    sendSerialOutBS(";");
    sendSerialOutBSX();
}

void AMSerialPort::getAndOutCoherence(int pair, int, int column) {
    std::string values;
    for (int k = 0; k < column; ++k) {
        double c = (pair == 0 || pair == 1) ? source().coherenceAt(pair, k) : 0.0;
        values += format("%03d,", saturatingInt(c));
    }
    if (!values.empty()) sendSerialOutBSZ(values);
    sendSerialOutBS(";");
    sendSerialOutBSX();
}

void AMSerialPort::OutputSendRawdata(int) {
    const int p = ploop;
    int n = p - ploopZA;
    if (n > 1024) n = 1024;
    sendSerialOutBSZ("R1::");
    sendSerialOutBSZ(getcurrentPointTextStrX(p));
    getAndOutRawData(0, p, n);
    sendSerialOutBSZ("R2::");
    sendSerialOutBSZ(getcurrentPointTextStrX(p));
    getAndOutRawData(1, p, n);
    ploopZA = p;
}

void AMSerialPort::OutputSendCoherence(int) {
    sendSerialOutBSZ("CA::");
    sendSerialOutBSZ(getcurrentTimePointTextStrX());
    sendSerialOutBSZ("::");
    getAndOutCoherence(0, ploop, OptionOutput64X == 1 ? 64 : 32);
}

std::string AMSerialPort::getLeftPeak(int format, int r) { return valueText(LineKind::LeftPeak, format, r); }
std::string AMSerialPort::getRightPeak(int format, int r) {
    return valueText(LineKind::RightPeak, format, r);
}
std::string AMSerialPort::getCoherence(int format, int r) {
    return valueText(LineKind::Coherence, format, r);
}

void AMSerialPort::OutputSendLRCoherence(int t, int r) {
    sendSerialOutBSZ(getcurrentTimePointTextStrX());
    if ((r == 0 || r == 1) && t >= 0 && t <= 3) {
        sendSerialOutBS(kHeadings[r][t]);
        sendSerialOutBSX();
    }
    sendSerialOutBSZ("LEFT  PEAK ::");
    sendSerialOutBS(getLeftPeak(t, r));
    sendSerialOutBSX();
    sendSerialOutBSZ("RIGHT PEAK ::");
    sendSerialOutBS(getRightPeak(t, r));
    sendSerialOutBSX();
    sendSerialOutBSZ("REL COHEREN::");
    sendSerialOutBS(getCoherence(t, r));
    sendSerialOutBSX();
    sendSerialOutBSReturn();
}
