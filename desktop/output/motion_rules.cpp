// [engine] [rule settings] [shared settings] of the motion-command rules.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/analysis/AMFFT.h"
#include "desktop/analysis/globals.h"
#include "desktop/brainstate/AM3DSpectrumGLView.h"
#include "desktop/brainstate/globals.h"
#include "desktop/output/VUdedadazeveAppController.h"
#include "desktop/output/control_values.h"
#include "desktop/output/globals.h"
#include "platform/foundation/log.h"

using platform::logf;

float FFTPeakFrequencyLZ[kPeakSamples], FFTPeakFrequencyRZ[kPeakSamples];
int FFTBetaPowerPeakDelta[kPeakSamples], FFTBetaPowerPeakDeltaR[kPeakSamples];
int PeakLoop = 0;
int okSetFFTBetaPowerPeakDelta = 0;

using namespace controlvalues;

namespace {

class AnalysisMotionSource final : public MotionSource {
  public:
    float bandPeak(int source, float lowF, float highF) override {
        return AMFFT::sharedAMFFT().peakFFTband(source, lowF, highF, 1);
    }
    void bandPeaks(int source, const float (*limits)[2], int count, float* out) override {
        AMFFT::sharedAMFFT().peakFFTbands(source, limits, count, out);
    }
    void brainStateStep(int row) override { AM3DSpectrumGLView::sharedAM3DSpectrumGLView().waven3DBSQC(row); }
    float peakFrequency(int channel) override { return (channel == 0 ? peakFFTA : peakFFTB)[0].hz.load(); }
};

std::mutex sourceMutex;
MotionSource* installedSource = nullptr;

MotionSource& source() {
    static AnalysisMotionSource analysis;
    std::lock_guard lock(sourceMutex);
    return installedSource ? *installedSource : analysis;
}

// One pass, initSL's batch reset and the peak-stability state at a time.
std::mutex& engineMutex() {
    static std::mutex m;
    return m;
}

int selectedChannel() { return kMotionRuleTable.editedRow(); }

int clampSamples(int n) { return std::clamp(n, 0, kPeakSamples - 1); }

// The nine bands of the band-peak step, in Hz.
constexpr float kBands[kMotionBands][2] = {{0.f, 1.9f},   {2.f, 3.9f},   {4.f, 7.9f},
                                           {8.f, 11.9f},  {12.f, 14.9f}, {15.f, 19.9f},
                                           {20.f, 30.9f}, {31.f, 48.9f}, {49.f, 120.f}};

void bandPeaks(MotionSource& src, int side, std::atomic<float>* const (&out)[kMotionBands]) {
    float v[kMotionBands];
    src.bandPeaks(side, kBands, kMotionBands, v);
    float m = v[0];
    for (int b = 1; b < kMotionBands; ++b)
        if (v[b] > m) m = v[b];
    for (int b = 0; b < kMotionBands; ++b) {
        float x = double(m) > 1e-6 ? v[b] / m : 0.f;
        if (x > 1.0f) x = 1.0f;
        if (!(x >= 0.0001f)) x = 0.0001f;  // NaN too
        out[b]->store(x);
    }
}

// Codes 0..10 against the measured value v, the number n and their distance d.
bool conditionHolds(int code, double v, double n, double d) {
    switch (code) {
        case 0: return v == n;
        case 1: return v != n;
        case 2: return v > n;
        case 3: return v < n;
        case 4: return v >= n;
        case 5: return v <= n;
        case 6: return d < 1;
        case 7: return d <= 1;
        case 8: return d <= 2;
        case 9: return d <= 4;
        case 10: return d <= 9;
        default: return false;
    }
}

// Distance of a value-type rule: the integer part of |V - N|.
float valueDistance(float v, float n) { return std::trunc(v > n ? v - n : n - v); }

// The integer part of a brain-state value, kept inside int.
long long countOf(float level) {
    if (!(std::fabs(level) < 2e9f)) return 0;
    return static_cast<long long>(level);
}

constexpr int kTolerances[5] = {1, 2, 3, 5, 10};  // codes 11..15

std::atomic<bool> motionDefaultsApplied{false};

void applyMotionDefaults() {
    for (int n = 0; n < kBrainStates; ++n)
        for (int c = 0; c < kMotionChannels; ++c) OptionOutputSendBSPXZ[n][c] = 0;
    applyMotionRuleDefaults(kMotionChannels);
    for (auto& r : sendCharZZ) r = 0;
}

}  // namespace

void setMotionSource(MotionSource* s) {
    std::lock_guard lock(sourceMutex);
    installedSource = s;
}

// [engine] -------------------------------------------------------------------------------

VUdedadazeveAppController& VUdedadazeveAppController::sharedVUdedadazeveAppController() {
    static VUdedadazeveAppController* shared = [] {
        auto* c = new VUdedadazeveAppController();  // lives with the process
        c->initSL();
        return c;
    }();
    return *shared;
}

VUdedadazeveAppController::VUdedadazeveAppController() : RuleRows(kMotionRuleTable) {}
VUdedadazeveAppController::~VUdedadazeveAppController() = default;

int VUdedadazeveAppController::getSerialOutputTiming() { return SerialOutTimingPXZ.load(); }

void VUdedadazeveAppController::peakDetectM(int N) {
    const int n = clampSamples(N);
    MotionSource& src = source();
    const float fL = src.peakFrequency(0), fR = src.peakFrequency(1);
    if (PeakLoop < 0 || PeakLoop >= kPeakSamples) PeakLoop = 0;
    if (fL > 13 && fL < 30) FFTPeakFrequencyLZ[PeakLoop] = fL;
    if (fR > 13 && fR < 30) FFTPeakFrequencyRZ[PeakLoop] = fR;
    ++PeakLoop;
    if (PeakLoop <= n) return;
    for (int i = 0; i + 1 < n; ++i) {
        FFTBetaPowerPeakDelta[i] =
            static_cast<int>(std::fabs(FFTPeakFrequencyLZ[i] - FFTPeakFrequencyLZ[i + 1]));
        FFTBetaPowerPeakDeltaR[i] =
            static_cast<int>(std::fabs(FFTPeakFrequencyRZ[i] - FFTPeakFrequencyRZ[i + 1]));
    }
    okSetFFTBetaPowerPeakDelta = 1;
    for (int i = 0; i <= n; ++i) FFTPeakFrequencyLZ[i] = FFTPeakFrequencyRZ[i] = 0;
    PeakLoop = 0;
}

bool VUdedadazeveAppController::peakDetectCondition(int N, int T) {
    if (okSetFFTBetaPowerPeakDelta == 0) return false;
    const int n = clampSamples(N);
    bool left = true, right = true;
    for (int i = 0; i < n; ++i) {
        left = left && FFTBetaPowerPeakDelta[i] < T;
        right = right && FFTBetaPowerPeakDeltaR[i] < T;
    }
    okSetFFTBetaPowerPeakDelta = 0;
    return left || right;
}

void VUdedadazeveAppController::needupdateSerialOutNotification() {
    std::lock_guard lock(engineMutex());
    const int S = selectedChannel();
    if (SerialOutPXZ.load() == 0 || S < 0) return;
    MotionSource& src = source();
    bandPeaks(src, 0, kBandPeaksL);
    bandPeaks(src, 1, kBandPeaksR);

    const int a = 2 * S, b = 2 * S + 1;
    // Channels past 4 name sources the analysis does not have: they read 0.
    // Several rules ask the same band of the same source: each is asked once a pass.
    struct Asked {
        int source;
        float lo, hi, value;
    };
    Asked asked[8];
    int askedCount = 0;
    auto peak = [&](float lo, float hi, int s) {
        if (s < 0 || s > 9) return 0.f;
        for (int i = 0; i < askedCount; ++i)
            if (asked[i].source == s && asked[i].lo == lo && asked[i].hi == hi) return asked[i].value;
        const float v = src.bandPeak(s, lo, hi);
        if (askedCount < 8) asked[askedCount++] = {s, lo, hi, v};
        return v;
    };
    auto on = [&](int n) { return OptionOutputSendBSPXZ[n][S].load() == 1; };
    auto number = [&](int n) { return OptionOutputSendBSPPXintZ[n][S].load(); };
    auto code = [&](int n) { return BSConditionPXZ[n][S].load(); };
    auto change = [&](int n, bool result, MotionButton motion) {
        if (int(result) == sendCharZZ[n].load()) return;
        if (result)
            pressMotion(motion, 1);
        else if (OptionOutputElsePXZ[n][S].load() == 1)
            pressMotion(motion, 0);
        sendCharZZ[n] = int(result);
    };
    auto lowBandStrongest = [] {
        for (auto* p : {&eyePeakL, &deltaPeakL, &thetaPeakL, &eyePeakR, &deltaPeakR, &thetaPeakR})
            if (p->load() == 1.0f) return true;
        return false;
    };
    // Count-type rules: the value, its distance to N and the result of code 0..21.
    auto countRule = [&](int n, float levelFirst, float levelSecond, std::atomic<float>& out1,
                         std::atomic<float>& out2) {
        const int c = code(n);
        const long long v = countOf(c <= 10 ? levelFirst : levelSecond), N = number(n);
        const long long d = N < v ? v - N : N - v;
        out1 = float(v);
        out2 = float(d);
        if (c < 0 || c > 21) return false;
        return conditionHolds(c <= 10 ? c : c - 11, double(v), double(N), double(d));
    };
    // Value-type rules with codes 0..maxCode; 11..15 the peak-stability test.
    auto valueRule = [&](int n, float v, int maxCode, std::atomic<float>& out1, std::atomic<float>& out2) {
        const int c = code(n), N = number(n);
        const float d = valueDistance(v, float(N));
        out1 = v;
        out2 = d;
        if (maxCode > 10 && c > 10) peakDetectM(N);
        if (c < 0 || c > maxCode) return false;
        if (c > 10) return peakDetectCondition(N, kTolerances[c - 11]);
        return conditionHolds(c, double(v), double(float(N)), double(d));
    };

    if (on(0)) {
        const int r = S == 0 ? 4 : S == 1 ? 5 : 0;
        src.brainStateStep(r);
        const bool result =
            countRule(0, peakSWcoherenceCount[r][0][0].level.load(),
                      peakSWcoherenceCount[r][1][0].level.load(), NumberOutFront1, NumberOutFront2);
        change(0, result, kFront);
    }
    if (on(1)) {
        const float v = peak(13, 30, a) + peak(13, 30, b);
        FFTBetaOutputZBKZ = v;
        change(1, valueRule(1, v, 15, NumberOutFront1, NumberOutFront2), kFront);
    }
    if (on(2)) {
        const int c = code(2);
        const bool low = c >= 0 && c <= 4;
        const float L = low ? peak(1, 5, a) : peak(13, 30, a);
        const float R = low ? peak(1, 5, b) : peak(13, 30, b);
        NumberOutL1 = NumberOutR1 = NumberOutLR1 = L;
        NumberOutL2 = NumberOutR2 = NumberOutLR2 = R;
        static constexpr float kMargins[5] = {0, 1, 2, 3, 5};
        int result = 2;
        if (c > 9) {
            result = 0;
        } else if (c >= 0) {
            const float m = kMargins[c % 5];
            if (R - L > m)
                result = 1;
            else if (L - R > m)
                result = 0;
        }
        if (result != sendCharZZ[2].load()) {
            const float N = float(number(2));
            if (result == 1 && R > N) pressMotion(kRight, 1);
            if (result == 0 && L > N) pressMotion(kLeft, 1);
            if (result == 2 && OptionOutputElsePXZ[2][S].load() == 1) {
                pressMotion(kRight, 0);
                pressMotion(kLeft, 0);
            }
            sendCharZZ[2] = result;
        }
    }
    struct Beta {
        int n;
        MotionButton motion;
        std::atomic<float>&out1, &out2;
    };
    for (const Beta& r :
         {Beta{3, kLeft, NumberOutL1, NumberOutL2}, Beta{4, kRight, NumberOutR1, NumberOutR2}}) {
        if (!on(r.n)) continue;
        const float v = peak(13, 30, a) + peak(13, 30, b);
        const bool result = valueRule(r.n, v, 15, r.out1, r.out2);
        if (!lowBandStrongest()) change(r.n, result, r.motion);
    }
    for (const Beta& r :
         {Beta{5, kBack, NumberOutBack1, NumberOutBack2}, Beta{6, kFly, NumberOutFly1, NumberOutFly2},
          Beta{7, kStop, NumberOutStop1, NumberOutStop2}}) {
        if (!on(r.n)) continue;
        const float v = peak(1, 8, a) + peak(1, 8, b);
        FFTEyeOutputZBKZ = v;
        change(r.n, valueRule(r.n, v, 10, r.out1, r.out2), r.motion);
    }
    if (on(8)) {
        const int h = S == 1 ? 1 : 0;
        src.brainStateStep(h);
        auto larger = [&](int state) {
            const float x = peakSWfftCount[2 * h][state][0].level.load();
            const float y = peakSWfftCount[2 * h + 1][state][0].level.load();
            return x > y ? x : y;
        };
        change(8, countRule(8, larger(6), larger(7), NumberOutFront1, NumberOutFront2), kFront);
    }
}

void VUdedadazeveAppController::initSL() {
    {
        std::lock_guard lock(engineMutex());
        // Once per process, and never over rules a file brought.
        if (openfromFileOutputPortPXZ.load() == 0 && !motionDefaultsApplied.exchange(true))
            applyMotionDefaults();
        for (int i = 0; i < kPeakSamples; ++i) {
            FFTPeakFrequencyLZ[i] = FFTPeakFrequencyRZ[i] = 0;
            FFTBetaPowerPeakDelta[i] = FFTBetaPowerPeakDeltaR[i] = 0;
        }
    }
    applySelectedChannel();
}

void VUdedadazeveAppController::applySelectedChannel() {
    const int S = selectedChannel();
    if (S >= 0)
        for (int n = 0; n < kBrainStates; ++n) setOptionOutputSendBS(n, OptionOutputSendBSPXZ[n][S]);
    setSerialOutputON(SerialOutPXZ);
    setReturnChar(setReturnCharPXZ);
    setNewLineChar(setNewLineCharPXZ);
    setpopupSerialOutputTiming(SerialOutTimingPXZ);
    setpopupBrainChannel(brainChannelPXZ);  // shows the else switches too
}

// [rule settings] ------------------------------------------------------------------------

void VUdedadazeveAppController::setOptionOutputElse(int n, int value) {
    const int S = selectedChannel();
    if (n < 0 || n >= kBrainStates || S < 0) return;
    OptionOutputElsePXZ[n][S] = value;
    show(setOptionOutputElse_[size_t(n)], value);
}
void VUdedadazeveAppController::OptionOutputElse(int n, platform::Control* sender) {
    setOptionOutputElse(n, intOf(sender));
}
int VUdedadazeveAppController::getOptionOutputElse(int n) {
    const int S = selectedChannel();
    return n >= 0 && n < kBrainStates && S >= 0 ? OptionOutputElsePXZ[n][S].load() : 0;
}

// [shared settings] ----------------------------------------------------------------------

void VUdedadazeveAppController::setSerialOutputON(int on) {
    SerialOutPXZ = on != 0 ? 1 : 0;
    show(setSerialOutputON_, SerialOutPXZ);
    logf("setSerialOutputON state %d SerialOutPXZ%d\n", SerialOutPXZ.load(), SerialOutPXZ.load());
}
void VUdedadazeveAppController::SerialOutputON(platform::Control* sender) {
    setSerialOutputON(intOf(sender));
}
int VUdedadazeveAppController::getSerialOutputON() {
    return setSerialOutputON_ ? setSerialOutputON_->state() : SerialOutPXZ.load();
}

void VUdedadazeveAppController::setpopupSerialOutputTiming(int index) {
    SerialOutTimingPXZ = index;
    select(popupSerialOutputTiming, index);
    logf("setpopupSerialOutputTiming %d\n", index);
}
void VUdedadazeveAppController::selectpopupSerialOutputTiming(platform::Control* sender) {
    setpopupSerialOutputTiming(indexOf(sender));
}

void VUdedadazeveAppController::setReturnChar(int value) {
    setReturnCharPXZ = value;
    show(setReturnChar_, value);
    logf("setReturnChar = %d \n", value);
}
void VUdedadazeveAppController::sendReturnChar(platform::Control* sender) { setReturnChar(intOf(sender)); }
int VUdedadazeveAppController::getReturnChar() { return setReturnCharPXZ.load(); }

void VUdedadazeveAppController::setNewLineChar(int value) {
    setNewLineCharPXZ = value;
    show(setNewLineChar_, value);
    logf("setNewLineChar = %d \n", value);
}
void VUdedadazeveAppController::sendNewLineChar(platform::Control* sender) { setNewLineChar(intOf(sender)); }
int VUdedadazeveAppController::getNewLineChar() { return setNewLineCharPXZ.load(); }

void VUdedadazeveAppController::setpopupBrainChannel(int channel) {
    if (channel < 0 || channel >= kMotionChannels) return;
    brainChannelPXZ = channel;
    select(popupBrainChannel, channel);
    showRuleRow(channel);
    for (int n = 0; n < kBrainStates; ++n)
        show(setOptionOutputElse_[size_t(n)], OptionOutputElsePXZ[n][channel]);
}
void VUdedadazeveAppController::selectpopupBrainChannel(platform::Control* sender) {
    setpopupBrainChannel(indexOf(sender));
}

void VUdedadazeveAppController::setSetAllOutputOFFSetup(int) {
    for (int n = 0; n < kBrainStates; ++n) setOptionOutputSendBS(n, 0);
    setSerialOutputON(0);
}
void VUdedadazeveAppController::SetAllOutputOFFSetup(platform::Control*) { setSetAllOutputOFFSetup(0); }

std::string VUdedadazeveAppController::outputCFStringFromC(const char* text) {
    if (!text) return {};
    std::string s(text);
    if (s.size() > kMaxOutputTextBytes) s.resize(kMaxOutputTextBytes);
    return s;
}
std::string VUdedadazeveAppController::outputCFStringFromNSString(const std::string& text) {
    return outputCFStringFromC(text.c_str());
}
