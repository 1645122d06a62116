#include "desktop/sound-displays/AMRawwaveGraphSoundView.h"

#include <algorithm>
#include <iterator>

#include "desktop/analysis/globals.h"
#include "desktop/analysis/rawwave.h"
#include "desktop/display-kit/color_ramps.h"
#include "desktop/display-kit/globals.h"
#include "desktop/display-kit/pane_hooks.h"
#include "desktop/document/window_state.h"
#include "desktop/graphs/globals.h"
#include "desktop/sound-displays/globals.h"
#include "desktop/sound-waterfall/globals.h"
#include "platform/foundation/log.h"

namespace {

constexpr TraceBand ints(const int* buffer, int num, int den) { return {buffer, nullptr, num, den}; }
constexpr TraceBand floats(const float* buffer, int num, int den) { return {nullptr, buffer, num, den}; }

// Modes 0..3 are the popup's items; the others mix in the EEG raw-wave buffers.
constexpr TraceMode kSoundModes[] = {
    {{floats(datarawASound, 3, 4), floats(datarawBSound, 1, 4)}, 2, 400, 400},
    {{ints(datarawD, 3, 4), ints(datarawE, 1, 4)}, 2, 400, 400},
    {{floats(datarawASound, 1, 2)}, 1, 200, 200},
    {{floats(datarawBSound, 1, 2)}, 1, 200, 200},
    {{ints(datarawD, 1, 2)}, 1, 200, 200},
    {{ints(datarawE, 1, 2)}, 1, 200, 200},
    {{floats(datarawASound, 7, 8), ints(datarawB, 5, 8), ints(datarawD, 3, 8), ints(datarawE, 1, 8)}, 4, 800, 400},
    {{ints(datarawF, 1, 2)}, 1, 200, 200},
    {{ints(datarawF, 9, 10), floats(datarawASound, 7, 10), ints(datarawB, 5, 10), ints(datarawD, 3, 10),
      ints(datarawE, 1, 10)},
     5,
     1000,
     400},
};
static_assert(std::size(kSoundModes) == 9);

int soundPoints() { return fftpSound.load(); }
const TraceKind kSoundTraces{kSoundModes, soundPoints, std::min(kSoundRawSamples, kMaxFFTPoints),
                             &rawwaveGainSound, rampColorCNSound};

// One channel's block into its scaled buffer; the peak-to-peak of what was scaled (0 when
// no block waits).
double scaleBlock(const float* in, float* out) {
    if (startGetFromBufferRaw.load(std::memory_order_acquire) != 1) return 0;
    const double g = static_cast<double>(soundGainFactor(setGain1NumberSound)) / 8;
    const int n = std::clamp(fftpSound.load(), 0, kSoundRawSamples);
    float hi = 0, lo = 0;
    for (int i = 0; i < n; ++i) {
        const float s = static_cast<float>(static_cast<double>(RawGainAJ) * (static_cast<double>(in[i]) * 350 * g));
        out[i] = s;
        hi = std::max(hi, s);
        lo = std::min(lo, s);
    }
    const float gain = displayGainXSound[0].load(std::memory_order_relaxed);
    return gain != 0 ? static_cast<double>(hi - lo) * 4 / gain : 0;
}

// While play-through runs the block is handed back to the input once it was copied.
void takeBlock() {
    if (startSound.load() != 0) startGetFromBufferRaw.store(0, std::memory_order_release);
}

}  // namespace

void getARawwaveSound() {
    const bool waiting = startGetFromBufferRaw.load(std::memory_order_acquire) == 1;
    ARawwaveSoundPP = scaleBlock(outputBufferRaw, datarawASound);
    BRawwaveSoundPP = scaleBlock(outputBufferRawR, datarawBSound);
    if (waiting) takeBlock();
}

void getBRawwaveSound() {
    const bool waiting = startGetFromBufferRaw.load(std::memory_order_acquire) == 1;
    BRawwaveSoundPP = scaleBlock(outputBufferRawR, datarawBSound);
    if (waiting) takeBlock();
}

AMRawwaveGraphSoundView& AMRawwaveGraphSoundView::sharedAMRawwaveGraphSoundView() {
    static AMRawwaveGraphSoundView view;
    return view;
}

AMRawwaveGraphSoundView::AMRawwaveGraphSoundView(platform::Rect frame)
    : GraphView(kGraphViewProfiles[static_cast<int>(GraphKind::SoundRawwave)], frame) {
    std::fill(RawwaveH, RawwaveH + 12, 0.7f);
    std::fill(RawwaveW, RawwaveW + 12, 1.0f);
    setcursor(1);
    setgrid(1);
    if (auto& hook = paneHooks().set2Dcolor) hook();
    setgridColor({2.0 / 3.0, 2.0 / 3.0, 2.0 / 3.0, 1});
}

void AMRawwaveGraphSoundView::initDisplay() {
    OpenRawwaveSound = 0;
    GraphView::initDisplay();
    std::fill(RawwaveH, RawwaveH + 12, 0.7f);
    std::fill(RawwaveW, RawwaveW + 12, 1.0f);
}

void AMRawwaveGraphSoundView::setRawwaveH(float value, int n) {
    n = std::clamp(n, 0, kSoundWindowSlots - 1);
    RawwaveH[n] = 10 - value;
    RawwaveHXX = RawwaveH[n];
    platform::logf("in RawwaveHXX= %f n=%d\n", static_cast<double>(RawwaveHXX), n);
}

void AMRawwaveGraphSoundView::setRawwaveW(float value, int n) {
    n = std::clamp(n, 0, kSoundWindowSlots - 1);
    // At least 5 % of the block is drawn.
    RawwaveW[n] = 1 - value == 0 ? 0.05f : 1 - value;
    RawwaveWXX = RawwaveW[n];
    platform::logf("in RawwaveWXX= %f n=%d\n", static_cast<double>(RawwaveWXX), n);
}

void AMRawwaveGraphSoundView::setRawwaveV(float value, int) {
    RawwaveV = value;
    setNeedsDisplay();
}

void AMRawwaveGraphSoundView::setRawwaveF(float value, int) {
    RawwaveF = value;
    setNeedsDisplay();
}

void AMRawwaveGraphSoundView::drawRect(platform::Canvas2D& context, platform::Rect) {
    applyModeHandOver();
    applyViewHandOver();
    measureFrameRate();
    getARawwaveSound();
    const platform::Rect rect = bounds();
    fillBackground(context, rect);
    if (gridONed)
        drawRawWaveGridSound(context, 0, 0, static_cast<float>(rect.size.width),
                             static_cast<float>(rect.size.height), static_cast<int>(gridS), 1);
    if (!drawRawwaveSoundMode(num, context, rect, lineStyleType, RawwaveHXX, RawwaveWXX, RawwaveV, RawwaveF,
                              cursorColor(), cursorONedX))
        platform::NSLog("Invalid item");
}

bool drawRawwaveSoundMode(int mode, platform::Canvas2D& context, platform::Rect rectX, int LineX,
                          float SlideHX, float SlideWX, float SlideVX, float SlideFX,
                          const std::optional<platform::Color>& CursorC, char CursorON) {
    return drawTraceMode(kSoundTraces, mode, context, rectX, LineX, SlideHX, SlideWX, SlideVX, SlideFX, CursorC,
                         CursorON);
}

#define XELO_SOUND_TRACE_ENTRY(name, mode)                                                                \
    void AMRawwaveGraphSoundView::name(platform::Canvas2D& context, platform::Rect rectX, int LineX,      \
                                       float SlideHX, float SlideWX, float SlideVX, float SlideFX,        \
                                       const OptColor& CursorC, char CursorON) const {                    \
        drawRawwaveSoundMode(mode, context, rectX, LineX, SlideHX, SlideWX, SlideVX, SlideFX, CursorC,    \
                             CursorON);                                                                   \
    }
XELO_SOUND_TRACE_ENTRY(drawRawwave1LR, 0)
XELO_SOUND_TRACE_ENTRY(drawRawwave2LR, 1)
XELO_SOUND_TRACE_ENTRY(drawRawwave1, 2)
XELO_SOUND_TRACE_ENTRY(drawRawwave2, 3)
XELO_SOUND_TRACE_ENTRY(drawRawwave3, 4)
XELO_SOUND_TRACE_ENTRY(drawRawwave4, 5)
XELO_SOUND_TRACE_ENTRY(drawRawwaveALL, 6)
XELO_SOUND_TRACE_ENTRY(drawRawwave5, 7)
XELO_SOUND_TRACE_ENTRY(drawRawwave7, 8)
#undef XELO_SOUND_TRACE_ENTRY

void drawRawWaveGridSound(platform::Canvas2D& context, float, float, float width, float height, int divisions,
                          int on) {
    drawGraphGrid(context, width, height, divisions, on,
                  [](platform::Canvas2D& c) { rampColorCNRawWaveSound(0, 0, c); });
}
