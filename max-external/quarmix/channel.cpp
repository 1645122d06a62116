// The channel engine: staging of the newest samples, the transform, the DC and mains
// cuts, the channel steps with their averaging, peaks and automatic gain, and the raw
// waves of the displays.
//
// Sections:
//   [staging]  gain table, window, getDataToBuffer(X)
//   [fft]      FFTJ, RealFFT, dofftJon, ACDCfilter
//   [step]     the getAndfft family: one routine and a member table
//   [rawwave]  the getRawwave family: one routine and a member table
#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/spectral/fft_kernel.h"
#include "max-external/quarmix/internal.h"

namespace quarmix {

// [staging] --------------------------------------------------------------------------

double gainFactor(int index) {
    static constexpr double kGains[9] = {10, 5, 3, 2, 1.5, 1, 0.5, 0.2, 0.1};
    return (index >= 0 && index <= 8 ? kGains[index] : 1.0) / 4.0;
}

const int32_t* currentWindow() {
    if (!validPoints(fftp) || quarTableSize(wind) != fftp + 2) return nullptr;
    return quarTableEntries(wind);
}

namespace {

int32_t* const* channelBuffer(int channel) {
    static int32_t* const* const kBuffers[4] = {&recBufferP1, &recBufferP2, &recBufferP3, &recBufferP4};
    return kBuffers[channel];
}
const int* channelGain(int channel) {
    static const int* const kGainsOf[4] = {&setGain1Number, &setGain2Number, &setGain3Number, &setGain4Number};
    return kGainsOf[channel];
}

// Windowed, gain-scaled sample i of the window ending before ppoint, through `store`.
template <class Store>
bool stage(int channel, int32_t ppoint, Store store) {
    if (channel < 0 || channel > 3) return false;
    const int32_t* w = currentWindow();
    if (w == nullptr) return false;
    const int n = fftp;
    const double g = gainFactor(*channelGain(channel));
    const int32_t* buffer = *channelBuffer(channel);
    const int64_t start = windowStart(ppoint, n);
    for (int i = 0; i < n; ++i) store(i, imulD(sampleAt(buffer, start + i), w[i]) * g);
    return true;
}

}  // namespace

// [fft] ------------------------------------------------------------------------------

void realTransform(double* data, int n, int coh) {
    fftkernel::realTransform(data, n);
    if (coh == 0) fftkernel::packedMagnitudes(data, data, n);
}

// [step] -----------------------------------------------------------------------------

namespace {

// What the channel steps differ in.
struct ChannelMember {
    int channel;
    complexDouble* magnitudes;
    complexDouble* spectrum;  // the coherence-mode array
    double (*ring)[QUAR_MAX_POINTS];
    peakFFT* peaks;
    double* peakRing;
    // CH1 finds its peaks in the averaged spectrum and writes them once after the scan,
    // zeros for an empty range; the others find them before averaging and keep the
    // previous ones when the range is empty.
    bool averagedPeaks;
};

const ChannelMember kMembers[4] = {
    {0, complexDataA, complexDataAX, complexDataAav, peakFFTA, peakFFTAav, true},
    {1, complexDataB, complexDataBX, complexDataBav, peakFFTB, peakFFTBav, false},
    {2, complexDataD, complexDataDX, complexDataDav, peakFFTD, peakFFTDav, false},
    {3, complexDataE, complexDataEX, complexDataEav, peakFFTE, peakFFTEav, false},
};

void movingAverage(const ChannelMember& m) {
    const int count = ringCount(AverageTime);
    if (calculationSelectX != 1 || count <= 0) return;
    const int half = fftp / 2;
    int& slot = avCount[m.channel];
    slot = ringSlot(slot);
    for (int i = 0; i < half; ++i) m.ring[slot][i] = m.magnitudes[i].x;
    if (++slot >= count) slot = 0;
    for (int i = 0; i < half; ++i) {
        double sum = 0.0;
        for (int r = 0; r < count; ++r) sum += m.ring[r][i];
        m.magnitudes[i].x = sum / count;
    }
}

void automaticGain(const ChannelMember& m) {
    const int count = ringCount(AutoGain);
    if (calculationSelectX != 2 || count <= 0) return;
    double sum = 0.0;
    for (int r = 0; r < count; ++r) sum += m.peakRing[r];
    double a = sum / count;
    if (a == 0.0) a = 0.01;
    for (int i = 0; i < fftp / 2; ++i) m.magnitudes[i].x = 10.0 * m.magnitudes[i].x / a;
    int& slot = avPeakCount[m.channel];
    slot = ringSlot(slot);
    if (++slot >= count) slot = 0;
}

void peakSearch(const ChannelMember& m) {
    const int select = calculatePeakSelectX;
    if (select != 1 && select != 2) return;
    const int half = fftp / 2;
    const float b = static_cast<float>(SampleSpeed) / static_cast<float>(fftp);
    int lo = 0, hi = 0;
    switch (UsePeakModeX[m.channel]) {
        case 0:
        case 2:
        case 3: hi = half; break;
        case 1:
            // The host's range, held inside the spectrum.
            lo = std::clamp(saturateInt(LowFX[m.channel] / b), 0, half);
            hi = std::clamp(saturateInt(HighFX[m.channel] / b), 0, half);
            break;
        default: break;
    }
    if (lo >= hi && !m.averagedPeaks) return;
    float best[3] = {0, 0, 0};
    int bin[3] = {0, 0, 0};
    scanPeaks(m.magnitudes, lo, hi, select, best, bin);
    m.peakRing[ringSlot(avPeakCount[m.channel])] = best[0];
    for (int r = 0; r < 3; ++r) {
        const float f = static_cast<float>(bin[r]) * b;
        m.peaks[r] = {best[r], f};
        PeakfftPower[m.channel][0][r] = {best[r], f, fftp512Band != 0 ? covFFT512BandFtoN(f) : bin[r], 0, best[r]};
    }
}

}  // namespace

void scanPeaks(const complexDouble* spectrum, int lo, int hi, int select, float best[3], int bin[3]) {
    auto consider = [&](int k) {
        const double v = spectrum[k].x;
        for (int r = 0; r < 3; ++r) {
            if (v > best[r]) {
                best[r] = static_cast<float>(v);
                bin[r] = k;
                return;
            }
        }
    };
    if (select == 2) {
        for (int k = lo; k < hi; ++k) consider(k);
    } else if (select == 1) {
        for (int k = hi - 1; k >= lo; --k) consider(k);
    }
}

namespace {

void channelStep(const ChannelMember& m, int32_t ppoint, int coh) {
    // Without a window of the current size there is nothing to transform.
    if (currentWindow() == nullptr) return;
    getDataToBuffer(m.channel, ppoint);
    dofftJon(coh != 0 ? m.spectrum : m.magnitudes, coh, m.channel);
    if (coh != 0) return;
    if (m.averagedPeaks) {
        movingAverage(m);
        peakSearch(m);
        automaticGain(m);
    } else {
        peakSearch(m);
        movingAverage(m);
        automaticGain(m);
    }
}

// [rawwave] --------------------------------------------------------------------------

struct RawwaveMember {
    int32_t* const* buffer;
    const int* gain;
    int* out;
    double* peakToPeak;
    const double* dcOffset;
    const int* port;  // windowing also needs openPort or this port (null: openPort alone)
};

const RawwaveMember kRawwaves[4] = {
    {&recBufferP1, &setGain1Number, datarawA, &ARawwavePP, &DCoffsetA, nullptr},
    {&recBufferP2, &setGain2Number, datarawB, &BRawwavePP, &DCoffsetB, &openPort2},
    {&recBufferP3, &setGain3Number, datarawD, &DRawwavePP, &DCoffsetD, &openPort3},
    {&recBufferP4, &setGain4Number, datarawE, &ERawwavePP, &DCoffsetE, &openPort4},
};

void rawwave(const RawwaveMember& m, int32_t ppoint) {
    const int32_t* w = currentWindow();
    if (w == nullptr) return;
    const int n = fftp;
    const double g = gainFactor(*m.gain);
    const bool windowed = rawwaveWindowing != 0 && (openPort != 0 || (m.port != nullptr && *m.port != 0));
    const int64_t start = windowStart(ppoint, n);
    int peak = 0, high = 0, low = 0;
    for (int i = 0; i < n; ++i) {
        const int32_t s = sampleAt(*m.buffer, start + i);
        const int v = saturateInt(windowed ? imulD(s, w[i]) * g : static_cast<double>(s) * g);
        m.out[i] = v;
        peak = std::max(peak, v);
        high = std::max(high, s / 4);
        low = std::min(low, s / 4);
    }
    *m.peakToPeak = (static_cast<double>(high) - low) / 2.55;
    if (DCcutONed != 0) {
        const double shift = high > low ? -*m.dcOffset / 2 : *m.dcOffset / 2;
        for (int i = 0; i < n; ++i) m.out[i] = saturateInt(m.out[i] + shift);
    }
    // With no positive value there is no finite scale: the values stay as they are.
    if (autoGainRawData != 0 && peak > 0) {
        const double scale = 50.0 / peak;
        for (int i = 0; i < n; ++i) m.out[i] = saturateInt(scale * m.out[i]);
    }
}

}  // namespace
}  // namespace quarmix

using namespace quarmix;

extern "C" {

double imulD(int a, int b) { return static_cast<double>(a) * static_cast<double>(b) / 32768.0; }

void getDataToBuffer(int channel, int32_t ppoint) {
    if (channel < 0 || channel > 3) return;
    const ChannelMember& m = kMembers[channel];
    static double* const kDoubles[4] = {complexDataAA, complexDataBB, complexDataDD, complexDataEE};
    double* doubles = kDoubles[channel];
    stage(channel, ppoint, [&](int i, double v) {
        m.magnitudes[i] = {v, 0.0};
        m.spectrum[i] = {v, 0.0};
        doubles[i] = v;
    });
}

void getDataToBufferX(int channel, int32_t ppoint) {
    if (channel < 0 || channel > 3) return;
    static complexDouble* const kArrays[4] = {complexData0, complexData1, complexData2, complexData3};
    complexDouble* out = kArrays[channel];
    stage(channel, ppoint, [&](int i, double v) { out[i] = {v, 0.0}; });
}

void FFTJ(double* data, int points) {
    if (data == nullptr || points < 2 || (points & (points - 1)) != 0) return;
    fftkernel::complexTransformRecurrence(data + 1, points);
}

void RealFFT(double* data, int n, int coh) {
    if (data == nullptr || n < 2 || (n & (n - 1)) != 0) return;
    realTransform(data + 1, n, coh);
}

void dofftJon(complexDouble* data, int coh, int channel) {
    if (data == nullptr || !validPoints(fftp)) return;
    static double scratch[2 * QUAR_MAX_POINTS];
    const int n = fftp;
    for (int i = 0; i < n; ++i) scratch[i] = scalerX * data[i].x;
    realTransform(scratch, n / 2, coh);
    const bool logScale = LOGpowerONed != 0 && coh == 0;
    for (int i = 0; i < n / 2; ++i) {
        const double v = scratch[2 * i];
        data[i].y = scratch[2 * i + 1];
        data[i].x = logScale ? (v < 0.1 ? 0.0 : 10.0 * (std::log10(v) + 1.0)) : v;
    }
    if (coh == 0) {
        static double* const kOffsets[4] = {&DCoffsetA, &DCoffsetB, &DCoffsetD, &DCoffsetE};
        if (channel >= 0 && channel <= 3) *kOffsets[channel] = data[0].x;
    }
    ACDCfilter(data, DCcutONed, setDCNumber, ACcutONed, setACNumber, SampleSpeed, fftp);
}

void ACDCfilter(complexDouble* inData, int dcCut, int dcMode, int acCut, int acMode, int rate, int points) {
    if (inData == nullptr || points <= 0) return;
    const double r = static_cast<double>(rate) / points;
    if (!(r > 0.0) || !std::isfinite(r)) return;
    // Bins at or beyond the size, or beyond the fixed arrays, are never touched.
    const int end = std::min(points, QUAR_MAX_POINTS);
    auto clear = [&](int from, int to) {
        for (int k = std::max(from, 0); k < std::min(to, end); ++k) inData[k] = {0.0, 0.0};
    };
    auto bin = [&](double hz) { return saturateInt(hz / r); };
    if (dcCut != 0) {
        static constexpr double kDcLimits[7] = {0, 0.1, 0.5, 1, 2, 3, 4};
        if (dcMode == 0) {
            clear(0, 1);
        } else if (dcMode >= 1 && dcMode <= 6) {
            clear(0, bin(kDcLimits[dcMode]));
        }
    }
    if (acCut != 0 && acMode >= 0 && acMode <= 6) {
        static constexpr double kMains[7][2] = {{49, 51}, {59, 61}, {45, 65}, {48, 52},
                                                {45, 55}, {58, 62}, {55, 65}};
        clear(bin(kMains[acMode][0]), bin(kMains[acMode][1]));
    }
}

void getAndfftA(int32_t ppoint, int coh) { channelStep(kMembers[0], ppoint, coh); }
void getAndfftB(int32_t ppoint, int coh) { channelStep(kMembers[1], ppoint, coh); }
void getAndfftD(int32_t ppoint, int coh) { channelStep(kMembers[2], ppoint, coh); }
void getAndfftE(int32_t ppoint, int coh) { channelStep(kMembers[3], ppoint, coh); }

void getARawwave(int32_t ppoint) { rawwave(kRawwaves[0], ppoint); }
void getBRawwave(int32_t ppoint) { rawwave(kRawwaves[1], ppoint); }
void getDRawwave(int32_t ppoint) { rawwave(kRawwaves[2], ppoint); }
void getERawwave(int32_t ppoint) { rawwave(kRawwaves[3], ppoint); }

}  // extern "C"
