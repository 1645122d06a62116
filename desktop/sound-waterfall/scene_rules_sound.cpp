// The sound waterfall's drawing rules without OpenGL.
#include "desktop/sound-waterfall/scene_rules_sound.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "desktop/analysis/globals.h"
#include "desktop/analysis/sound_gain.h"
#include "desktop/display-kit/globals.h"
#include "desktop/display-kit/window_edition.h"
#include "desktop/sound-waterfall/AM2DSpectrumSound.h"
#include "desktop/sound-waterfall/globals.h"
#include "desktop/spectrum2d/scene_rules.h"

namespace soundscene {

using scene2d::whole;

int drawnColumns() { return std::clamp(gridZSound.load(), 1, 128); }

bool pairDistances(int selection, int columns, float& first, float& second) {
    if (selection == 2 || (selection == 1 && columns == 64)) {
        first = 34;
        second = -40;
        return true;
    }
    if (selection == 1 && columns == 128) {
        first = 64;
        second = -70;
        return true;
    }
    return false;
}

float markSizeOfCode(int code) {
    switch (code) {
        case 0:
        case 3:
        case 4: return 2.0f;
        case 1: return 1.5f;
        default: return 1.0f;
    }
}

float markSize() {
    const int code = setPeakSizeXSound >= 0 && setPeakSizeXSound <= 4 ? setPeakSizeXSound : setPeakWFSizeXZSound;
    return markSizeOfCode(code);
}

bool legendText(int kind, int source, char* out, std::size_t size) {
    const bool bands = fftp512BandSound.load() != 0;
    const char* text = nullptr;
    switch (kind) {
        case 0: text = "0..368Hz"; break;
        case 1: text = "735..1103Hz"; break;
        case 2: text = "1470..2573Hz"; break;
        case 3: text = "2940..4410Hz"; break;
        case 4: text = bands ? "4778..6983Hz" : "4778..5513Hz"; break;
        case 5: text = "5880..7350Hz"; break;
        case 6: text = bands ? "7350..10290Hz" : "7718..10290Hz"; break;
        case 7: text = "10658..14700Hz"; break;
        case 8: text = "18375..22050Hz"; break;
        case 10:
        case 11: {
            int n = kind == 10 ? 1 : 10;
            if (LOGpowerONed == 0) {
                const float g = displayGainXSound[std::clamp(source, 0, 3)].load(std::memory_order_relaxed);
                n = g != 0.0f ? whole((kind == 10 ? 10.0 : 20.0) / static_cast<double>(g)) : 0;
            }
            std::snprintf(out, size, "%d V", n);
            return true;
        }
        // The degree captions and the pair captions read as the 2D waterfall's.
        case 12:
        case 13:
        case 20:
        case 21:
        case 22:
        case 23:
        case 24:
        case 25:
        case 26:
        case 27: return scene2d::legendText(kind, source, out, size);
        default: return false;
    }
    std::snprintf(out, size, "%s", text);
    return true;
}

double gainDivisor(int gainIndex) { return validSoundGainStep(gainIndex) ? 10.0 * soundGainOfStep(gainIndex) : 1.0; }

bool powerNumberText(int source, int step, int degree, int logFlag, char* out, std::size_t size) {
    if (step < 0 || step > 2) return false;
    if (degree == 1) {
        static constexpr const char* kDegrees[3] = {"90 degree", "60 degree", "0 degree"};
        std::snprintf(out, size, "%s", kDegrees[step]);
        return true;
    }
    if (source != 0 && source != 1) return false;
    const int g = setGain1NumberSound;
    if (logFlag == 0) {
        std::snprintf(out, size, "%03.*f m V", windowEdition().soundLevelDecimals, 100.0 * step / gainDivisor(g));
        return true;
    }
    if (logFlag != 1 || !validSoundGainStep(g)) return false;
    // As many decimals as the value needs: a plain decimal without trailing zeros.
    char number[32];
    std::snprintf(number, sizeof number, "%.9f", 0.01 * std::pow(100.0, step) / gainDivisor(g));
    char* end = number + std::strlen(number);
    while (end > number && end[-1] == '0') *--end = 0;
    if (end > number && end[-1] == '.') *--end = 0;
    std::snprintf(out, size, "%s m V", number);
    return true;
}

EdgeLabels edgeLabels(int columns, int tlongE, int rate, float startHz, int width) {
    EdgeLabels r;
    if (columns != 64 && columns != 128) return r;
    const float g = static_cast<float>(columns) / 8.0f;
    const float x = columns == 64 ? -4.0f : -5.0f;
    auto add = [&](float ly, float lx, const char* text) {
        EdgeLabel& l = r.labels[r.count++];
        l.x = lx;
        l.y = ly;
        std::snprintf(l.text, sizeof l.text, "%s", text);
    };
    if (columns == 64 && tlongE == 0) {
        static constexpr const char* kFixed[9] = {"22048 Hz", "13089", "7923", "4391", "3013",
                                                  "1892",     "1205",  "603",  "0"};
        for (int k = 0; k <= 8; ++k) add(static_cast<float>(k) * g, x, kFixed[k]);
        return r;
    }
    if (columns == 64 && tlongE < 0) return r;
    const auto sr = static_cast<float>(rate);
    float step = 0;
    if (columns == 64) {
        if (tlongE <= 9) step = sr / std::pow(2.0f, static_cast<float>(tlongE + 3));
        if (tlongE == 1) {
            r.resetStart = true;
            startHz = 0;
        }
    } else if (tlongE >= 0 && tlongE <= 2) {
        step = sr / 16.0f;
    } else if (tlongE >= 3 && tlongE <= 9) {
        step = sr / std::pow(2.0f, static_cast<float>(tlongE + 2));
    }
    for (int k = 0; k <= 8; ++k) {
        const float hz = startHz + static_cast<float>(8 - k) * step;
        char text[24];
        if (width < 1200)
            std::snprintf(text, sizeof text, "%d", whole(hz));
        else
            std::snprintf(text, sizeof text, "%5.2f", static_cast<double>(hz));
        add(static_cast<float>(k) * g, x, text);
    }
    add(0, columns == 64 ? x - 1.5f : x - 3.0f, "Hz");
    return r;
}

int noteOfFrequency(double hz) {
    if (!(hz > 0.0) || !std::isfinite(hz)) return 0;
    // Finite and positive, the note is within a few thousand of 69.
    return static_cast<int>(std::round(12.0 * std::log2(hz / 440.0))) + 69;
}

bool peakLabelText(int mode, int p, int channel, char* out, std::size_t size) {
    if (mode < 1 || mode > 3) return false;
    const int slot = std::clamp(channel, 0, 7);
    int notes[4];
    float hz[4];
    bool blank = false;
    for (int r = 0; r < 4; ++r) {
        hz[r] = PeakfftPowerSound[slot][std::clamp(4 * p + r, 0, 127)][0].hz;
        notes[r] = noteOfFrequency(static_cast<double>(hz[r]));
        if (notes[r] < 1 || (mode == 2 && notes[r] > 127)) blank = true;
    }
    if (blank) {
        std::snprintf(out, size, "  ");
    } else if (mode == 1) {
        std::snprintf(out, size, "%d:%d:%d:%d", notes[0], notes[1], notes[2], notes[3]);
    } else if (mode == 2) {
        char names[4][8] = {};
        for (int r = 0; r < 4; ++r) AM2DSpectrumSound::NoteToEnames(notes[r], names[r]);
        std::snprintf(out, size, "%s:%s:%s:%s", names[0], names[1], names[2], names[3]);
    } else {
        std::snprintf(out, size, "%d:%d:%d:%d", whole(hz[0]), whole(hz[1]), whole(hz[2]), whole(hz[3]));
    }
    return true;
}

void timeLabelText(int k, int sampleSpeed, char* out, std::size_t size) {
    const int t = timeRecZSound[std::clamp(8 * k, 0, 128)];
    const int s = sampleSpeed > 0 ? t / sampleSpeed : 0;
    std::snprintf(out, size, "%01d:%02d:%02d", s / 3600, (s % 3600) / 60, s % 60);
}

}  // namespace soundscene
