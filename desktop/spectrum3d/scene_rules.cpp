// The 3D waterfall scene's rules without OpenGL.
// Sections: [layout] [surfaces] [composition] [squares] [labels]
#include "desktop/spectrum3d/scene_rules.h"

#include <cmath>
#include <cstdio>
#include <iterator>

#include "desktop/acquisition/globals.h"
#include "desktop/analysis/globals.h"
#include "desktop/brainstate/globals.h"
#include "desktop/display-kit/globals.h"
#include "desktop/spectrum3d/globals.h"

namespace scene3d {

// ---- [layout] -----------------------------------------------------------------------------

int singleSlot(int shapeC) {
    static constexpr int kSlots[10] = {0, 1, 3, 4, 2, 5, 6, 7, 8, 9};
    return shapeC >= 2 && shapeC <= 11 ? kSlots[shapeC - 2] : -1;
}

bool singleLayout(int shapeC, int towBrain) { return shapeC >= 2 && shapeC <= 11 && towBrain == 0; }

int slotChannel(int slot, int shapeC, int towBrain) {
    if (singleLayout(shapeC, towBrain)) return slot == singleSlot(shapeC) ? shapeC - 2 : -1;
    static constexpr int kPair[3] = {2, 3, 5};                        // shapeC 1
    static constexpr int kFull[6] = {0, 1, 4, 6, 9, 2};               // shapeC 0, one set
    static constexpr int kFour[10] = {0, 1, 4, 2, 3, 5, 6, 7, 8, 9};  // shapeC 0, two sets
    if (shapeC == 1) return slot >= 0 && slot < 3 ? kPair[slot] : -1;
    if (shapeC != 0) return -1;
    if (towBrain != 0) return slot >= 0 && slot < 10 ? kFour[slot] : -1;
    return slot >= 0 && slot < 6 ? kFull[slot] : -1;
}

const char* sourceName(int channel) {
    static constexpr const char* kNames[10] = {
        "CH 1",          "CH 2",          "CH 3",          "CH 4",          "Coherence 1-2",
        "Coherence 3-4", "Coherence 1-3", "Coherence 2-4", "Coherence 1-4", "Coherence 2-3"};
    return channel >= 0 && channel < 10 ? kNames[channel] : "";
}

SceneLayout sceneLayout(float V, float H, float L, bool top) {
    if (top) return {2 * V, -20, 0, 0, 0, 0, 60, 0, 0, 80};
    return {V, 0, 20, L - 55, 55, H + 110, 0, 75, H + 47, 60};
}

std::size_t selectionSlots(int oneBrain, int towBrain, int shapeC, bool flatPower, int (&out)[kMaxSlots]) {
    std::size_t n = 0;
    auto add = [&](int slot) {
        if (n < kMaxSlots) out[n++] = slot;
    };
    if (singleLayout(shapeC, towBrain)) {
        add(singleSlot(shapeC));
        return n;
    }
    for (int s : {0, 1, 2}) add(s);
    if (oneBrain != 0 || towBrain == 0) {
        if (flatPower) {
            add(20);
            add(21);
        }
    } else {
        add(8);
        add(9);
    }
    if (oneBrain != 0) return n;
    for (int s : {3, 4, 5}) add(s);
    if (towBrain != 0) {
        add(6);
        add(7);
    }
    return n;
}

bool nearTopPreset(float sph, float sthet, float Xposi, float Yposi) {
    return sph >= 85 && sph <= 95 && sthet >= 40.25f && sthet <= 50.25f && Xposi >= -5 && Xposi <= 5 &&
           Yposi >= -45 && Yposi <= -35;
}

// ---- [surfaces] ---------------------------------------------------------------------------

SurfaceColor surfaceColor(int s, int textureMode, float h, int column, int columns, int towBrain, int shapeC,
                          int Coherencehigh) {
    if (textureMode != 0 && textureMode != 1) return {};
    const float g = Coherencehigh == 1 ? 20.0f : 40.0f;
    const bool T = towBrain != 0, S = shapeC != 0;
    enum { A, B } level = A;
    float k = 10.0f;
    switch (s) {
        case 0:
        case 20: level = (shapeC == 6 || shapeC == 7) ? B : A; break;
        case 1:
        case 21: break;
        case 2: k = g, level = B; break;
        case 3:
        case 4:
            if (!T) level = B, k = S ? 10.0f : g;
            break;
        case 5:
            k = (T == S) ? 10.0f : g;
            level = T ? B : A;
            break;
        case 6:
        case 7:
        case 8:
        case 9: k = g, level = T ? B : A; break;
        case 10:
        case 11:
        case 13:
        case 14: break;
        case 12: level = B; break;
        case 15:
        case 16:
        case 17:
        case 18:
        case 19: level = T ? B : A; break;
        default: return {};
    }
    if (textureMode == 0) return {SurfaceColor::Ramp, whole(ColorOffsetBSMixSliderX + k * h), 0};
    const int entry = whole(ColorGainBSMixSliderX * static_cast<float>(columns - 1 - column));
    const int l = level == A ? 100 - whole(10.0f * h) : whole(20.0f * h);
    return {SurfaceColor::Blend, entry, l};
}

// ---- [composition] ------------------------------------------------------------------------

std::size_t sourceElements(int channel, const int* flags, int Coherencehigh,
                           FlatElement (&out)[scene2d::kMaxElements]) {
    if (isCoherenceChannel(channel)) {
        // The 2D coherence list, with the power labels of the low scale on both scales.
        constexpr int kCoherenceSource = 2;
        const std::size_t n = scene2d::sourceElements(kCoherenceSource, 0, flags, Coherencehigh, out);
        for (std::size_t i = 0; i < n; ++i)
            if (out[i].kind == 22) out[i].kind = 21;
        return n;
    }
    std::size_t n = 0;
    auto add = [&](int kind, float height) {
        if (n < scene2d::kMaxElements) out[n++] = {kind, height};
    };
    auto on = [flags](int column) { return flags[column] != 0; };
    if (on(scene2d::kFrequencyLine)) add(5, 0);
    if (on(scene2d::kFrequencyLabel)) add(15, 0);
    if (on(scene2d::kFrequencyLine)) {
        add(6, 10);
        add(6, 20);
    }
    const int minor = on(scene2d::kWideMinorLine) ? 14 : 4;
    if (on(scene2d::kTimeLine))
        for (int level = 0; level <= 20; level += 2)
            add(level % 10 == 0 ? 3 : minor, static_cast<float>(level));
    if (on(scene2d::kTimeLabel)) add(13, 21);
    if (on(scene2d::kTimeCube))
        for (int level = 0; level <= 20; level += 2)
            add(level % 10 == 0 ? 23 : 24, static_cast<float>(level));
    if (on(scene2d::kPowerLabel)) add(11, 10);
    return n;
}

std::size_t sourceFloors(int channel, const int* flags, float peakPower, FlatElement (&out)[3]) {
    if (channel < 0 || channel > 3) return 0;
    std::size_t n = 0;
    if (flags[scene2d::kPeakFloor]) out[n++] = {1, peakPower};
    if (flags[scene2d::kFloor5]) out[n++] = {1, 5};
    if (flags[scene2d::kFloor10]) out[n++] = {1, 10};
    return n;
}

float companionMarkSize(int size) { return peakMarkSize(size, 1.0f); }

float peakMarkSize(int size, float previous) {
    switch (size) {
        case 0:
        case 3:
        case 4: return 2.0f;
        case 1: return 1.5f;
        case 2: return 1.0f;
        default: return previous;
    }
}

int firstMarkedRow(int shapeC) { return shapeC == 0 || shapeC == 1 ? 1 : 0; }

void flashBookkeeping(int channel) {
    auto setAll = [](int row) {
        for (int n = 0; n < bsw::States; ++n) brainSWX[row][bsw::BrainSWdisplayMode + n].setI(1);
    };
    if (isBrainSWRow(channel) && channel == BrainCHXX) {
        setAll(channel);
        if (BSCHXX >= 0 && BSCHXX < bsw::States) brainSWX[channel][bsw::BrainSWdisplayMode + BSCHXX].setI(2);
    }
    if (OffFlashBS != 0 && isBrainSWRow(BrainCHXX)) {
        setAll(BrainCHXX);
        OffFlashBS = 0;
        // The off request ends the flash until the next on request.
        BrainCHXX = 10;
    }
}

// ---- [squares] ----------------------------------------------------------------------------

int epochDepth(int epoch) {
    static constexpr int kDepth[12] = {64, 60, 56, 48, 40, 32, 24, 16, 8, 4, 2, 1};
    return epoch >= 0 && epoch < 12 ? kDepth[epoch] : 64;
}

Square squareOf(int channel, int n, int startFrequency) {
    Square q;
    if (!isBrainSWRow(channel) || n < 0 || n >= bsw::States) return q;
    const auto& words = brainSWX[channel];
    const float F =
        static_cast<float>(fftp.load() / 128) / (static_cast<float>(SampleSpeed.load()) / 2.0f / 64.0f);
    if (!std::isfinite(F) || F <= 0.0f) return q;
    const float lowHz = words[bsw::FLX + n].f(), highHz = words[bsw::FHX + n].f();
    const float x1 = (lowHz - static_cast<float>(startFrequency) / F) * F;
    const float x2 = (highHz - static_cast<float>(startFrequency) / F) * F;
    const int show = words[bsw::BrainSWdisplayMode + n].i();
    if (!(show > 0 && x1 >= 0.0f)) return q;
    q.shown = true;
    q.flash = show == 2 ? 2 : 0;
    q.epoch = words[bsw::BrainSWCMode + n].i();
    const float g =
        isCoherenceChannel(channel) ? 0.5f : displayGainX[channel].load(std::memory_order_relaxed);
    q.a1 = words[bsw::PLX + n].f() * g;
    q.a2 = words[bsw::PHX + n].f() * g;
    if (fftp512Band.load() != 0) {
        q.f1 = frequencyAjustForDisplay(static_cast<float>(covFFT512BandFtoN(lowHz)));
        q.f2 = frequencyAjustForDisplay(static_cast<float>(covFFT512BandFtoN(highHz)));
    } else {
        q.f1 = frequencyAjustForDisplay(x1);
        q.f2 = frequencyAjustForDisplay(x2);
    }
    return q;
}

void boxFaces(int epoch, float f1, float f2, float a1, float a2, Face (&out)[4]) {
    const auto w = static_cast<float>(epochDepth(epoch));
    const float y1 = 64.0f - f2, y2 = 64.0f - f1;
    out[0] = {1, 0, y1, w, y2 - y1, a2};
    out[1] = {1, 0, y1, w, y2 - y1, a1};
    out[2] = {0, 0, a1, w, a2 - a1, y1};
    out[3] = {0, 0, a1, w, a2 - a1, y2};
}

// ---- [labels] -----------------------------------------------------------------------------

void relativeTimeText(int newest, int stamp, int sampleSpeed, char* out, std::size_t size) {
    const int S = sampleSpeed > 0 ? sampleSpeed : 1;
    const long long diff = static_cast<long long>(newest) - stamp;
    const int age = diff < 0 ? 0 : static_cast<int>(diff > 2147483647LL ? 2147483647LL : diff);
    const int seconds = age / S;
    int millis = static_cast<int>(static_cast<long long>(age - S * seconds) * 1000 / S);
    if (millis < 0) millis = 0;
    const int hours = seconds / 3600, minutes = (seconds % 3600) / 60, secs = seconds % 60;
    if (hours > 0)
        std::snprintf(out, size, "%02d:%02d:%02d.%03d", -hours, minutes, secs, millis);
    else if (minutes > 0)
        std::snprintf(out, size, "%02d:%02d.%03d", -minutes, secs, millis);
    else
        std::snprintf(out, size, "%02d.%03d", -secs, millis);
}

const char* sphereLabel(int kind) {
    static constexpr const char* kTexts[10] = {"Left CH 1",
                                               "Right CH 2",
                                               "Left CH 3",
                                               "Right CH 4",
                                               "Coherence CH 1 & CH 2",
                                               "Coherence CH 3 & CH 4",
                                               "Coherence CH 1 & CH 3",
                                               "Coherence CH 2 & CH 4",
                                               "Coherence CH 1 & CH 4",
                                               "Coherence CH 2 & CH 3"};
    return kind >= 0 && kind < 10 ? kTexts[kind] : nullptr;
}

bool powerNumberText(int channel, int level, int angles, char* out, std::size_t size) {
    return scene2d::powerNumberText(channel > 3 ? 2 : channel, level, angles, out, size);
}

}  // namespace scene3d

float frequencyAjustForDisplay(float x) {
    if (fftp512Band.load() != 0) return x > 1 ? x + 1 : x;
    switch (fftp.load()) {
        case 128: return x > 1 && x < 50 ? x + 1 : x;
        case 256:
        case 1024: return x > 1 ? x + 1 : x;
        case 512:
            if (x > 1 && x <= 3) return x + 1;
            return x > 10 ? x + 2 : x;
        case 2048: return x > 1 && x < 20 ? x + 2 : x;
        case 4096:
        case 8192:
        case 16384:
        case 32768:
        case 65536: return x > 1 && x < 20 ? x + 1 : x;
        default: return 0;
    }
}
