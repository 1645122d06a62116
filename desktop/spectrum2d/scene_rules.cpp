// The 2D waterfall scene's rules without OpenGL.
// Sections: [sources] [scene pass] [composition] [level panel] [rulers and labels] [keys]
#include "desktop/spectrum2d/scene_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "desktop/acquisition/globals.h"
#include "desktop/analysis/globals.h"
#include "desktop/display-kit/globals.h"
#include "desktop/spectrum2d/globals.h"

namespace scene2d {

int whole(double v) {
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::clamp(v, -1.0e9, 1.0e9));
}

// ---- [sources] ----------------------------------------------------------------------------

namespace {
constexpr SourceInfo kSourceInfo[] = {
    {false, 0, 0, 0}, {false, 1, 1, 1}, {true, 0, -1, 4}, {false, 3, 2, 2}, {false, 4, 3, 3},
    {true, 1, -1, 5}, {true, 2, -1, 6}, {true, 3, -1, 7}, {true, 5, -1, 8}, {true, 4, -1, 9},
};
static_assert(std::size(kSourceInfo) == kSources);

constexpr Selection kSelections[] = {
    {0, 1}, {3, 4}, {0, -1}, {1, -1}, {3, -1}, {4, -1}, {2, -1}, {5, -1}, {6, -1}, {7, -1}, {8, -1}, {9, -1},
};
static_assert(std::size(kSelections) == 12);
}  // namespace

Selection selectionSources(int oneBrain) {
    return oneBrain >= 1 && oneBrain <= 12 ? kSelections[oneBrain - 1] : Selection{};
}

const SourceInfo& sourceInfo(int source) { return kSourceInfo[std::clamp(source, 0, kSources - 1)]; }

SourceRow sourceRow(int source, int towBrain) {
    const int channel = sourceInfo(source).channel;
    if (towBrain == 1 && channel <= 3) return {channel / 2, channel};
    return {channel + 2, channel};
}

// ---- [scene pass] -------------------------------------------------------------------------

GateRule historyGate(bool recording, int ploopNow, int lastMark, int paceSamples, bool linkOpen,
                     bool paused) {
    if (!recording) return {!paused, false};
    if (ploopNow - lastMark < paceSamples) return {};
    return {linkOpen && !paused, true};
}

int meshCentre(int columns) { return (columns + 1) / 2 - 1; }

bool stereoEye(int firstOne, int eyeDistance, float& eyeX) {
    if (firstOne != 0 && firstOne != 1) return false;
    const float half = static_cast<float>(eyeDistance) / 2.0f;
    eyeX = firstOne == 1 ? -half : half;
    return true;
}

bool cameraPreset(int preset, bool pair, bool reset, CameraPreset& out) {
    static constexpr CameraPreset kPair[4] = {{90, 0, -2, -19, 136.75f},
                                              {90, 44.5f, -2, -3, 123.75f},
                                              {60.25f, 52.25f, -6, 6, 106.75f},
                                              {122.25f, 52.75f, 8, 4, 110.75f}};
    static constexpr CameraPreset kSingle[4] = {{90, 0, -2, -32, 126.75f},
                                                {90, 56.25f, 2, -2, 80.75f},
                                                {60.25f, 52.25f, 2, 6, 78.75f},
                                                {123, 51.75f, -2, 6, 78.75f}};
    if (preset < 0 || preset > 3) return false;
    out = pair ? kPair[preset] : kSingle[preset];
    if (reset && preset == 0) out.x = -0.0f;
    if (reset && pair && preset == 1) out.depth = 115.75f;
    return true;
}

// ---- [composition] ------------------------------------------------------------------------

namespace {
class ElementList {
  public:
    ElementList(FlatElement* out, std::size_t capacity) : out_(out), capacity_(capacity) {}
    void add(int kind, float height) {
        if (n_ < capacity_) out_[n_++] = {kind, height};
    }
    std::size_t size() const { return n_; }

  private:
    FlatElement* out_;
    std::size_t capacity_, n_ = 0;
};
}  // namespace

std::size_t sourceElements(int source, int towBrain, const int* flags, int Coherencehigh,
                           FlatElement (&out)[kMaxElements]) {
    ElementList list(out, kMaxElements);
    auto on = [flags](int column) { return flags[column] != 0; };
    auto minor = [&] { return on(kWideMinorLine) ? 14 : 4; };
    if (!sourceInfo(source).coherence) {
        // Levels 0..20: major frames and large cubes every 10, minor ones every 2.
        if (on(kTimeLine))
            for (int level = 0; level <= 20; level += 2) list.add(level % 10 == 0 ? 3 : minor(), level);
        if (on(kTimeLabel)) {
            const bool left = source == 0 || source == 3;
            list.add(towBrain == 1 ? (left ? 213 : 113) : 13, 21);
        }
        if (on(kTimeCube))
            for (int level = 0; level <= 20; level += 2) list.add(level % 10 == 0 ? 23 : 24, level);
        if (on(kFrequencyLine)) list.add(5, 0);
        if (on(kFrequencyLabel)) list.add(15, 0);
        if (on(kFrequencyLine)) {
            list.add(6, 10);
            list.add(6, 20);
        }
        return list.size();
    }
    // Coherence: 0..5 on the low scale, 0..10 on the high one, a frame every quarter.
    const bool high = Coherencehigh != 0;
    const float quarter = high ? 2.5f : 1.25f;
    if (on(kTimeLine))
        for (int q = 0; q <= 4; ++q) list.add(q % 2 == 0 ? 3 : minor(), quarter * q);
    if (on(kTimeCube))
        for (int q = 0; q <= 4; ++q) list.add(q % 2 == 0 ? 123 : 124, quarter * q);
    if (on(kTimeLabel)) list.add(13, high ? 12.0f : 6.0f);
    if (on(kFrequencyLine)) list.add(5, 0);
    if (on(kFrequencyLabel)) list.add(15, 0);
    if (on(kFrequencyLine)) {
        list.add(6, high ? 10.0f : 2.5f);
        list.add(6, 5);
    }
    if (on(kPowerLabel)) list.add(high ? 22 : 21, 10);
    return list.size();
}

std::size_t sourceFloors(int source, int /*towBrain*/, const int* flags, float peakPower,
                         FlatElement (&out)[4]) {
    if (sourceInfo(source).coherence) return 0;
    ElementList list(out, 4);
    if (flags[kPeakFloor]) list.add(1, peakPower);
    if (flags[kFloor5]) list.add(1, 5);
    if (flags[kFloor10]) list.add(1, 10);
    if (flags[kPowerLabel]) list.add(11, 10);
    return list.size();
}

bool peakMarkY(int startFrequency, int bin, float power, float& y, int columns) {
    y = static_cast<float>(startFrequency + (static_cast<double>(columns - 1) - bin));
    return power > 0.2f && y > -1.0f && y <= static_cast<float>(columns);
}

float peakMarkSize(int peakSize) { return peakSize == 1 ? 1.5f : (peakSize == 2 ? 1.0f : 2.0f); }

int markPalette(int textureMode, int PColor, int FColor) {
    const int m = textureMode == 0 ? PColor + 1 : (textureMode == 1 ? FColor + 1 : 0);
    return m == 6 ? 1 : m;
}

bool bandLinesShown(int startFrequency, int bandMode, int sampleSpeed, int points) {
    if (startFrequency != 0) return false;
    if (bandMode != 0) return true;
    for (int rate = 120, size = 256; rate <= 1920; rate *= 2, size *= 2)
        if (sampleSpeed == rate && points == size) return true;
    return false;
}

// ---- [level panel] ------------------------------------------------------------------------

namespace {
// Eye, Delta, Theta, Alpha, BetaL, BetaM, BetaH, Gamma.
constexpr BandStrip kStrips[2][kBandStrips] = {
    {{0, 1, 0, 1, true},
     {1, 4, 1.5f, 1.5f, true},
     {4, 8, 3.5f, 3.5f, true},
     {8, 12.5f, 7.5f, 4.2f, true},
     {12.5f, 15, 12.5f, 2.5f, true},
     {15, 20.5f, 15.5f, 4.5f, true},
     {20.5f, 28, 20.5f, 5.6f, true},
     {28, 40, 27, 2, true}},
    {{0, 1, 0, 4, true},
     {1, 4, 4.5f, 3.7f, true},
     {4, 8, 8.7f, 3.8f, true},
     {8, 12.5f, 13.1f, 4.4f, true},
     {12.5f, 18, 18, 2.2f, true},
     {0, 0, 0, 0, false},
     {18, 28, 20.5f, 2, true},
     {28, 40, 23, 4, true}},
};

// More than 2 x fftp samples recorded past the start.
bool averaging(int fftPoints) { return ploop.load() - ploopStart.load() > 2 * fftPoints; }
}  // namespace

const BandStrip& bandStrip(int code, bool bandMode) {
    return kStrips[bandMode ? 1 : 0][std::clamp(code, 0, kBandStrips - 1)];
}

bool stripHolds(int code, bool bandMode, float hz) {
    if (code < 0 || code >= kBandStrips) return false;
    const BandStrip& s = bandStrip(code, bandMode);
    if (!s.shown) return false;
    return code == 0 ? (hz >= s.low && hz <= s.high) : (hz > s.low && hz <= s.high);
}

int peakBandOf(float hz, bool bandMode) {
    int band = 0;
    for (int code = 0; code < kBandStrips; ++code)
        if (stripHolds(code, bandMode, hz)) band = code;
    if (hz > 45.0f && hz <= 65.0f) band = 8;
    return band;
}

void levelBar(int row, float power, double& y, double& height) {
    // Every row scales its bar by the strongest peak: left channels grow up from -4.5,
    // right channels hang down to 68.5.
    const double v = static_cast<double>(power);
    if (row % 2 == 0) {
        y = -4.5;
        height = 40.0 * v / 100.0;
    } else {
        y = 68.0 - 0.4 * v;
        height = 0.5 + 0.4 * v;
    }
}

Averages eegAverages() { return {&countloop[0][0], &peakAmpTotal[0][0], 64, fftp.load()}; }

double averagedValue(const Averages& a, int row, int band, double v) {
    if (row < 0 || row > 3 || band < 0 || band > 63 || !averaging(a.fftPoints)) return v;
    int& count = a.count[row * a.stride + band];
    double& total = a.total[row * a.stride + band];
    if (setPauseX.load() == 0) {
        ++count;
        total += v;
    }
    return count != 0 ? total / count : v;
}
double averagedValue(int row, int band, double v) { return averagedValue(eegAverages(), row, band, v); }

void resetAveragesIfEarly(const Averages& a, int mode) {
    if (mode != 2 && mode != 3) return;
    if (ploop.load() - ploopStart.load() >= 2 * a.fftPoints) return;
    for (int row = 0; row < 4; ++row)
        for (int band = 0; band < 64; ++band) {
            a.count[row * a.stride + band] = 0;
            a.total[row * a.stride + band] = 0.0;
        }
}
void resetAveragesIfEarly(int mode) { resetAveragesIfEarly(eegAverages(), mode); }

// ---- [rulers and labels] ------------------------------------------------------------------

float binsPerHz(int points, int sampleSpeed, int columns) {
    const float width = static_cast<float>(sampleSpeed) / 2.0f / static_cast<float>(columns);
    if (width <= 0.0f) return 0.0f;
    return static_cast<float>(static_cast<double>(points / 128) / width);
}

float labelSpacing(int selection, int viewWidth) {
    const float spacing = selection <= 1 ? 6.0f : 4.0f;
    return viewWidth < 700 ? 2.0f * spacing : spacing;
}

namespace {
constexpr int kBandMarkHz[] = {2, 4, 8, 12, 15, 20, 30, 40, 60};
}  // namespace

std::size_t rulerMarks(int points, int bandMode, int startFrequency, int (&out)[kMaxRulerMarks]) {
    return rulerMarks(points, bandMode, startFrequency, out, SampleSpeed.load(), 64);
}

std::size_t rulerMarks(int points, int bandMode, int startFrequency, int (&out)[kMaxRulerMarks],
                       int sampleSpeed, int columns) {
    std::size_t n = 0;
    out[n++] = 64;
    if (bandMode != 0) {
        for (int hz : kBandMarkHz) out[n++] = (hz < 20 ? 63 : 64) - covFFT512BandFtoN(hz);
        return n;
    }
    const float l = binsPerHz(points, sampleSpeed, columns);
    auto add = [&](int y) {
        if (y >= 0 && y <= 64) out[n++] = y;
    };
    for (int hz : kBandMarkHz) add((hz == 12 ? 62 : 63) - whole(static_cast<float>(hz) * l) + startFrequency);
    static constexpr int kHighHz[] = {90,  120, 180, 240, 300, 360, 420, 480,
                                      540, 600, 660, 720, 780, 840, 900, 960};
    for (int hz : kHighHz)
        add(whole(startFrequency + 64.0 - static_cast<double>(static_cast<float>(hz) * l)));
    out[n++] = 0;
    return n;
}

std::size_t frequencyLabels(int points, int bandMode, int startFrequency, LabelOffer (&out)[kMaxLabels],
                            int label1Hz) {
    std::size_t n = 0;
    auto offer = [&](int kind, int point) {
        if (point >= 0 && n < kMaxLabels) out[n++] = {kind, point};
    };
    if (bandMode != 0) {
        offer(0, 64);
        for (int k = 1; k <= 9; ++k) offer(k, 64 - covFFT512BandFtoN(kBandMarkHz[k - 1]));
        return n;
    }
    const float r = binsPerHz(points, SampleSpeed.load());
    offer(0, 64 + startFrequency);
    struct Label {
        int kind, hz, d;
    };
    static constexpr Label kLabels[] = {
        {1, 1, 1},    {2, 4, 1},    {3, 8, 1},    {4, 12, 2},   {5, 15, 1},   {6, 20, 1},   {7, 29, 1},
        {8, 40, 1},   {50, 60, 0},  {66, 90, 0},  {51, 120, 0}, {52, 180, 0}, {53, 240, 0}, {54, 300, 0},
        {55, 360, 0}, {56, 420, 0}, {57, 480, 0}, {58, 540, 0}, {59, 600, 0}, {60, 660, 0}, {61, 720, 0},
        {62, 780, 0}, {63, 840, 0}, {64, 900, 0}, {65, 960, 0},
    };
    for (const Label& l : kLabels) {
        const int hz = l.kind == 1 ? label1Hz : l.hz;
        offer(l.kind, 64 - whole(static_cast<float>(hz) * r) - l.d + startFrequency);
    }
    offer(9, 0);
    return n;
}

bool labelPasses(float last, float spacing, int kind, int point, int startFrequency) {
    if (last >= static_cast<float>(point) + spacing) return true;
    return kind == 9 || (kind == 1 && startFrequency == 0 && SampleSpeed.load() == 120);
}

void timeStampText(int t, int rate, char* out, std::size_t size) {
    if (rate <= 0) rate = 1;
    const int seconds = t / rate;
    int millis = (t - rate * seconds) * 1000 / rate;
    if (millis < 0) millis = 0;
    const int hours = seconds / 3600;
    const int minutes = (seconds % 3600) / 60;
    const int secs = seconds % 3600 - 60 * minutes;
    std::snprintf(out, size, "%02d:%02d:%02d.%03d", hours, minutes, secs, millis);
}

float channelGain(int channel) {
    return displayGainX[std::clamp(channel, 0, 3)].load(std::memory_order_relaxed);
}

namespace {
// n / gain, whose integer part a linear scale shows; a gain of 0 shows 0.
double perGain(double n, float gain) { return gain != 0.0f ? n / gain : 0.0; }
}  // namespace

bool powerNumberText(int channel, int level, int angles, char* out, std::size_t size) {
    if (level < 0 || level > 2) return false;
    if (angles != 0) {
        static constexpr const char* kAngles[3] = {"90 degree", "60 degree", "0 degree"};
        std::snprintf(out, size, "%s", kAngles[level]);
        return true;
    }
    const float g = channelGain(channel);
    if (LOGpowerONed != 0) {
        static constexpr double kLog[3] = {0.1, 1.0, 10.0};
        std::snprintf(out, size, "%04f microV", perGain(kLog[level], g));
    } else {
        static constexpr double kLinear[3] = {0.0, 10.0, 20.0};
        std::snprintf(out, size, "%d microV", whole(perGain(kLinear[level], g)));
    }
    return true;
}

bool legendText(int kind, int channel, char* out, std::size_t size) {
    const bool bands = fftp512Band.load() != 0;
    const char* text = nullptr;
    switch (kind) {
        case 0: text = "Eye 0..1Hz"; break;
        case 1: text = "Delta 2..3Hz"; break;
        case 2: text = "Theta 4..7Hz"; break;
        case 3: text = "Alpha 8..12 Hz"; break;
        case 4: text = bands ? "BetaL 13..19Hz" : "BetaL 13..15Hz"; break;
        case 5: text = "BetaM 16..20Hz"; break;
        case 6: text = bands ? "BetaH 20..28Hz" : "BetaH 21..28Hz"; break;
        case 7: text = "Gamma 29..40Hz"; break;
        case 8: text = "ACnoise 50..60Hz"; break;
        case 10:
        case 11: {
            const float g = channelGain(channel);
            if (LOGpowerONed != 0)
                std::snprintf(out, size, "%f microV", perGain(kind == 10 ? 1.0 : 10.0, g));
            else
                std::snprintf(out, size, "%d microV", whole(perGain(kind == 10 ? 10.0 : 20.0, g)));
            return true;
        }
        case 12: text = "60 degree"; break;
        case 13: text = "0 degree"; break;
        case 20: text = "CH 1 L <Real time> CH 2 R"; break;
        case 21: text = "CH 3 L <Real time> CH 4 R"; break;
        case 22: text = "CH 1 L <Relative> CH 2 R"; break;
        case 23: text = "CH 3 L <Relative> CH 4 R"; break;
        case 24: text = "CH 1 L <Average> CH 2 R"; break;
        case 25: text = "CH 3 L <Average> CH 4 R"; break;
        case 26: text = "CH 1 L <Average %> CH 2 R"; break;
        case 27: text = "CH 3 L <Average %> CH 4 R"; break;
        default: return false;
    }
    std::snprintf(out, size, "%s", text);
    return true;
}

}  // namespace scene2d

// ---- [keys] -------------------------------------------------------------------------------

namespace scene2d {

int keyCharacter(int keyCode, bool shifted) {
    // Characters of the Mac virtual key codes 0..92 on the US layout, without and with shift.
    static constexpr char kPlain[93] = {
        'a', 's',  'd', 'f', 'h',  'g', 'z', 'x', 'c', 'v', 0,   'b', 'q', 'w', 'e', 'r', 'y', 't',  '1',
        '2', '3',  '4', '6', '5',  '=', '9', '7', '-', '8', '0', ']', 'o', 'u', '[', 'i', 'p', '\n', 'l',
        'j', '\'', 'k', ';', '\\', ',', '/', 'n', 'm', '.', 0,   ' ', 0,   0,   0,   0,   0,   0,    0,
        0,   0,    0,   0,   0,    0,   0,   0,   0,   0,   '*', 0,   '+', 0,   0,   0,   0,   0,    '/',
        0,   0,    '-', 0,   0,    '=', '0', '1', '2', '3', '4', '5', '6', '7', 0,   '8', '9'};
    static constexpr char kShifted[50] = {'A', 'S', 'D', 'F', 'H', 'G', 'Z', 'X', 'C', 'V', 0,   'B', 'Q',
                                          'W', 'E', 'R', 'Y', 'T', '!', '@', '#', '$', '^', '%', '+', '(',
                                          '&', '_', '*', ')', '}', 'O', 'U', '{', 'I', 'P', 0,   'L', 'J',
                                          '"', 'K', ':', '|', '<', '?', 'N', 'M', '>', 0,   ' '};
    if (!shifted) return keyCode >= 0 && keyCode <= 92 ? static_cast<unsigned char>(kPlain[keyCode]) : 0;
    return keyCode >= 0 && keyCode <= 49 ? static_cast<unsigned char>(kShifted[keyCode]) : 0;
}

}  // namespace scene2d

int convertIntToASCII(int code) {
    if (code >= 0 && code <= 92) return scene2d::keyCharacter(code, false);
    if (code >= 1000 && code <= 1049) return scene2d::keyCharacter(code - 1000, true);
    return 0;
}
